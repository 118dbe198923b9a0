#pragma once
// The renown: one little-endian 32-bit value, found through a row marker in the
// 4000 bytes before the anchor.

#include "save/save_stream.h"
#include "text/pump.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

inline constexpr std::int32_t kRenownWindowSize = 4000;
// Rows whose marker test lies wholly inside the window: 250 rows less the seven after.
inline constexpr int kLastTestedRenownRow = 243;

struct Renown {
    std::array<std::uint8_t, kRenownWindowSize> RenownWindow{};
    std::int32_t RenownRow = 0;  // 0 while no row has passed
    std::int32_t RenownPos = 0;
    std::array<std::uint8_t, 4> RenownBytes{};
    std::string RenownText;      // empty when the load found no marker

    bool Found() const { return RenownRow != 0; }
};

// The first row, 1 to 243, whose first byte and those of the seven rows after it are
// FF FF FF 00 00 00 00 FF; 0 when none is.
std::int32_t FindRenownRow(const std::array<std::uint8_t, kRenownWindowSize>& window);

// Reads the window and, when the marker is found, the renown field and its text.
void LoadRenown(SaveStream& stream, std::int32_t anchorPos, Renown& renown, const Pump& pump);
// Sets the bytes from the text; throws the conversion error for a bad text.
void EncodeRenown(Renown& renown);

}  // namespace vantorel

#pragma once
// The renown: the player's slot 7, an int64. Without the save's structure it is found
// through a row marker in the 4000 bytes before the anchor and read as 32 bits.

#include "save/save_stream.h"
#include "text/pump.h"

#include <array>
#include <cstdint>
#include <string>

namespace vantorel {

inline constexpr std::int32_t kRenownWindowSize = 4000;
// Rows whose marker test lies wholly inside the window: 250 rows less the seven after.
inline constexpr int kLastTestedRenownRow = 243;
inline constexpr std::int32_t kRenownFieldDistance = 4640;

struct Renown {
    std::array<std::uint8_t, kRenownWindowSize> RenownWindow{};
    std::int32_t RenownRow = 0;  // 0 while no row has passed
    std::int32_t RenownPos = 0;
    std::int32_t FieldSize = 0;  // 8 for the slot, 4 when found by the marker, 0 when not offered
    std::array<std::uint8_t, 8> RenownBytes{};
    std::string RenownText;      // empty when the renown is not offered

    bool Found() const { return FieldSize != 0; }
};

// The first row, 1 to 243, whose first byte and those of the seven rows after it are
// FF FF FF 00 00 00 00 FF; 0 when none is.
std::int32_t FindRenownRow(const std::array<std::uint8_t, kRenownWindowSize>& window);

// Reads the window and, when the marker is found, the 32-bit field and its text.
void LoadRenown(SaveStream& stream, std::int32_t anchorPos, Renown& renown, const Pump& pump);
// Reads the player's 64-bit renown slot at pos and its text.
void LoadRenownSlot(SaveStream& stream, std::int32_t pos, Renown& renown, const Pump& pump);
// Sets the bytes from the text, sign-extended to the field's size; a value that was not
// changed keeps its bytes. Throws the conversion error for a bad text.
void EncodeRenown(Renown& renown);

}  // namespace vantorel

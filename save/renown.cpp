#include "save/renown.h"

#include "save/region.h"
#include "text/integer.h"

namespace vantorel {

namespace {

constexpr std::array<std::uint8_t, 8> kRowMarker{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
constexpr std::int32_t kRenownFieldDistance = 4640;

}  // namespace

std::int32_t FindRenownRow(const std::array<std::uint8_t, kRenownWindowSize>& window) {
    for (int row = 1; row <= kLastTestedRenownRow; ++row) {
        bool passes = true;
        for (std::size_t i = 0; i < kRowMarker.size() && passes; ++i)
            passes = window[16 * (static_cast<std::size_t>(row) - 1 + i)] == kRowMarker[i];
        if (passes) return row;
    }
    return 0;
}

void LoadRenown(SaveStream& stream, std::int32_t anchorPos, Renown& renown, const Pump& pump) {
    ReadRegion(stream, anchorPos - kRenownWindowSize, renown.RenownWindow, pump);
    renown.RenownRow = FindRenownRow(renown.RenownWindow);
    if (!renown.Found()) {
        renown.RenownPos = 0;
        renown.RenownText.clear();
        return;
    }
    renown.RenownPos = anchorPos + 16 * renown.RenownRow - kRenownFieldDistance;
    ReadRegion(stream, renown.RenownPos, renown.RenownBytes, pump);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value * 256 + renown.RenownBytes[static_cast<std::size_t>(i)];
        pump();
    }
    renown.RenownText = IntToStr(static_cast<std::int32_t>(value));
}

void EncodeRenown(Renown& renown) {
    const auto value = static_cast<std::uint32_t>(StrToInt(renown.RenownText));
    for (std::size_t i = 0; i < renown.RenownBytes.size(); ++i)
        renown.RenownBytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace vantorel

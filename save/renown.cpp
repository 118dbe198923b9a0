/*
 * Reads the player's renown and writes edits back. LoadRenown finds a marker row in the 4000 bytes
 * before the anchor and reads a 4-byte field placed from it; LoadRenownSlot reads an 8-byte slot.
 * Both take the text from the field's low 32 bits, and EncodeRenown rewrites the bytes only when
 * that text changed.
 */
#include "save/renown.h"

#include "save/region.h"
#include "text/integer.h"

#include <span>

namespace vantorel {

namespace {

constexpr std::array<std::uint8_t, 8> kRowMarker{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};

std::span<std::uint8_t> Field(Renown& renown) {
    return std::span(renown.RenownBytes).first(static_cast<std::size_t>(renown.FieldSize));
}

// The value of the field's low four bytes, built from the most significant byte down.
std::int32_t LowValue(const Renown& renown, const Pump& pump) {
    std::uint32_t value = 0;
    // Little-endian: bytes 01 00 00 00 give 1, and an 8-byte slot's high half is ignored.
    for (int i = 3; i >= 0; --i) {
        value = value * 256 + renown.RenownBytes[static_cast<std::size_t>(i)];
        pump();
    }
    return static_cast<std::int32_t>(value);
}

void ReadField(SaveStream& stream, std::int32_t pos, std::int32_t size, Renown& renown, const Pump& pump) {
    renown.RenownPos = pos;
    renown.FieldSize = size;
    ReadRegion(stream, pos, Field(renown), pump);
    renown.RenownText = IntToStr(LowValue(renown, pump));
}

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
    renown.FieldSize = 0;
    renown.RenownPos = 0;
    renown.RenownText.clear();
    // Row 1 puts the field 16 - 4640 = 4624 bytes before the anchor, and each later row moves it
    // 16 bytes on.
    if (renown.RenownRow != 0) ReadField(stream, anchorPos + 16 * renown.RenownRow - kRenownFieldDistance, 4, renown, pump);
}

void LoadRenownSlot(SaveStream& stream, std::int32_t pos, Renown& renown, const Pump& pump) {
    renown.RenownRow = 0;
    ReadField(stream, pos, 8, renown, pump);
}

void EncodeRenown(Renown& renown) {
    const std::int32_t value = StrToInt(renown.RenownText);
    // An unchanged value keeps all the original bytes, including a slot's high half.
    if (value == LowValue(renown, [] {})) return;
    // Through int64, -1 becomes eight FF bytes; only the field's FieldSize bytes of them are
    // written.
    const auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    for (std::size_t i = 0; i < Field(renown).size(); ++i) renown.RenownBytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace vantorel

#pragma once
// The ways regions move between the save image and the editor's buffers: one byte at a
// time in ascending order, with process-pending-messages after each byte; or, for the
// kinds made of many small fields, a field at a time.

#include "save/save_stream.h"
#include "save/word.h"
#include "text/pump.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantorel {

// A run of bytes that a save puts into the image, named for messages.
struct EditedRegion {
    std::string Name;
    std::int32_t First;
    std::span<const std::uint8_t> Bytes;
};

void ReadRegion(SaveStream& stream, std::int32_t first, std::span<std::uint8_t> region, const Pump& pump);
// A field of a record read whole, then process-pending-messages once: for the kinds of
// region made of many small fields across the file (a fief's slots, a hero's faction),
// which a byte at a time would read a hundred times slower.
void ReadField(SaveStream& stream, std::int32_t first, std::span<std::uint8_t> field, const Pump& pump);
// A little-endian value of a record read as one field.
template <typename T>
T ReadFieldValue(SaveStream& stream, std::int32_t first, const Pump& pump) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    ReadField(stream, first, bytes, pump);
    return ValueAt<T>(bytes.data());
}
void WriteRegion(SaveStream& stream, std::int32_t first, std::span<const std::uint8_t> region, const Pump& pump);
void WriteRegions(SaveStream& stream, const std::vector<EditedRegion>& regions, const Pump& pump);

}  // namespace vantorel

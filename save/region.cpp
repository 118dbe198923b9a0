/*
 * Moves bytes between a SaveStream and buffers from a starting position: byte by byte with a pump
 * after each, or a whole field with one pump; WriteRegions writes edited regions in list order.
 */
#include "save/region.h"

namespace vantorel {

void ReadRegion(SaveStream& stream, std::int32_t first, std::span<std::uint8_t> region, const Pump& pump) {
    stream.SetPosition(first);
    for (std::uint8_t& byte : region) {
        byte = stream.ReadByte();
        pump();
    }
}

void ReadField(SaveStream& stream, std::int32_t first, std::span<std::uint8_t> field, const Pump& pump) {
    stream.SetPosition(first);
    // One read for the whole span, so the pump runs once per field rather than once per byte.
    stream.Read(field);
    pump();
}

void WriteRegion(SaveStream& stream, std::int32_t first, std::span<const std::uint8_t> region, const Pump& pump) {
    stream.SetPosition(first);
    for (std::uint8_t byte : region) {
        stream.WriteByte(byte);
        pump();
    }
}

void WriteRegions(SaveStream& stream, const std::vector<EditedRegion>& regions, const Pump& pump) {
    for (const EditedRegion& region : regions) WriteRegion(stream, region.First, region.Bytes, pump);
}

}  // namespace vantorel

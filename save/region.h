#pragma once
// The one way regions move between the save image and the editor's buffers: one byte
// at a time in ascending order, with process-pending-messages after each byte.

#include "save/save_stream.h"
#include "text/pump.h"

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
void WriteRegion(SaveStream& stream, std::int32_t first, std::span<const std::uint8_t> region, const Pump& pump);
void WriteRegions(SaveStream& stream, const std::vector<EditedRegion>& regions, const Pump& pump);

}  // namespace vantorel

#pragma once
// A save as the editor wrote it, compared with the save it was loaded from.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantorel::testing {

// The offsets of the bytes that differ, in order; a byte past the end of the shorter
// image differs.
std::vector<std::int32_t> ChangedBytes(std::string_view before, std::string_view after);

// The unsigned 32-bit little-endian value at offset, which must lie inside the bytes.
std::uint32_t Uint32At(std::string_view bytes, std::int32_t offset);

}  // namespace vantorel::testing

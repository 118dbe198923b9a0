#pragma once
// A save as the editor wrote it, compared with the save it was loaded from.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::testing {

// The offsets of the bytes that differ, in order; a byte past the end of the shorter
// image differs.
std::vector<std::int32_t> ChangedBytes(std::string_view before, std::string_view after);

// The unsigned 32-bit little-endian value at offset, which must lie inside the bytes.
std::uint32_t Uint32At(std::string_view bytes, std::int32_t offset);

// An intended change: these bytes at this offset.
struct BytesAt {
    std::int32_t offset;
    std::string bytes;
};

// The little-endian bytes of a value, size bytes of it.
std::string LittleEndian(std::int64_t value, int size);

enum class Walk { Required, NotRequired };

// What is wrong with a saved image that should be the original with exactly these
// changes, byte for byte, and (when required) walk from its first byte to its last;
// empty when nothing is.
std::string SaveProblems(std::string_view original, std::string_view saved, const std::vector<BytesAt>& changes,
                         Walk walk = Walk::Required);

}  // namespace vantorel::testing

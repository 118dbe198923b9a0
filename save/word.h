#pragma once
// Little-endian values inside the save's records: 16-bit words, and a value of any size
// read out of the image.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace vantorel {

inline std::int32_t GetWord(const std::uint8_t* low) { return low[1] * 256 + low[0]; }

// Low byte value mod 256, high byte the low 8 bits of value div 256.
inline void PutWord(std::uint8_t* low, std::int32_t value) {
    low[1] = static_cast<std::uint8_t>(value / 256);
    low[0] = static_cast<std::uint8_t>(value % 256);
}

// The T whose little-endian bytes start at bytes.
template <typename T>
T ValueAt(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <typename T>
void PutValue(void* bytes, T value) {
    std::memcpy(bytes, &value, sizeof value);
}

// The T the image holds at pos; nullopt when it does not lie wholly inside the image.
template <typename T>
std::optional<T> ImageValue(std::string_view image, std::int32_t pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) + sizeof(T) > image.size()) return std::nullopt;
    return ValueAt<T>(image.data() + pos);
}

}  // namespace vantorel

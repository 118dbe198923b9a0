#pragma once
// 16-bit little-endian values inside the save's records.

#include <cstdint>

namespace vantorel {

inline std::int32_t GetWord(const std::uint8_t* low) { return low[1] * 256 + low[0]; }

// Low byte value mod 256, high byte the low 8 bits of value div 256.
inline void PutWord(std::uint8_t* low, std::int32_t value) {
    low[1] = static_cast<std::uint8_t>(value / 256);
    low[0] = static_cast<std::uint8_t>(value % 256);
}

}  // namespace vantorel

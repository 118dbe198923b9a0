#pragma once
// A hero's face as the game's face editor shows it: four 64-bit words, kept in the hero's
// record after its item slots, written as "0x" and 64 hexadecimal digits, word 0 first and
// each word's most significant digit first.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantorel {

inline constexpr int kFaceWords = 4;
inline constexpr int kFaceBytes = 8 * kFaceWords;

using FaceWords = std::array<std::uint64_t, kFaceWords>;

// "0x" and the 64 lowercase digits.
std::string FaceCodeText(const FaceWords& words);
// 64 hexadecimal digits in either case, with or without "0x"; nullopt for anything else.
std::optional<FaceWords> ParseFaceCode(std::string_view text);

// The words as the save holds them, each in little-endian order, and back.
FaceWords FaceWordsOf(std::span<const std::uint8_t, kFaceBytes> bytes);
std::array<std::uint8_t, kFaceBytes> FaceBytesOf(const FaceWords& words);

}  // namespace vantorel

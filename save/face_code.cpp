#include "save/face_code.h"

namespace vantorel {

namespace {

constexpr int kDigitsPerWord = 16;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FaceCodeText(const FaceWords& words) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "0x";
    text.reserve(2 + kDigitsPerWord * kFaceWords);
    for (const std::uint64_t word : words)
        for (int shift = 4 * (kDigitsPerWord - 1); shift >= 0; shift -= 4) text += kDigits[(word >> shift) & 0xF];
    return text;
}

std::optional<FaceWords> ParseFaceCode(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    if (text.size() != static_cast<std::size_t>(kDigitsPerWord * kFaceWords)) return std::nullopt;
    FaceWords words{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0) return std::nullopt;
        std::uint64_t& word = words[i / kDigitsPerWord];
        word = (word << 4) | static_cast<std::uint64_t>(digit);
    }
    return words;
}

FaceWords FaceWordsOf(std::span<const std::uint8_t, kFaceBytes> bytes) {
    FaceWords words{};
    for (int w = 0; w < kFaceWords; ++w)
        for (int b = 7; b >= 0; --b) words[w] = (words[w] << 8) | bytes[static_cast<std::size_t>(8 * w + b)];
    return words;
}

std::array<std::uint8_t, kFaceBytes> FaceBytesOf(const FaceWords& words) {
    std::array<std::uint8_t, kFaceBytes> bytes{};
    for (int w = 0; w < kFaceWords; ++w)
        for (int b = 0; b < 8; ++b) bytes[static_cast<std::size_t>(8 * w + b)] = static_cast<std::uint8_t>(words[w] >> (8 * b));
    return bytes;
}

}  // namespace vantorel

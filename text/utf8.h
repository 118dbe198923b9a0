#pragma once
// UTF-8 structure, shared by the code page implementations of every host.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantorel {

// Length in bytes of the well-formed UTF-8 character at the start of text, with its
// code point in value, or 0 when text does not begin with one (cut short, a bad
// continuation byte, an overlong form, a surrogate or a value past U+10FFFF). Inline:
// the conversions call it for every character.
inline std::size_t DecodeUtf8Char(std::string_view text, char32_t& value);

// DecodeUtf8Char of a text that begins with a lead byte of three (E0 to EF), the
// Chinese characters of the names files: true for a well-formed character.
inline bool DecodeUtf8Triple(std::string_view text, char32_t& value) {
    const auto byte = [&text](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    if (text.size() < 3 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return false;
    value = (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    return value >= 0x800 && (value < 0xD800 || value > 0xDFFF);
}

inline std::size_t DecodeUtf8Char(std::string_view text, char32_t& value) {
    const auto byte = [&text](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    const auto continues = [&](std::size_t length) {
        if (text.size() < length) return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((byte(i) & 0xC0) != 0x80) return false;
        return true;
    };
    if (text.empty()) return 0;
    const char32_t lead = byte(0);
    if (lead < 0x80) {
        value = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (!continues(2)) return 0;
        value = (lead & 0x1F) << 6 | (byte(1) & 0x3F);
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) return DecodeUtf8Triple(text, value) ? 3 : 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continues(4)) return 0;
        value = (lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
        return value >= 0x10000 && value <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

// The same, without the code point.
inline std::size_t Utf8CharLength(std::string_view text) {
    char32_t value;
    return DecodeUtf8Char(text, value);
}

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when every byte of text is ASCII, which every code page here holds as itself.
bool IsAscii(std::string_view text);

// A UTF-8 text without the blanks and full-width blanks (U+3000) that the module's files
// leave at its ends ("trp_npc5 ", "skl_trade|交 易 ").
std::string_view TrimBlanks(std::string_view text);

// UTF-8 into an 8-bit code page, a character at a time. Every code page here holds
// ASCII as itself, so runs of it are copied; each other character of the basic plane is
// converted once, by the host's converter, and then taken from a cache (blocks of 256
// characters, each made when the text first meets one of them). The byte-order mark and
// the characters beyond the basic plane, which no 8-bit code page holds, become "?".
// Text that is not well-formed UTF-8 gives the empty text.
class Utf8ToCodePage {
public:
    // Converts one character, given as its UTF-8 bytes.
    using CharacterConverter = std::function<std::string(std::string_view character)>;

    explicit Utf8ToCodePage(CharacterConverter convert) : convert_(std::move(convert)) {}
    std::string Convert(std::string_view utf8) const;

private:
    // A character as converted: up to three bytes.
    struct Converted {
        std::uint8_t length = 0;  // 0: not converted yet
        char bytes[3] = {};
    };

    using Block = std::array<Converted, 256>;
    static constexpr char32_t kBasicPlaneEnd = 0x10000;

    // The character as the cache holds it; null when it does not (yet).
    const Converted* Cached(char32_t code) const {
        if (code >= kBasicPlaneEnd) return nullptr;
        const Block* const block = basicPlane_[code >> 8].get();
        return block != nullptr && (*block)[code & 0xFF].length != 0 ? &(*block)[code & 0xFF] : nullptr;
    }
    // The character the cache does not hold, converted, and kept there.
    std::string ConvertFirstMet(char32_t code, std::string_view character) const;

    CharacterConverter convert_;
    mutable std::array<std::unique_ptr<Block>, 256> basicPlane_;  // by the code point's high byte
};

}  // namespace vantorel

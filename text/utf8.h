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

// Length in bytes of the well-formed UTF-8 character at the start of text, or 0 when
// text does not begin with one (cut short, a bad continuation byte, an overlong form,
// a surrogate or a value past U+10FFFF).
std::size_t Utf8CharLength(std::string_view text);
// The same, with the character's code point in value.
std::size_t DecodeUtf8Char(std::string_view text, char32_t& value);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when every byte of text is ASCII, which every code page here holds as itself.
bool IsAscii(std::string_view text);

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

    void AppendCharacter(char32_t code, std::string_view character, std::string& result) const;
    // Converts a character the cache does not hold, and keeps it there.
    void AppendFirstMet(char32_t code, std::string_view character, std::string& result) const;

    using Block = std::array<Converted, 256>;

    CharacterConverter convert_;
    mutable std::array<std::unique_ptr<Block>, 256> basicPlane_;  // by the code point's high byte
};

}  // namespace vantorel

#include "text/utf8.h"

#include <cstring>

namespace vantorel {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kBasicPlaneEnd = 0x10000;

// The end of the run of ASCII characters that begins at from, looked at eight bytes at once.
const char* AsciiRunEnd(const char* from, const char* to) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (std::uint64_t eight; to - from >= 8; from += 8) {
        std::memcpy(&eight, from, sizeof eight);
        if (eight & kHighBits) break;
    }
    while (from != to && static_cast<unsigned char>(*from) < 0x80) ++from;
    return from;
}

// DecodeUtf8Char, here where the conversion's loop can have it inline.
inline std::size_t Decode(std::string_view text, char32_t& value) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    value = lead;
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; value = lead & 0x1F; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0F; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07; minimum = 0x10000; }
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsAscii(std::string_view text) { return AsciiRunEnd(text.data(), text.data() + text.size()) == text.data() + text.size(); }

std::size_t Utf8CharLength(std::string_view text) {
    char32_t value;
    return DecodeUtf8Char(text, value);
}

std::size_t DecodeUtf8Char(std::string_view text, char32_t& value) { return Decode(text, value); }

std::string Utf8ToCodePage::Convert(std::string_view utf8) const {
    std::string result;
    result.reserve(utf8.size());
    const char* const end = utf8.data() + utf8.size();
    for (const char* at = utf8.data(); at != end;) {
        const char* const ascii = AsciiRunEnd(at, end);
        result.append(at, static_cast<std::size_t>(ascii - at));
        // The other characters, up to the next ASCII one.
        for (at = ascii; at != end && static_cast<unsigned char>(*at) >= 0x80;) {
            char32_t code;
            const std::size_t length = Decode(std::string_view(at, static_cast<std::size_t>(end - at)), code);
            if (length == 0) return {};
            AppendCharacter(code, std::string_view(at, length), result);
            at += length;
        }
    }
    return result;
}

void Utf8ToCodePage::AppendCharacter(char32_t code, std::string_view character, std::string& result) const {
    if (code == kByteOrderMark || code >= kBasicPlaneEnd) {
        result += '?';
        return;
    }
    const Block* const block = basicPlane_[code >> 8].get();
    if (block == nullptr || (*block)[code & 0xFF].length == 0) {
        AppendFirstMet(code, character, result);
        return;
    }
    const Converted& converted = (*block)[code & 0xFF];
    result.append(converted.bytes, converted.length);
}

void Utf8ToCodePage::AppendFirstMet(char32_t code, std::string_view character, std::string& result) const {
    std::unique_ptr<Block>& block = basicPlane_[code >> 8];
    if (!block) block = std::make_unique<Block>();
    Converted& converted = (*block)[code & 0xFF];
    const std::string bytes = convert_(character);
    result += bytes;
    if (bytes.empty() || bytes.size() > sizeof converted.bytes) return;
    converted.length = static_cast<std::uint8_t>(bytes.size());
    bytes.copy(converted.bytes, bytes.size());
}

}  // namespace vantorel

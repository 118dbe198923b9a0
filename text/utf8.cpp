#include "text/utf8.h"

#include <algorithm>
#include <cstring>

namespace vantorel {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;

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

}  // namespace

bool IsAscii(std::string_view text) { return AsciiRunEnd(text.data(), text.data() + text.size()) == text.data() + text.size(); }

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kWideBlank = "\xE3\x80\x80";
    for (;;) {
        if (text.starts_with(' ')) text.remove_prefix(1);
        else if (text.starts_with(kWideBlank)) text.remove_prefix(kWideBlank.size());
        else if (text.ends_with(' ')) text.remove_suffix(1);
        else if (text.ends_with(kWideBlank)) text.remove_suffix(kWideBlank.size());
        else return text;
    }
}

std::string Utf8ToCodePage::Convert(std::string_view utf8) const {
    // Written in place: a character takes no more bytes in the code page than in UTF-8,
    // but for one a conversion makes longer, for which the text grows.
    std::string result(utf8.size(), '\0');
    std::size_t used = 0;
    const auto append = [&result, &used](const char* bytes, std::size_t count) {
        if (result.size() - used < count) result.resize(std::max(2 * result.size(), used + count));
        char* const out = result.data() + used;
        for (std::size_t k = 0; k < count; ++k) out[k] = bytes[k];
        used += count;
    };
    const char* const end = utf8.data() + utf8.size();
    for (const char* at = utf8.data(); at != end;) {
        const char* const ascii = AsciiRunEnd(at, end);
        std::memcpy(result.data() + used, at, static_cast<std::size_t>(ascii - at));  // room: as in the UTF-8
        used += static_cast<std::size_t>(ascii - at);
        // The other characters, up to the next ASCII one.
        for (at = ascii; at != end && static_cast<unsigned char>(*at) >= 0x80;) {
            char32_t code;
            const std::size_t length = DecodeUtf8Char(std::string_view(at, static_cast<std::size_t>(end - at)), code);
            if (length == 0) return {};
            if (const Converted* const converted = Cached(code)) {
                append(converted->bytes, converted->length);
            } else {
                const std::string bytes = ConvertFirstMet(code, std::string_view(at, length));
                append(bytes.data(), bytes.size());
            }
            at += length;
        }
    }
    result.resize(used);
    return result;
}

std::string Utf8ToCodePage::ConvertFirstMet(char32_t code, std::string_view character) const {
    if (code == kByteOrderMark || code >= kBasicPlaneEnd) return "?";
    std::unique_ptr<Block>& block = basicPlane_[code >> 8];
    if (!block) block = std::make_unique<Block>();
    std::string bytes = convert_(character);
    Converted& converted = (*block)[code & 0xFF];
    if (!bytes.empty() && bytes.size() <= sizeof converted.bytes) {
        converted.length = static_cast<std::uint8_t>(bytes.size());
        bytes.copy(converted.bytes, bytes.size());
    }
    return bytes;
}

}  // namespace vantorel

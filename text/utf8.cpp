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
    // but for one a conversion makes longer, for which the text grows. A cached character
    // is copied as its three bytes, whatever its length, so the text keeps that much room
    // beyond what it holds.
    constexpr std::size_t kSlack = sizeof Converted::bytes;
    std::string result(utf8.size() + kSlack, '\0');
    char* out = result.data();
    // Makes room for count more bytes (and the slack) after those written.
    const auto room = [&result, &out](std::size_t count) {
        const auto used = static_cast<std::size_t>(out - result.data());
        if (result.size() - used < count + kSlack) result.resize(std::max(2 * result.size(), used + count + kSlack));
        out = result.data() + used;
    };
    const char* const end = utf8.data() + utf8.size();
    for (const char* at = utf8.data(); at != end;) {
        const auto lead = static_cast<unsigned char>(*at);
        if (lead < 0x80) {
            // A lone ASCII character (the space between two spaced Chinese characters) is
            // copied as it stands; a run of them at once.
            if (at + 1 == end || static_cast<unsigned char>(at[1]) >= 0x80) {
                *out++ = *at++;
                continue;
            }
            const char* const ascii = AsciiRunEnd(at, end);
            std::memcpy(out, at, static_cast<std::size_t>(ascii - at));  // room: as in the UTF-8
            out += ascii - at;
            at = ascii;
            continue;
        }
        const std::string_view rest(at, static_cast<std::size_t>(end - at));
        char32_t code;
        const std::size_t length = lead >= 0xE0 && lead <= 0xEF ? (DecodeUtf8Triple(rest, code) ? 3 : 0) : DecodeUtf8Char(rest, code);
        if (length == 0) return {};
        if (const Converted* const converted = Cached(code); converted != nullptr && converted->length <= length) {
            std::memcpy(out, converted->bytes, sizeof converted->bytes);
            out += converted->length;
        } else {
            const std::string bytes = converted != nullptr ? std::string(converted->bytes, converted->length)
                                                           : ConvertFirstMet(code, std::string_view(at, length));
            if (bytes.size() > length) room(bytes.size() + static_cast<std::size_t>(end - at) - length);
            std::memcpy(out, bytes.data(), bytes.size());
            out += bytes.size();
        }
        at += length;
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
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

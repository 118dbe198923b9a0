// The code pages of a POSIX host, converted with the C library's iconv.

#include "text/codepage.h"

#include "text/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vantorel {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1))
            throw std::invalid_argument(std::string("no conversion from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input; at each piece that cannot be converted, appends replacement and
    // skips skipLength(rest of input) bytes.
    template <typename SkipLength>
    std::string Convert(std::string_view input, std::string_view replacement, SkipLength skipLength) const {
        // Mostly a character at a time: its few bytes fit in the text without an allocation.
        std::string output;
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            output.append(replacement);
            const std::size_t skip = std::min(inLeft, std::max<std::size_t>(1, skipLength(std::string_view(in, inLeft))));
            in += skip;
            inLeft -= skip;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return output;
    }

    // The characters at the front of piece that convert, as many as it holds, and how many
    // of its bytes they took; when not even the first converts, replacement for one byte.
    std::pair<std::size_t, std::string> ConvertFront(std::string_view piece, std::string_view replacement) const {
        char* in = const_cast<char*>(piece.data());
        std::size_t inLeft = piece.size();
        char buffer[16];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1))
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        const std::size_t taken = piece.size() - inLeft;
        if (taken == 0) return {1, std::string(replacement)};
        return {taken, std::string(buffer, static_cast<std::size_t>(out - buffer))};
    }

private:
    iconv_t handle_;
};

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// A code page's text into UTF-8 a character at a time: ASCII as itself, each other
// character (a lead byte with the byte after it, or a byte alone) converted once by
// iconv and then taken from a table. The code pages here hold no state from one character
// to the next, so this gives what a conversion of the whole text gives: a byte that
// begins no character becomes U+FFFD, and the conversion goes on at the byte after it.
class CodePageToUtf8 {
public:
    CodePageToUtf8(const Converter& convert, const CodePage& cp) : convert_(convert), cp_(cp) {}

    std::string Convert(std::string_view text) const {
        // A byte gives at most four bytes of UTF-8; a character is copied as all the bytes
        // a piece can give, whatever its length, into the room kept after them.
        std::string utf8(4 * text.size() + sizeof Converted::bytes, '\0');
        char* out = utf8.data();
        for (std::size_t at = 0; at < text.size();) {
            const auto lead = static_cast<unsigned char>(text[at]);
            if (lead < 0x80) {
                *out++ = text[at++];
                continue;
            }
            const bool pair = cp_.IsLeadByte(lead) && at + 1 < text.size();
            const Converted& converted = Of(text.substr(at, pair ? 2 : 1));
            std::memcpy(out, converted.bytes, sizeof converted.bytes);
            out += converted.length;
            at += converted.taken;
        }
        utf8.resize(static_cast<std::size_t>(out - utf8.data()));
        return utf8;
    }

private:
    // A piece as converted: how many of its bytes the conversion took (0: not converted
    // yet) and their UTF-8, at most two characters.
    struct Converted {
        std::uint8_t taken = 0;
        std::uint8_t length = 0;
        char bytes[8] = {};
    };
    using Block = std::array<Converted, 256>;

    // The conversion of the character at the front of piece: one byte, or a lead byte and
    // the byte after it.
    const Converted& Of(std::string_view piece) const {
        const auto first = static_cast<unsigned char>(piece[0]);
        Converted* converted = &singles_[first];
        if (piece.size() == 2) {
            std::unique_ptr<Block>& block = pairs_[first];
            if (!block) block = std::make_unique<Block>();
            converted = &(*block)[static_cast<unsigned char>(piece[1])];
        }
        if (converted->taken == 0) {
            const auto [taken, bytes] = convert_.ConvertFront(piece, kReplacementCharacter);
            converted->taken = static_cast<std::uint8_t>(taken);
            converted->length = static_cast<std::uint8_t>(bytes.copy(converted->bytes, sizeof converted->bytes));
        }
        return *converted;
    }

    const Converter& convert_;
    const CodePage& cp_;
    mutable std::array<Converted, 256> singles_;
    mutable std::array<std::unique_ptr<Block>, 256> pairs_;  // by the lead byte
};

// The lead bytes of GBK are 81 to FE; a single-byte code page has none.
std::array<bool, 256> LeadBytes(bool doubleByte) {
    std::array<bool, 256> lead{};
    for (int b = 0x81; b <= 0xFE; ++b) lead[static_cast<std::size_t>(b)] = doubleByte;
    return lead;
}

class IconvCodePage final : public CodePage {
public:
    IconvCodePage(const char* iconvName, bool doubleByte)
        : CodePage(LeadBytes(doubleByte)),
          toCodePage_(iconvName, "UTF-8"),
          toUtf8_("UTF-8", iconvName),
          doubleByte_(doubleByte) {}

    bool IsDoubleByte() const override { return doubleByte_; }

    std::string FromUtf8(std::string_view utf8) const override { return fromUtf8_.Convert(utf8); }

    std::string ToUtf8(std::string_view text) const override {
        if (IsAscii(text)) return std::string(text);
        return toUtf8Cache_.Convert(text);
    }

private:
    Converter toCodePage_;
    Converter toUtf8_;
    bool doubleByte_;
    CodePageToUtf8 toUtf8Cache_{toUtf8_, *this};
    Utf8ToCodePage fromUtf8_{[this](std::string_view character) { return toCodePage_.Convert(character, "?", Utf8CharLength); }};
};

}  // namespace

std::unique_ptr<CodePage> MakeCodePage(unsigned number) {
    switch (number) {
    case 936: return std::make_unique<IconvCodePage>("GBK", true);
    case 1252: return std::make_unique<IconvCodePage>("CP1252", false);
    default: throw std::invalid_argument("code page " + std::to_string(number) + " is not available");
    }
}

const CodePage& SystemCodePage() {
    static const std::unique_ptr<CodePage> system = MakeCodePage(936);
    return *system;
}

std::string HostTextToUtf8(std::string_view text) { return std::string(text); }

}  // namespace vantorel

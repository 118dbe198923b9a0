// The code pages of a POSIX host, converted with the C library's iconv.

#include "text/codepage.h"

#include "text/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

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
        std::string output;
        output.reserve(input.size() + 16);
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

private:
    iconv_t handle_;
};

// The lead bytes of GBK are 81 to FE; a single-byte code page has none.
std::array<bool, 256> LeadBytes(bool doubleByte) {
    std::array<bool, 256> lead{};
    for (int b = 0x81; b <= 0xFE; ++b) lead[static_cast<std::size_t>(b)] = doubleByte;
    return lead;
}

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kBasicPlaneEnd = 0x10000;

// The character of a well-formed UTF-8 sequence of two to four bytes.
char32_t CodePointOf(std::string_view sequence) {
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i) value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return value;
}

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

class IconvCodePage final : public CodePage {
public:
    IconvCodePage(const char* iconvName, bool doubleByte)
        : CodePage(LeadBytes(doubleByte)),
          toCodePage_(iconvName, "UTF-8"),
          toUtf8_("UTF-8", iconvName),
          doubleByte_(doubleByte) {}

    bool IsDoubleByte() const override { return doubleByte_; }

    // Every code page here holds ASCII as itself, so runs of it are copied; each other
    // character is converted once and then taken from the cache.
    std::string FromUtf8(std::string_view utf8) const override {
        std::string result;
        result.reserve(utf8.size());
        const char* const end = utf8.data() + utf8.size();
        for (const char* at = utf8.data(); at != end;) {
            const char* const ascii = AsciiRunEnd(at, end);
            result.append(at, static_cast<std::size_t>(ascii - at));
            if (ascii == end) break;
            const std::string_view rest(ascii, static_cast<std::size_t>(end - ascii));
            const std::size_t length = Utf8CharLength(rest);
            if (length == 0) return {};
            AppendCharacter(rest.substr(0, length), result);
            at = ascii + length;
        }
        return result;
    }

    std::string ToUtf8(std::string_view text) const override {
        return toUtf8_.Convert(text, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; });
    }

private:
    // A character of the basic plane as converted: up to three bytes.
    struct Converted {
        std::uint8_t length = 0;  // 0: not converted yet
        char bytes[3] = {};
    };

    // The byte-order mark is a character like any other here: no 8-bit code page holds
    // it, so it becomes "?" as well.
    void AppendCharacter(std::string_view sequence, std::string& result) const {
        const char32_t code = CodePointOf(sequence);
        if (code == kByteOrderMark) {
            result += '?';
            return;
        }
        if (code >= kBasicPlaneEnd) {
            result += toCodePage_.Convert(sequence, "?", Utf8CharLength);
            return;
        }
        if (basicPlane_.empty()) basicPlane_.resize(kBasicPlaneEnd);
        Converted& converted = basicPlane_[code];
        if (converted.length == 0) {
            const std::string bytes = toCodePage_.Convert(sequence, "?", Utf8CharLength);
            if (bytes.empty() || bytes.size() > sizeof converted.bytes) {
                result += bytes;
                return;
            }
            converted.length = static_cast<std::uint8_t>(bytes.size());
            bytes.copy(converted.bytes, bytes.size());
        }
        result.append(converted.bytes, converted.length);
    }

    Converter toCodePage_;
    Converter toUtf8_;
    bool doubleByte_;
    mutable std::vector<Converted> basicPlane_;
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

}  // namespace vantorel

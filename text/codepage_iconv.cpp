// The code pages of a POSIX host, converted with the C library's iconv.

#include "text/codepage.h"

#include "text/utf8.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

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
        return toUtf8_.Convert(text, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; });
    }

private:
    Converter toCodePage_;
    Converter toUtf8_;
    bool doubleByte_;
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

// The code pages of a Windows host, converted with the Win32 conversion functions.

#include "text/codepage.h"

#include "text/utf8.h"

#include <windows.h>

#include <stdexcept>

namespace vantorel {

namespace {

std::array<bool, 256> LeadBytes(const CPINFO& info) {
    std::array<bool, 256> lead{};
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
        for (int b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[static_cast<std::size_t>(b)] = true;
    return lead;
}

CPINFO InfoOf(unsigned number) {
    CPINFO info{};
    if (!GetCPInfo(number, &info)) throw std::invalid_argument("code page " + std::to_string(number) + " is not available");
    return info;
}

std::wstring Widen(unsigned codePage, std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(unsigned codePage, const std::wstring& wide, bool replaceWithQuestionMark) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const char* replacement = replaceWithQuestionMark ? "?" : nullptr;
    const DWORD flags = replaceWithQuestionMark ? WC_NO_BEST_FIT_CHARS : 0;
    std::string narrow(static_cast<std::size_t>(WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, replacement, nullptr)), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, narrow.data(), static_cast<int>(narrow.size()), replacement, nullptr);
    return narrow;
}

class Win32CodePage final : public CodePage {
public:
    explicit Win32CodePage(unsigned number) : Win32CodePage(number, InfoOf(number)) {}

    bool IsDoubleByte() const override { return doubleByte_; }

    std::string FromUtf8(std::string_view utf8) const override { return fromUtf8_.Convert(utf8); }

    std::string ToUtf8(std::string_view text) const override {
        return IsAscii(text) ? std::string(text) : Narrow(CP_UTF8, Widen(number_, text), false);
    }

private:
    Win32CodePage(unsigned number, const CPINFO& info)
        : CodePage(LeadBytes(info)), number_(number), doubleByte_(info.MaxCharSize == 2) {}

    unsigned number_;
    bool doubleByte_;
    Utf8ToCodePage fromUtf8_{[this](std::string_view character) { return Narrow(number_, Widen(CP_UTF8, character), true); }};
};

}  // namespace

std::unique_ptr<CodePage> MakeCodePage(unsigned number) { return std::make_unique<Win32CodePage>(number); }

const CodePage& SystemCodePage() {
    static const std::unique_ptr<CodePage> system = MakeCodePage(GetACP());
    return *system;
}

std::string HostTextToUtf8(std::string_view text) { return SystemCodePage().ToUtf8(text); }

}  // namespace vantorel

#pragma once
// The 8-bit code page that every text of the editor is held in. The game's localised
// files are UTF-8; the editor converts them once, on reading, into this code page.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vantorel {

class CodePage {
public:
    virtual ~CodePage() = default;

    // True for a double-byte code page such as 936 (GBK).
    virtual bool IsDoubleByte() const = 0;
    // True when b starts a double-byte character.
    bool IsLeadByte(unsigned char b) const { return leadBytes_[b]; }
    // All or nothing: text that is not well-formed UTF-8 gives the empty text. Each
    // character the code page cannot hold, the byte-order mark included, becomes "?".
    virtual std::string FromUtf8(std::string_view utf8) const = 0;
    // For showing texts outside the editor (the Linux window, the command line). Bytes
    // that form no character of the code page become U+FFFD.
    virtual std::string ToUtf8(std::string_view text) const = 0;

protected:
    explicit CodePage(const std::array<bool, 256>& leadBytes) : leadBytes_(leadBytes) {}

private:
    std::array<bool, 256> leadBytes_;
};

// The code page with the given number (936 and 1252 on every host); throws
// std::invalid_argument for a number the host cannot provide.
std::unique_ptr<CodePage> MakeCodePage(unsigned number);

// The code page the editor runs with: the system code page on Windows, 936 elsewhere.
const CodePage& SystemCodePage();

// A text as the host gives it to a program (its arguments) in UTF-8: the system code
// page's text on Windows, already UTF-8 elsewhere.
std::string HostTextToUtf8(std::string_view text);

}  // namespace vantorel

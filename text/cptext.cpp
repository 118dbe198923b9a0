#include "text/cptext.h"

#include "text/utf8.h"

#include <algorithm>

namespace vantorel {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::size_t CharLengthAt(const CodePage& cp, std::string_view text, std::size_t i) {
    const bool lead = cp.IsLeadByte(static_cast<unsigned char>(text[i]));
    return lead && i + 1 < text.size() ? 2 : 1;
}

std::size_t FindChar(const CodePage& cp, std::string_view text, char c) {
    // Up to the first lead byte every byte is a character of its own.
    const std::size_t first = text.find(c);
    if (first == std::string_view::npos) return first;
    // Every lead byte lies above ASCII, so a prefix of ASCII holds none.
    const auto isLead = [&cp](char b) { return cp.IsLeadByte(static_cast<unsigned char>(b)); };
    if (!isLead(c) && (IsAscii(text.substr(0, first)) ||
                       std::none_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(first), isLead)))
        return first;
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(cp, text, i)) {
        if (text[i] == c && CharLengthAt(cp, text, i) == 1) return i;
    }
    return std::string_view::npos;
}

std::size_t FindLastCharOf(const CodePage& cp, std::string_view text, std::string_view chars) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(cp, text, i)) {
        if (CharLengthAt(cp, text, i) == 1 && chars.find(text[i]) != std::string_view::npos) last = i;
    }
    return last;
}

std::string SpaceDoubleByteChars(const CodePage& cp, std::string_view text) {
    if (!cp.IsDoubleByte()) return std::string(text);
    std::string spaced;
    spaced.reserve(text.size() * 3 / 2);
    bool previousWasDouble = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharLengthAt(cp, text, i);
        const bool isDouble = length == 2;
        if (isDouble && previousWasDouble) spaced += ' ';
        spaced.append(text.substr(i, length));
        previousWasDouble = isDouble;
        i += length;
    }
    return spaced;
}

}  // namespace vantorel

#include "text/lines.h"

#include <cstring>

namespace vantorel {

namespace {

// The first c in [from, to), or to.
const char* Find(const char* from, const char* to, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
    return found ? static_cast<const char*>(found) : to;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text, std::optional<char> endOfText) {
    if (endOfText) text = text.substr(0, text.find(*endOfText));
    std::vector<std::string_view> lines;
    const char* const end = text.data() + text.size();
    // The next LF is looked for once, and a CR only up to it: each byte is looked at once
    // for either, whatever breaks the text holds.
    const char* lf = nullptr;
    for (const char* start = text.data(); start != end;) {
        if (!lf || lf < start) lf = Find(start, end, '\n');
        const char* lineEnd = Find(start, lf, '\r');
        lines.emplace_back(start, static_cast<std::size_t>(lineEnd - start));
        if (lineEnd == end) break;
        start = lineEnd + (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace vantorel

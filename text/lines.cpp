#include "text/lines.h"

#include <algorithm>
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
    // The next LF and the next CR are each looked for once: each byte is looked at once
    // for either, whatever breaks the text holds (a text without CRs is searched for
    // one only once).
    const char* lf = nullptr;
    const char* cr = nullptr;
    for (const char* start = text.data(); start != end;) {
        if (!lf || lf < start) lf = Find(start, end, '\n');
        if (!cr || cr < start) cr = Find(start, end, '\r');
        const char* lineEnd = std::min(lf, cr);
        lines.emplace_back(start, static_cast<std::size_t>(lineEnd - start));
        if (lineEnd == end) break;
        start = lineEnd + (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace vantorel

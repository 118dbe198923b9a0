#pragma once
// Splitting texts into lines.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace vantorel {

// Lines end at CR LF, at a CR alone and at an LF alone. A last line without a line
// break is a line too; a break at the very end adds no empty line. endOfText, when
// given, ends the text: nothing after it is read. Each line, a view into text, is given
// to take in turn.
template <typename Take>
void ForEachLine(std::string_view text, std::optional<char> endOfText, Take take) {
    if (endOfText) text = text.substr(0, text.find(*endOfText));
    const char* const end = text.data() + text.size();
    // The first c in [from, end), or end.
    const auto find = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    // The next LF and the next CR are each looked for once: each byte is looked at once
    // for either, whatever breaks the text holds (a text without CRs is searched for
    // one only once).
    const char* lf = nullptr;
    const char* cr = nullptr;
    for (const char* start = text.data(); start != end;) {
        if (!lf || lf < start) lf = find(start, '\n');
        if (!cr || cr < start) cr = find(start, '\r');
        const char* lineEnd = std::min(lf, cr);
        take(std::string_view(start, static_cast<std::size_t>(lineEnd - start)));
        if (lineEnd == end) break;
        start = lineEnd + (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n' ? 2 : 1);
    }
}

// The lines of ForEachLine, in order.
std::vector<std::string_view> SplitLines(std::string_view text, std::optional<char> endOfText = std::nullopt);

}  // namespace vantorel

#include "text/lines.h"

namespace vantorel {

std::vector<std::string_view> SplitLines(std::string_view text, std::optional<char> endOfText) {
    std::vector<std::string_view> lines;
    ForEachLine(text, endOfText, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

}  // namespace vantorel

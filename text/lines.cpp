#include "text/lines.h"

namespace vantorel {

std::vector<std::string> SplitLines(std::string_view text, std::optional<char> endOfText) {
    if (endOfText) text = text.substr(0, text.find(*endOfText));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace vantorel

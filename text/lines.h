#pragma once
// Splitting texts into lines.

#include <optional>
#include <string_view>
#include <vector>

namespace vantorel {

// Lines end at CR LF, at a CR alone and at an LF alone. A last line without a line
// break is a line too; a break at the very end adds no empty line. endOfText, when
// given, ends the text: nothing after it is read. The lines are views into text.
std::vector<std::string_view> SplitLines(std::string_view text, std::optional<char> endOfText = std::nullopt);

}  // namespace vantorel

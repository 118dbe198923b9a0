#include "tests/support/literal_merge.h"

#include "catalog/localised_names.h"
#include "text/cptext.h"

#include <string>
#include <vector>

namespace vantorel::testing {

// Both merges compare each catalogue row present at the start with every scratch row and pump
// after each comparison, rows times scratch rows calls in all. The replace merge keys scratch rows
// with ScratchKey and catalogue rows by trimming, once each up front; the append merge trims both
// rows and splits at the bar on every comparison.
void LiteralReplaceMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump) {
    std::vector<std::string> scratchKeys;
    for (const std::string& row : scratch.Rows()) scratchKeys.emplace_back(ScratchKey(cp, row));
    std::vector<std::string> catalogueKeys;
    for (const std::string& row : catalogue.Rows()) catalogueKeys.emplace_back(Trim(row));
    // A scratch row replaces at most one catalogue row, the first whose key equals its own; a
    // catalogue row matched by several scratch rows ends with the last of them.
    std::vector<bool> available(scratchKeys.size(), true);
    const int rows = catalogue.Count();
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < scratch.Count(); ++k) {
            if (available[static_cast<std::size_t>(k)] &&
                scratchKeys[static_cast<std::size_t>(k)] == catalogueKeys[static_cast<std::size_t>(i)]) {
                catalogue.SetRow(i, scratch.Row(k));
                available[static_cast<std::size_t>(k)] = false;
            }
            pump();
        }
    }
}

void LiteralAppendMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump) {
    const int rows = catalogue.Count();
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < scratch.Count(); ++k) {
            // current is read anew each time, so after an append, later scratch rows compare with
            // the trimmed row including the appended text.
            const std::string current(Trim(catalogue.Row(i)));
            const std::string_view line = Trim(scratch.Row(k));
            const std::size_t bar = FindChar(cp, line, '|');
            // A line without a bar gets an empty key, so its whole line is appended only to rows
            // that trim to empty.
            const std::string_view key = bar == std::string_view::npos ? std::string_view() : line.substr(0, bar);
            if (key == current)
                catalogue.SetRow(i, catalogue.Row(i) + std::string(bar == std::string_view::npos ? line : line.substr(bar + 1)));
            pump();
        }
    }
}

}  // namespace vantorel::testing

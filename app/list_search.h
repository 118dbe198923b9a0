#pragma once
// The search of a list by a text, one hit per click, as the windows' search buttons run it.

#include "toolkit/controls.h"

#include <cstdint>
#include <string_view>

namespace vantorel {

// Selects the first row at or after position that holds text, with its double-byte
// characters spaced as the names are, and moves position past it (back to 0 after the
// last row). An empty text selects nothing. A text that no row from position on holds
// is said, with the error box: "没有找到“text”", or, from a position after the first
// row, that the next search starts from the top.
void StepSearch(ListBox& list, std::string_view text, std::int32_t& position);

}  // namespace vantorel

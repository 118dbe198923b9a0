/*
 * Searches a list box's rows for a text, one hit per call, keeping the resume point in a position
 * the caller owns.
 */
#include "app/list_search.h"

#include "app/ui_texts.h"
#include "text/codepage.h"
#include "text/cptext.h"
#include "text/error.h"

#include <string>
#include <vector>

namespace vantorel {

void StepSearch(ListBox& list, std::string_view text, std::int32_t& position) {
    const std::vector<std::string>& rows = list.Items().Rows();
    const std::string wanted = SpaceDoubleByteChars(SystemCodePage(), text);
    const auto n = static_cast<std::int32_t>(rows.size());
    const std::int32_t from = position;
    for (std::int32_t i = position; i < n; ++i) {
        if (!wanted.empty() && rows[static_cast<std::size_t>(i)].find(wanted) != std::string::npos) {
            list.SetItemIndex(i);
            // With 5 rows, a hit on row 4 resets position to 0, and a hit on row 2 sets it to 3.
            position = i == n - 1 ? 0 : i + 1;
            return;
        }
        // A miss that runs through the last row also wraps position to 0 before the error is
        // thrown.
        if (i == n - 1) position = 0;
    }
    if (wanted.empty() || n == 0) return;
    const std::string quoted = CodePageText("“") + std::string(text) + CodePageText("”");
    throw EditorError(from > 0 ? CodePageText("后面没有") + quoted + CodePageText("了，再查一次从头找起")
                               : CodePageText("没有找到") + quoted);
}

}  // namespace vantorel

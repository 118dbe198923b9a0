/*
 * Converts the save's UTF-8 names to the system code page for display, and splits or rebuilds list
 * rows of the form identifier|name around their first bar.
 */
#include "app/windows/name_field.h"

#include "text/codepage.h"
#include "text/cptext.h"

namespace vantorel {

std::string ShownName(std::string_view utf8) { return SystemCodePage().FromUtf8(utf8); }

std::string NameOfRow(std::string_view row) {
    const std::size_t bar = FindChar(SystemCodePage(), row, '|');
    return std::string(bar == std::string_view::npos ? row : row.substr(bar + 1));
}

std::string RowWithName(std::string_view row, std::string_view name) {
    const std::size_t bar = FindChar(SystemCodePage(), row, '|');
    // With no bar the whole row becomes the name; with one, the identifier and its bar are kept
    // and only the text after them is replaced.
    return bar == std::string_view::npos ? std::string(name) : std::string(row.substr(0, bar + 1)) + std::string(name);
}

}  // namespace vantorel

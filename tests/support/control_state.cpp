/*
 * Turns a live control and an expected control into strings of the same form, so tests can compare
 * the two.
 */
#include "tests/support/control_state.h"

#include "text/codepage.h"

namespace vantorel::testing {

namespace {

std::string Flags(bool visible, bool enabled) {
    return std::string(visible ? "visible" : "hidden") + (enabled ? " enabled " : " disabled ");
}

std::string Content(const Control& control) {
    // A list box is shown by its row count and selected index, for example "visible enabled 3
    // rows, row 1". Other controls are shown by their text, converted to UTF-8.
    if (auto* list = dynamic_cast<const ListBox*>(&control))
        return std::to_string(list->Items().Count()) + " rows, row " + std::to_string(list->ItemIndex());
    return SystemCodePage().ToUtf8(control.ShownText());
}

}  // namespace

std::string Describe(const Control& control) { return Flags(control.Visible(), control.Enabled()) + Content(control); }

std::string Expected(const ExpectedControl& expected) { return Flags(expected.visible, expected.enabled) + expected.content; }

}  // namespace vantorel::testing

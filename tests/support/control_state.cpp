#include "tests/support/control_state.h"

#include "text/codepage.h"

namespace vantorel::testing {

namespace {

std::string Flags(bool visible, bool enabled) {
    return std::string(visible ? "visible" : "hidden") + (enabled ? " enabled " : " disabled ");
}

std::string Content(const Control& control) {
    const auto utf8 = [](const std::string& text) { return SystemCodePage().ToUtf8(text); };
    if (auto* label = dynamic_cast<const Label*>(&control)) return utf8(label->Caption());
    if (auto* button = dynamic_cast<const Button*>(&control)) return utf8(button->Caption());
    if (auto* edit = dynamic_cast<const Edit*>(&control)) return utf8(edit->Text());
    const auto& list = dynamic_cast<const ListBox&>(control);
    return std::to_string(list.Items().Count()) + " rows, row " + std::to_string(list.ItemIndex());
}

}  // namespace

std::string Describe(const Control& control) { return Flags(control.Visible(), control.Enabled()) + Content(control); }

std::string Expected(const ExpectedControl& expected) { return Flags(expected.visible, expected.enabled) + expected.content; }

}  // namespace vantorel::testing

#include "toolkit/user_input.h"

namespace vantorel {

namespace {

bool TakesInput(const Control& control) { return control.Visible() && control.Enabled(); }

}  // namespace

bool UserClick(Application& app, Button& button) {
    if (!TakesInput(button)) return false;
    app.Dispatch(button.OnClick);
    return true;
}

bool UserSelect(Application& app, ListBox& list, int row) {
    if (!TakesInput(list) || row < 0 || row >= list.Items().Count()) return false;
    list.SetItemIndex(row);
    app.Dispatch(list.OnClick);
    return true;
}

bool UserType(Application& app, Edit& edit, std::string text) {
    if (!TakesInput(edit) || edit.ReadOnly()) return false;
    app.Dispatch([&] { edit.SetText(std::move(text)); });
    return true;
}

}  // namespace vantorel

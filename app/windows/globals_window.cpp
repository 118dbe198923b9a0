/*
 * Edits a copy of the save's global variables while the window is open. FormShow copies them and
 * lists each as "name = value". Clicking a row puts its value in the edit, and 修改 writes the typed
 * value into the copy and redraws that row. 确定 hands the copy back to the save; 取消 closes without
 * it.
 */
#include "app/windows/globals_window.h"

#include "app/windows/globals_design.h"
#include "app/form_setup.h"
#include "app/list_search.h"
#include "app/windows/window_messages.h"
#include "text/integer.h"

namespace vantorel {

GlobalsWindow::GlobalsWindow(EditorState& state) : state_(state) {
    controls_ = {&variableLabel, &valueLabel, &variableList, &variableSearchEdit, &valueEdit,
                 &findVariable, &changeValue, &confirm, &cancel};
    ApplyDesign(GlobalsWindowDesign(), controls_);
    variableList.SetHorizontalExtent(GlobalsWindowDesign().listHorizontalExtent);
    variableList.OnClick = [this] { VariableListClick(); };
    findVariable.OnClick = [this] { FindVariableClick(); };
    changeValue.OnClick = [this] { ChangeValueClick(); };
    confirm.OnClick = [this] { ConfirmClick(); };
    cancel.OnClick = [this] { CancelClick(); };
    variableSearchEdit.OnChange = [this] { VariableSearchEditChange(); };
}

const FormDesign& GlobalsWindow::Design() const { return GlobalsWindowDesign(); }

std::string GlobalsWindow::NameOf(int k) const {
    const auto index = static_cast<std::size_t>(k);
    // Variables beyond the known names show their index, so with three names variable 5 reads "5".
    return index < state_.VariableNames.size() ? state_.VariableNames[index] : IntToStr(k);
}

std::string GlobalsWindow::RowText(int k) const { return NameOf(k) + " = " + IntToStr(GlobalValue(globals_, k)); }

void GlobalsWindow::FormShow() {
    globals_ = state_.Save.Globals;
    searchPos_ = 0;
    RowList& rows = variableList.Items();
    rows.Clear();
    rows.Reserve(static_cast<std::size_t>(globals_.Count()));
    for (int k = 0; k < globals_.Count(); ++k) rows.SetRow(k, RowText(k));
    // Choosing row 0 and calling the click handler puts the first value in the edit at once.
    variableList.SetItemIndex(0);
    VariableListClick();
}

void GlobalsWindow::VariableListClick() {
    const int k = variableList.ItemIndex();
    // Both a missing choice (-1) and an index past the copy's count leave the edit empty and
    // disable it along with 修改.
    const bool chosen = k >= 0 && k < globals_.Count();
    valueEdit.SetText(chosen ? IntToStr(GlobalValue(globals_, k)) : std::string());
    valueEdit.SetEnabled(chosen);
    changeValue.SetEnabled(chosen);
}

void GlobalsWindow::FindVariableClick() {
    StepSearch(variableList, variableSearchEdit.Text(), searchPos_);
    VariableListClick();
}

void GlobalsWindow::ChangeValueClick() {
    const int k = variableList.ItemIndex();
    if (k < 0) return;
    // "g_player_luck的数值"
    const std::int64_t value = Worded({valueLabel.Caption(), NameOf(k)}, {state_}, GlobalValueOf, NameOf(k), valueEdit.Text());
    SetGlobalVariable(globals_, k, value);
    variableList.Items().SetRow(k, RowText(k));
}

void GlobalsWindow::ConfirmClick() {
    // Only this click copies the edited values back into the save.
    state_.Save.Globals = globals_;
    Close();
}

void GlobalsWindow::CancelClick() { Close(); }

// A new search text starts stepping from the top of the list again.
void GlobalsWindow::VariableSearchEditChange() { searchPos_ = 0; }

}  // namespace vantorel

/*
 * Edits the save's global variables on a copy held in globals_. Each row shows a variable's name,
 * or its number when no name is known, and its value. Button2 changes the selected value in the
 * copy only. Button3 stores the copy and closes, while Button4 closes without storing. Edit1
 * drives a stepping search, and its position restarts at each change of the text.
 */
#include "app/Unit6.h"

#include "app/form6_design.h"
#include "app/form_setup.h"
#include "app/list_search.h"
#include "text/integer.h"

namespace vantorel {

TForm6::TForm6(EditorState& state) : state_(state) {
    controls_ = {&Label1, &Label2, &ListBox1, &Edit1, &Edit2, &Button1, &Button2, &Button3, &Button4};
    ApplyDesign(Form6Design(), controls_);
    ListBox1.SetHorizontalExtent(Form6Design().listHorizontalExtent);
    ListBox1.OnClick = [this] { ListBox1Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Edit1.OnChange = [this] { Edit1Change(); };
}

const FormDesign& TForm6::Design() const { return Form6Design(); }

std::string TForm6::NameOf(int k) const {
    const auto index = static_cast<std::size_t>(k);
    // Falls back to the index as text when the module names fewer variables; with three names,
    // variable 5 shows as "5".
    return index < state_.VariableNames.size() ? state_.VariableNames[index] : IntToStr(k);
}

std::string TForm6::RowText(int k) const { return NameOf(k) + " = " + IntToStr(GlobalValue(globals_, k)); }

void TForm6::FormShow() {
    globals_ = state_.Save.Globals;
    searchPos_ = 0;
    RowList& rows = ListBox1.Items();
    rows.Clear();
    rows.Reserve(static_cast<std::size_t>(globals_.Count()));
    for (int k = 0; k < globals_.Count(); ++k) rows.SetRow(k, RowText(k));
    ListBox1.SetItemIndex(0);
    ListBox1Click();
}

void TForm6::ListBox1Click() {
    const int k = ListBox1.ItemIndex();
    // With no row selected, the value edit and 修改 button are disabled, so Button2 never runs on a
    // missing row.
    const bool chosen = k >= 0 && k < globals_.Count();
    Edit2.SetText(chosen ? IntToStr(GlobalValue(globals_, k)) : std::string());
    Edit2.SetEnabled(chosen);
    Button2.SetEnabled(chosen);
}

void TForm6::Button1Click() {
    StepSearch(ListBox1, Edit1.Text(), searchPos_);
    // Refreshes the value edit for whichever row is selected after the search.
    ListBox1Click();
}

void TForm6::Button2Click() {
    const int k = ListBox1.ItemIndex();
    if (k < 0) return;
    SetGlobalVariable(globals_, k, GlobalValueOf(NameOf(k), Edit2.Text()));
    ListBox1.Items().SetRow(k, RowText(k));
}

void TForm6::Button3Click() {
    state_.Save.Globals = globals_;
    Close();
}

void TForm6::Button4Click() { Close(); }

void TForm6::Edit1Change() { searchPos_ = 0; }

}  // namespace vantorel

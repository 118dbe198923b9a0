#include "app/windows/globals_window.h"

#include "app/windows/globals_design.h"
#include "app/form_setup.h"
#include "app/list_search.h"
#include "app/windows/window_messages.h"
#include "text/integer.h"

namespace vantorel {

GlobalsWindow::GlobalsWindow(EditorState& state) : state_(state) {
    controls_ = {&Label1, &Label2, &ListBox1, &Edit1, &Edit2, &Button1, &Button2, &Button3, &Button4};
    ApplyDesign(GlobalsWindowDesign(), controls_);
    ListBox1.SetHorizontalExtent(GlobalsWindowDesign().listHorizontalExtent);
    ListBox1.OnClick = [this] { ListBox1Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Edit1.OnChange = [this] { Edit1Change(); };
}

const FormDesign& GlobalsWindow::Design() const { return GlobalsWindowDesign(); }

std::string GlobalsWindow::NameOf(int k) const {
    const auto index = static_cast<std::size_t>(k);
    return index < state_.VariableNames.size() ? state_.VariableNames[index] : IntToStr(k);
}

std::string GlobalsWindow::RowText(int k) const { return NameOf(k) + " = " + IntToStr(GlobalValue(globals_, k)); }

void GlobalsWindow::FormShow() {
    globals_ = state_.Save.Globals;
    searchPos_ = 0;
    RowList& rows = ListBox1.Items();
    rows.Clear();
    rows.Reserve(static_cast<std::size_t>(globals_.Count()));
    for (int k = 0; k < globals_.Count(); ++k) rows.SetRow(k, RowText(k));
    ListBox1.SetItemIndex(0);
    ListBox1Click();
}

void GlobalsWindow::ListBox1Click() {
    const int k = ListBox1.ItemIndex();
    const bool chosen = k >= 0 && k < globals_.Count();
    Edit2.SetText(chosen ? IntToStr(GlobalValue(globals_, k)) : std::string());
    Edit2.SetEnabled(chosen);
    Button2.SetEnabled(chosen);
}

void GlobalsWindow::Button1Click() {
    StepSearch(ListBox1, Edit1.Text(), searchPos_);
    ListBox1Click();
}

void GlobalsWindow::Button2Click() {
    const int k = ListBox1.ItemIndex();
    if (k < 0) return;
    // "g_player_luck的数值"
    const std::int64_t value = Worded({Label2.Caption(), NameOf(k)}, {state_}, GlobalValueOf, NameOf(k), Edit2.Text());
    SetGlobalVariable(globals_, k, value);
    ListBox1.Items().SetRow(k, RowText(k));
}

void GlobalsWindow::Button3Click() {
    state_.Save.Globals = globals_;
    Close();
}

void GlobalsWindow::Button4Click() { Close(); }

void GlobalsWindow::Edit1Change() { searchPos_ = 0; }

}  // namespace vantorel

#include "app/windows/factions_window.h"

#include "app/windows/factions_design.h"
#include "app/windows/name_field.h"
#include "app/form_setup.h"
#include "app/ui_texts.h"
#include "app/windows/window_messages.h"
#include "save/names.h"
#include "text/codepage.h"
#include "text/cptext.h"
#include "text/integer.h"

namespace vantorel {

FactionsWindow::FactionsWindow(EditorState& state) : state_(state) {
    controls_ = {&Label1, &Label2, &Label3, &ListBox1, &ListBox2, &Edit1, &Button1, &Button2, &Button3,
                 &Label4, &Edit2,  &Button4};
    ApplyDesign(FactionsWindowDesign(), controls_);
    for (ListBox* list : {&ListBox1, &ListBox2}) list->SetHorizontalExtent(FactionsWindowDesign().listHorizontalExtent);
    ListBox1.OnClick = [this] { ListBox1Click(); };
    ListBox2.OnClick = [this] { ListBox2Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
}

const FormDesign& FactionsWindow::Design() const { return FactionsWindowDesign(); }

void FactionsWindow::FormShow() {
    relations_ = state_.Save.Factions;
    renames_ = state_.Save.Resized;
    ListBox1.Items().Clear();
    for (int f = 0; f < static_cast<int>(state_.FactionNames.size()); ++f) ListBox1.Items().SetRow(f, NameOf(f));
    ListBox1.SetItemIndex(0);
    ListBox2.SetItemIndex(-1);
    ListBox1Click();
}

// A faction renamed here keeps its identifier, as the next load names it.
FactionName FactionsWindow::NamedFaction(int f) const {
    FactionName faction = state_.FactionNames[static_cast<std::size_t>(f)];
    if (const auto renamed = renames_.FactionNames.find(f); renamed != renames_.FactionNames.end()) faction.Name = ShownName(renamed->second);
    return faction;
}

std::string FactionsWindow::NameOf(int f) const { return FactionRow(NamedFaction(f)); }

std::string FactionsWindow::RelationRowText(int b) const {
    const int a = ListBox1.ItemIndex();
    const int relation = FactionRelation(relations_, a, b);
    return NameOf(b) + "   " + FactionRelationText(relations_, a, b) +
           (relation < 0 ? "  " + Texts().warMark : "");
}

// Every faction's row, the chosen one's own among them; the chosen relation row stays.
void FactionsWindow::ShowRelations() {
    const int kept = ListBox2.ItemIndex();
    ListBox2.Items().Clear();
    if (ListBox1.ItemIndex() >= 0)
        for (int b = 0; b < relations_.Count(); ++b) ListBox2.Items().SetRow(b, RelationRowText(b));
    ListBox2.SetItemIndex(kept);
}

void FactionsWindow::ListBox1Click() {
    const int a = ListBox1.ItemIndex();
    Edit2.SetText(a < 0 ? std::string() : NamedFaction(a).Name);
    Edit2.SetEnabled(a >= 0);
    Button4.SetEnabled(a >= 0);
    ShowRelations();
    ListBox2Click();
}

// A faction's relation with itself is shown, never offered.
void FactionsWindow::ListBox2Click() {
    const int a = ListBox1.ItemIndex();
    const int b = ListBox2.ItemIndex();
    const bool offered = a >= 0 && b >= 0 && a != b;
    Edit1.SetText(offered ? FactionRelationText(relations_, a, b) : std::string());
    Edit1.SetEnabled(offered);
    Button1.SetEnabled(offered);
}

void FactionsWindow::Button1Click() {
    const int a = ListBox1.ItemIndex();
    const int b = ListBox2.ItemIndex();
    if (a < 0 || b < 0) return;
    // "fac_kingdom_1|斯 瓦 迪 亚 王 国与fac_kingdom_2|维 吉 亚 王 国的关系值"
    const MessageAbout about{Label3.Caption(), std::string(Trim(NameOf(a))) + CodePageText("与") + std::string(Trim(NameOf(b)))};
    const ShownNames names{state_};
    Worded(about, names, SetFactionRelation, relations_, a, b, Worded(about, names, StrToInt, Edit1.Text()));
    ListBox2.Items().SetRow(b, RelationRowText(b));
}

void FactionsWindow::Button2Click() {
    state_.Save.Factions = relations_;
    state_.Save.Resized = renames_;
    Close();
}

void FactionsWindow::Button3Click() { Close(); }

// The faction chosen on the left gets the name typed, in its row and among the relations;
// a name the save cannot hold changes nothing.
void FactionsWindow::Button4Click() {
    const int a = ListBox1.ItemIndex();
    if (a < 0) return;
    Worded({Label4.Caption(), std::string(Trim(NameOf(a)))}, ShownNames{state_},
           [&] { RenameFaction(state_.Save, renames_, a, SystemCodePage().ToUtf8(Edit2.Text())); });
    ListBox1.Items().SetRow(a, NameOf(a));
    Edit2.SetText(NamedFaction(a).Name);
    ShowRelations();
}

}  // namespace vantorel

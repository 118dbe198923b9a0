/*
 * Edits copies of the faction relations and renames. FormShow copies state_.Save.Factions and
 * Resized into relations_ and renames_, the clicks change only these copies, ConfirmClick writes
 * both back and CancelClick drops them. Choosing faction a on the left fills the right list with
 * a's relation to each faction b, and choosing row b offers that value in relationEdit. Rows are
 * rebuilt through NameOf, so a rename shows at once in both lists.
 */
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
    controls_ = {&factionLabel, &relationsLabel, &relationLabel, &factionList, &relationList, &relationEdit,
                 &changeRelation, &confirm, &cancel, &nameLabel, &nameEdit, &renameFaction};
    ApplyDesign(FactionsWindowDesign(), controls_);
    for (ListBox* list : {&factionList, &relationList}) list->SetHorizontalExtent(FactionsWindowDesign().listHorizontalExtent);
    factionList.OnClick = [this] { FactionListClick(); };
    relationList.OnClick = [this] { RelationListClick(); };
    changeRelation.OnClick = [this] { ChangeRelationClick(); };
    confirm.OnClick = [this] { ConfirmClick(); };
    cancel.OnClick = [this] { CancelClick(); };
    renameFaction.OnClick = [this] { RenameFactionClick(); };
}

const FormDesign& FactionsWindow::Design() const { return FactionsWindowDesign(); }

void FactionsWindow::FormShow() {
    relations_ = state_.Save.Factions;
    renames_ = state_.Save.Resized;
    factionList.Items().Clear();
    // Row f of factionList is faction f, the same numbering the relation rows use.
    for (int f = 0; f < static_cast<int>(state_.FactionNames.size()); ++f) factionList.Items().SetRow(f, NameOf(f));
    factionList.SetItemIndex(0);
    relationList.SetItemIndex(-1);
    FactionListClick();
}

// A faction renamed here keeps its identifier, as the next load names it.
FactionName FactionsWindow::NamedFaction(int f) const {
    FactionName faction = state_.FactionNames[static_cast<std::size_t>(f)];
    // Looked up by faction index; only the name is replaced, and the other fields come from the
    // loaded faction.
    if (const auto renamed = renames_.FactionNames.find(f); renamed != renames_.FactionNames.end()) faction.Name = ShownName(renamed->second);
    return faction;
}

std::string FactionsWindow::NameOf(int f) const { return FactionRow(NamedFaction(f)); }

std::string FactionsWindow::RelationRowText(int b) const {
    const int a = factionList.ItemIndex();
    const int relation = FactionRelation(relations_, a, b);
    // A negative value gets the war mark: -5 is marked, 0 is not.
    return NameOf(b) + "   " + FactionRelationText(relations_, a, b) +
           (relation < 0 ? "  " + Texts().warMark : "");
}

// Every faction's row, the chosen one's own among them; the chosen relation row stays.
void FactionsWindow::ShowRelations() {
    // Read before the rebuild and set back afterwards, so the same row b stays chosen under the
    // new faction.
    const int kept = relationList.ItemIndex();
    relationList.Items().Clear();
    if (factionList.ItemIndex() >= 0)
        for (int b = 0; b < relations_.Count(); ++b) relationList.Items().SetRow(b, RelationRowText(b));
    relationList.SetItemIndex(kept);
}

void FactionsWindow::FactionListClick() {
    const int a = factionList.ItemIndex();
    // With no faction chosen, the name edit is emptied and renaming is disabled.
    nameEdit.SetText(a < 0 ? std::string() : NamedFaction(a).Name);
    nameEdit.SetEnabled(a >= 0);
    renameFaction.SetEnabled(a >= 0);
    ShowRelations();
    // Run after ShowRelations so that relationEdit matches the kept row under the new faction.
    RelationListClick();
}

// A faction's relation with itself is shown, never offered.
void FactionsWindow::RelationListClick() {
    const int a = factionList.ItemIndex();
    const int b = relationList.ItemIndex();
    const bool offered = a >= 0 && b >= 0 && a != b;
    relationEdit.SetText(offered ? FactionRelationText(relations_, a, b) : std::string());
    relationEdit.SetEnabled(offered);
    changeRelation.SetEnabled(offered);
}

void FactionsWindow::ChangeRelationClick() {
    const int a = factionList.ItemIndex();
    const int b = relationList.ItemIndex();
    if (a < 0 || b < 0) return;
    // "fac_kingdom_1|斯 瓦 迪 亚 王 国与fac_kingdom_2|维 吉 亚 王 国的关系值"
    const MessageAbout about{relationLabel.Caption(), std::string(Trim(NameOf(a))) + CodePageText("与") + std::string(Trim(NameOf(b)))};
    const ShownNames names{state_};
    // The typed text is parsed through the same wrapper and the same about, so a message about the
    // number names the same pair. Only row b is redrawn, since only a's relation with b was set.
    Worded(about, names, SetFactionRelation, relations_, a, b, Worded(about, names, StrToInt, relationEdit.Text()));
    relationList.Items().SetRow(b, RelationRowText(b));
}

void FactionsWindow::ConfirmClick() {
    // Relations and renames are written back together.
    state_.Save.Factions = relations_;
    state_.Save.Resized = renames_;
    Close();
}

void FactionsWindow::CancelClick() { Close(); }

// The faction chosen on the left gets the name typed, in its row and among the relations;
// a name the save cannot hold changes nothing.
void FactionsWindow::RenameFactionClick() {
    const int a = factionList.ItemIndex();
    if (a < 0) return;
    // The typed name is converted from the system code page to UTF-8 before RenameFaction checks
    // it against the copy of the renames.
    Worded({nameLabel.Caption(), std::string(Trim(NameOf(a)))}, ShownNames{state_},
           [&] { RenameFaction(state_.Save, renames_, a, SystemCodePage().ToUtf8(nameEdit.Text())); });
    factionList.Items().SetRow(a, NameOf(a));
    // Shows the name as renames_ now holds it, not the raw text typed.
    nameEdit.SetText(NamedFaction(a).Name);
    // Every relation row begins with a faction's name, so the whole right list is rebuilt to show
    // the new name.
    ShowRelations();
}

}  // namespace vantorel

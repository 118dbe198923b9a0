#pragma once
// The factions window: the relations between the save's factions. It works
// on a copy of the relations and of the names while it is open (改名 renames the faction
// chosen on the left); 确定 gives the editor the edited copies, 取消 and the close box
// forget them.

#include "app/editor_state.h"
#include "save/factions.h"
#include "save/length_edits.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <string>
#include <vector>

namespace vantorel {

class FactionsWindow : public ModalForm {
public:
    // Creates every control from the design; state is the main window's.
    explicit FactionsWindow(EditorState& state);
    FactionsWindow(const FactionsWindow&) = delete;
    FactionsWindow& operator=(const FactionsWindow&) = delete;

    Label factionLabel{"factionLabel"}, relationsLabel{"relationsLabel"}, relationLabel{"relationLabel"}, nameLabel{"nameLabel"};
    ListBox factionList{"factionList"}, relationList{"relationList"};
    Edit relationEdit{"relationEdit"}, nameEdit{"nameEdit"};
    Button changeRelation{"changeRelation"}, confirm{"confirm"}, cancel{"cancel"}, renameFaction{"renameFaction"};

    // Shows the factions as the editor holds them, each time the window opens.
    void FormShow();
    void FactionListClick();
    void RelationListClick();
    void ChangeRelationClick();
    void ConfirmClick();
    void CancelClick();
    void RenameFactionClick();

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    // Faction f, by the name given here where it was renamed here, and as its rows show it.
    FactionName NamedFaction(int f) const;
    std::string NameOf(int f) const;
    // Row b of relationList: faction b with its relation to the faction chosen in factionList.
    std::string RelationRowText(int b) const;
    void ShowRelations();

    EditorState& state_;
    std::vector<Control*> controls_;
    FactionRelations relations_;  // the relations as edited here
    LengthEdits renames_;         // the editor's length edits with the renames made here
};

}  // namespace vantorel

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

    Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"};
    ListBox ListBox1{"ListBox1"}, ListBox2{"ListBox2"};
    Edit Edit1{"Edit1"}, Edit2{"Edit2"};
    Button Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"}, Button4{"Button4"};

    // Shows the factions as the editor holds them, each time the window opens.
    void FormShow();
    void ListBox1Click();
    void ListBox2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    // Faction f, by the name given here where it was renamed here, and as its rows show it.
    FactionName NamedFaction(int f) const;
    std::string NameOf(int f) const;
    // Row b of ListBox2: faction b with its relation to the faction chosen in ListBox1.
    std::string RelationRowText(int b) const;
    void ShowRelations();

    EditorState& state_;
    std::vector<Control*> controls_;
    FactionRelations relations_;  // the relations as edited here
    LengthEdits renames_;         // the editor's length edits with the renames made here
};

}  // namespace vantorel

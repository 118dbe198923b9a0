#pragma once
// The character window: the characters of the save's heroes (the player, the
// companions, the lords and ladies), shown over Form1 until it closes. It opens on the
// player; picking another hero in the list shows that one, and the player shows his
// honour and right to rule (global variables) where the module names them. It edits
// copies of the values of every hero shown; 确定 checks them all and stores them in the editor's state that the
// main window hands it, 取消 and the close box leave the state as it was. 装备 opens the
// equipment of the hero shown. 改名 renames the hero shown to the name typed above it; the
// list shows the new name at once, and 确定 hands the renames to the editor with the values.

#include "app/editor_state.h"
#include "app/windows/window_messages.h"
#include "save/character.h"
#include "save/length_edits.h"
#include "text/row_list.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vantorel {

class CharacterWindow : public ModalForm {
public:
    // Creates every control from the design; state is the main window's and troopNames its
    // troop list (row n names troop n); openEquipment shows a hero's equipment, given the
    // troop and the hero's name.
    CharacterWindow(EditorState& state, const RowList& troopNames,
           std::function<void(std::int32_t, const std::string&)> openEquipment);
    CharacterWindow(const CharacterWindow&) = delete;
    CharacterWindow& operator=(const CharacterWindow&) = delete;

    Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
    Label Label6{"Label6"}, Label7{"Label7"}, Label8{"Label8"}, Label9{"Label9"}, Label10{"Label10"};
    Label Label11{"Label11"}, Label12{"Label12"}, Label13{"Label13"}, Label14{"Label14"}, Label15{"Label15"};
    Label Label16{"Label16"}, Label17{"Label17"}, Label18{"Label18"}, Label19{"Label19"}, Label20{"Label20"};
    Label Label21{"Label21"}, Label22{"Label22"}, Label23{"Label23"}, Label24{"Label24"}, Label25{"Label25"};
    Label Label26{"Label26"};
    Edit Edit1{"Edit1"}, Edit2{"Edit2"}, Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"}, Edit6{"Edit6"};
    Edit Edit7{"Edit7"}, Edit8{"Edit8"}, Edit9{"Edit9"}, Edit10{"Edit10"}, Edit11{"Edit11"}, Edit12{"Edit12"};
    Edit Edit13{"Edit13"}, Edit14{"Edit14"}, Edit15{"Edit15"}, Edit16{"Edit16"}, Edit17{"Edit17"}, Edit18{"Edit18"};
    Edit Edit19{"Edit19"}, Edit20{"Edit20"}, Edit21{"Edit21"}, Edit22{"Edit22"}, Edit23{"Edit23"}, Edit24{"Edit24"};
    Edit Edit25{"Edit25"};
    ListBox ListBox1{"ListBox1"}, ListBox2{"ListBox2"};
    Button Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"}, Button4{"Button4"}, Button5{"Button5"};
    Button Button6{"Button6"};

    // Lists the heroes and shows the player as the editor holds it, each time the window opens.
    void FormShow();
    void ListBox1Click();
    void ListBox2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Edit20Change();

    // The edit of field i (0 for gold, ... 17 for firearms, 18 for the face, 19 for the
    // relation).
    Edit& FieldEdit(int i) { return *fieldEdits_[static_cast<std::size_t>(i)]; }
    // The edit of the player's global variable v (0 for the honour, 1 for the right to rule).
    Edit& PlayerVariableEdit(int v) { return *playerVariables_[static_cast<std::size_t>(v)].edit; }
    // The skill shown in row r of ListBox1.
    int SkillOfRow(int r) const { return rowSkill_.at(static_cast<std::size_t>(r)); }
    // The hero troop of row r of ListBox2, and the row of a hero troop (-1 for none).
    std::int32_t HeroOfRow(int r) const { return rowHero_.at(static_cast<std::size_t>(r)); }
    int RowOfHero(std::int32_t troop) const;
    // The hero shown.
    std::int32_t ShownHero() const { return shown_; }

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    // What the window holds of a hero while it is open.
    struct HeroEdits {
        std::array<std::string, kHeroFields> texts;
        std::array<int, kSkillCount> levels{};
    };

    std::string HeroRowText(std::int32_t troop) const;
    ShownNames Names() const;
    MessageAbout About(const Label& caption, std::int32_t troop) const;
    std::string HeroNameText(std::int32_t troop) const;
    std::string SkillRowText(int skill) const;
    int SelectedSkill() const;
    const Character& Stored(std::int32_t troop);
    HeroEdits& EditsOf(std::int32_t troop);
    void KeepShownEdits();
    void ShowHero(std::int32_t troop);
    void CheckEdits(std::int32_t troop, const HeroEdits& edits);
    void ShowPlayerVariables();
    void StorePlayerVariables();

    // A global variable shown with the player's character.
    struct PlayerVariable {
        Label* label;
        Edit* edit;
        int index = -1;    // the value's index; -1 when the module names none so
        std::string text;  // as read or as typed since the window opened
    };

    EditorState& state_;
    const RowList& troopNames_;
    std::function<void(std::int32_t, const std::string&)> openEquipment_;
    std::vector<Control*> controls_;
    std::array<Edit*, kHeroFields> fieldEdits_;
    std::array<Label*, kHeroFields> fieldLabels_;  // their captions
    std::array<PlayerVariable, 2> playerVariables_;
    std::vector<int> rowSkill_;                // the active skills, in the module's order
    std::vector<std::int32_t> rowHero_;        // the heroes, in the list's order
    std::map<std::int32_t, HeroEdits> edits_;  // every hero shown since the window opened
    LengthEdits renames_;                      // the editor's length edits with the renames made here
    std::int32_t shown_ = 0;
    std::int32_t heroSearchPos_ = 0;
};

}  // namespace vantorel

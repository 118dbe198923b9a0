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

    // The character's values, each edit with its caption.
    Label goldLabel{"goldLabel"}, experienceLabel{"experienceLabel"}, healthLabel{"healthLabel"}, levelLabel{"levelLabel"};
    Label skillPointsLabel{"skillPointsLabel"}, attributePointsLabel{"attributePointsLabel"};
    Label proficiencyPointsLabel{"proficiencyPointsLabel"}, strengthLabel{"strengthLabel"}, agilityLabel{"agilityLabel"};
    Label intelligenceLabel{"intelligenceLabel"}, charismaLabel{"charismaLabel"}, oneHandedLabel{"oneHandedLabel"};
    Label twoHandedLabel{"twoHandedLabel"}, polearmsLabel{"polearmsLabel"}, archeryLabel{"archeryLabel"};
    Label crossbowsLabel{"crossbowsLabel"}, throwingLabel{"throwingLabel"}, firearmsLabel{"firearmsLabel"};
    Label relationLabel{"relationLabel"}, faceLabel{"faceLabel"};
    Edit goldEdit{"goldEdit"}, experienceEdit{"experienceEdit"}, healthEdit{"healthEdit"}, levelEdit{"levelEdit"};
    Edit skillPointsEdit{"skillPointsEdit"}, attributePointsEdit{"attributePointsEdit"};
    Edit proficiencyPointsEdit{"proficiencyPointsEdit"}, strengthEdit{"strengthEdit"}, agilityEdit{"agilityEdit"};
    Edit intelligenceEdit{"intelligenceEdit"}, charismaEdit{"charismaEdit"}, oneHandedEdit{"oneHandedEdit"};
    Edit twoHandedEdit{"twoHandedEdit"}, polearmsEdit{"polearmsEdit"}, archeryEdit{"archeryEdit"};
    Edit crossbowsEdit{"crossbowsEdit"}, throwingEdit{"throwingEdit"}, firearmsEdit{"firearmsEdit"};
    Edit relationEdit{"relationEdit"}, faceEdit{"faceEdit"};
    // The player's honour and right to rule.
    Label honourLabel{"honourLabel"}, rightToRuleLabel{"rightToRuleLabel"};
    Edit honourEdit{"honourEdit"}, rightToRuleEdit{"rightToRuleEdit"};
    // The skills of the hero shown, and the level of the chosen one.
    Label skillsLabel{"skillsLabel"}, skillLevelLabel{"skillLevelLabel"};
    ListBox skillList{"skillList"};
    Edit skillLevelEdit{"skillLevelEdit"};
    Button applySkill{"applySkill"};
    // The heroes with their search, and the name of the hero shown.
    Label heroesLabel{"heroesLabel"}, nameLabel{"nameLabel"};
    ListBox heroList{"heroList"};
    Edit heroSearchEdit{"heroSearchEdit"}, nameEdit{"nameEdit"};
    Button findHero{"findHero"}, renameHero{"renameHero"};
    Button confirm{"confirm"}, cancel{"cancel"}, showEquipment{"showEquipment"};

    // Lists the heroes and shows the player as the editor holds it, each time the window opens.
    void FormShow();
    void SkillListClick();
    void HeroListClick();
    void ApplySkillClick();
    void ConfirmClick();
    void CancelClick();
    void FindHeroClick();
    void ShowEquipmentClick();
    void RenameHeroClick();
    void HeroSearchEditChange();

    // The edit of field i (0 for gold, ... 17 for firearms, 18 for the face, 19 for the
    // relation).
    Edit& FieldEdit(int i) { return *fieldEdits_[static_cast<std::size_t>(i)]; }
    // The edit of the player's global variable v (0 for the honour, 1 for the right to rule).
    Edit& PlayerVariableEdit(int v) { return *playerVariables_[static_cast<std::size_t>(v)].edit; }
    // The skill shown in row r of skillList.
    int SkillOfRow(int r) const { return rowSkill_.at(static_cast<std::size_t>(r)); }
    // The hero troop of row r of heroList, and the row of a hero troop (-1 for none).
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

#pragma once
// The fiefs window: the fiefs, each with its lord, kingdom, prosperity,
// wealth and relation, and its garrison (驻军), the fief's own stacks. It works on a copy
// of the fiefs, of their names and of the garrisons shown while it is open: 修改 gives the
// shown fief the chosen lord by the save's rule and the values typed, 改名 names its party
// anew, 成员修改 and 设为俘虏/释放 change the chosen stack, 添加成员 and 添加俘虏 add the
// chosen troop as a new stack and 移除部队 removes the chosen one, each by the save's
// rules (every refusal worded in Chinese, app/windows/window_messages.h);
// 确定 gives the editor the edited copies, 取消 and the close box forget them.

#include "app/editor_state.h"
#include "app/windows/window_messages.h"
#include "save/fiefs.h"
#include "save/length_edits.h"
#include "save/party.h"
#include "save/party_edits.h"
#include "text/row_list.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantorel {

class FiefsWindow : public ModalForm {
public:
    // Creates every control from the design; state is the main window's, troopNames its
    // troop list (row n names troop n).
    FiefsWindow(EditorState& state, const RowList& troopNames);
    FiefsWindow(const FiefsWindow&) = delete;
    FiefsWindow& operator=(const FiefsWindow&) = delete;

    // The fiefs and their search; the shown fief's name and 改名.
    Label fiefLabel{"fiefLabel"}, nameLabel{"nameLabel"};
    ListBox fiefList{"fiefList"};
    Edit fiefSearchEdit{"fiefSearchEdit"}, nameEdit{"nameEdit"};
    Button findFief{"findFief"}, renameFief{"renameFief"};
    // The lords and their search, the kingdom with the chosen lord, the values and 修改.
    Label lordLabel{"lordLabel"}, kingdomLabel{"kingdomLabel"}, kingdomNameLabel{"kingdomNameLabel"};
    Label prosperityLabel{"prosperityLabel"}, wealthLabel{"wealthLabel"}, relationLabel{"relationLabel"};
    ListBox lordList{"lordList"};
    Edit lordSearchEdit{"lordSearchEdit"}, prosperityEdit{"prosperityEdit"}, wealthEdit{"wealthEdit"}, relationEdit{"relationEdit"};
    Button findLord{"findLord"}, applyFief{"applyFief"};
    // The garrison: its stacks, the troops and their search, the count and the stack edits.
    Label garrisonLabel{"garrisonLabel"}, countLabel{"countLabel"};
    ListBox stackList{"stackList"}, troopList{"troopList"};
    Edit troopSearchEdit{"troopSearchEdit"}, countEdit{"countEdit"};
    Button findTroop{"findTroop"}, changeStack{"changeStack"}, togglePrisoner{"togglePrisoner"};
    Button addMembers{"addMembers"}, addPrisoners{"addPrisoners"}, removeStack{"removeStack"};
    // 确定 and 取消.
    Button confirm{"confirm"}, cancel{"cancel"};

    // Shows the fiefs as the editor holds them, each time the window opens.
    void FormShow();
    void FiefListClick();
    void LordListClick();
    void FindFiefClick();
    void FindLordClick();
    void ApplyFiefClick();
    void ConfirmClick();
    void CancelClick();
    void StackListClick();
    void FindTroopClick();
    void ChangeStackClick();
    void TogglePrisonerClick();
    void RenameFiefClick();
    void AddMembersClick();
    void AddPrisonersClick();
    void RemoveStackClick();

    // The lord of row r of lordList, and the row of a lord (-1 for none).
    std::int64_t LordOfRow(int r) const { return rowLord_[static_cast<std::size_t>(r)]; }
    int RowOfLord(std::int64_t lord) const;
    // The edit of a value: 繁荣度, 财富 or 关系.
    Edit& ValueEdit(FiefValue value);
    // And its caption.
    Label& ValueLabel(FiefValue value);
    // The fiefs as edited here.
    const Fiefs& Shown() const { return fiefs_; }
    // The garrison of fief f as edited here, read on first use.
    PartyStacks& Garrison(int f);
    // The name of fief f as shown here (in the code page): as renamed here or before in
    // this session, else the module's (or the save's own for a fief the game renamed).
    std::string FiefName(int f) const;

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    ShownNames Names() const;
    MessageAbout GarrisonAbout(int f) const;
    std::string LordText(std::int64_t lord) const;
    std::string FactionText(std::int32_t faction) const;
    // Row f of fiefList: fief f's kind, name and lord.
    std::string FiefRowText(int f) const;
    void ListLords();
    void ShowKingdom();
    // Row r of stackList: the stack's troop, marked when it is a prisoner.
    std::string StackRowText(const StackValues& stack) const;
    void ShowGarrison();
    void ShowStack();
    // Every row of stackList anew, row r (from 0) chosen.
    void ShowStacks(int r);
    // 添加成员 and 添加俘虏.
    void AddStack(bool prisoner);
    // A party as a message names it: a fief by its name here, another as the windows name it.
    std::string PartyText(std::int32_t party) const;

    EditorState& state_;
    const RowList& troopNames_;
    std::vector<Control*> controls_;
    Fiefs fiefs_;                    // the fiefs as edited here
    std::vector<std::int64_t> rowLord_;  // per row of lordList
    std::unordered_map<std::int64_t, int> lordRow_;
    PendingStacks garrisons_;  // the garrisons shown here, by party
    LengthEdits renames_;  // the editor's length edits with the fiefs renamed here
    std::int32_t fiefSearchPos_ = 0, lordSearchPos_ = 0, troopSearchPos_ = 0;
};

}  // namespace vantorel

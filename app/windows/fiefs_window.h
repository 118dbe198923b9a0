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
#include "save/party.h"
#include "save/party_edits.h"
#include "text/row_list.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <cstdint>
#include <map>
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

    Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
    Label Label6{"Label6"}, Label7{"Label7"}, Label8{"Label8"}, Label9{"Label9"}, Label10{"Label10"};
    ListBox ListBox1{"ListBox1"}, ListBox2{"ListBox2"}, ListBox3{"ListBox3"}, ListBox4{"ListBox4"};
    Edit Edit1{"Edit1"}, Edit2{"Edit2"}, Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"}, Edit6{"Edit6"}, Edit7{"Edit7"};
    Edit Edit8{"Edit8"};
    Button Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"}, Button4{"Button4"}, Button5{"Button5"};
    Button Button6{"Button6"}, Button7{"Button7"}, Button8{"Button8"}, Button9{"Button9"}, Button10{"Button10"};
    Button Button11{"Button11"}, Button12{"Button12"};

    // Shows the fiefs as the editor holds them, each time the window opens.
    void FormShow();
    void ListBox1Click();
    void ListBox2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void ListBox3Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();

    // The lord of row r of ListBox2, and the row of a lord (-1 for none).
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
    // Row f of ListBox1: fief f's kind, name and lord.
    std::string FiefRowText(int f) const;
    void ListLords();
    void ShowKingdom();
    // Row r of ListBox3: the stack's troop, marked when it is a prisoner.
    std::string StackRowText(const StackValues& stack) const;
    void ShowGarrison();
    void ShowStack();
    // Every row of ListBox3 anew, row r (from 0) chosen.
    void ShowStacks(int r);
    // 添加成员 and 添加俘虏.
    void AddStack(bool prisoner);
    // A party as a message names it: a fief by its name here, another as the windows name it.
    std::string PartyText(std::int32_t party) const;

    EditorState& state_;
    const RowList& troopNames_;
    std::vector<Control*> controls_;
    Fiefs fiefs_;                    // the fiefs as edited here
    std::vector<std::int64_t> rowLord_;  // per row of ListBox2
    std::unordered_map<std::int64_t, int> lordRow_;
    PendingStacks garrisons_;  // the garrisons shown here, by party
    std::map<std::int32_t, std::string> names_;  // the fiefs' parties renamed, by party: the saved names, UTF-8
    std::int32_t fiefSearchPos_ = 0, lordSearchPos_ = 0, troopSearchPos_ = 0;
};

}  // namespace vantorel

#pragma once
// The editor's fifth window, Form5: the fiefs, each with its lord, kingdom, prosperity,
// wealth and relation. It works on a copy of the fiefs while it is open: 修改 gives the
// shown fief the chosen lord by the save's rule and the values typed, 确定 gives the
// editor the edited copy, 取消 and the close box forget it.

#include "app/editor_state.h"
#include "save/fiefs.h"
#include "text/row_list.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantorel {

class TForm5 : public ModalForm {
public:
    // Creates every control from the design; state is the main window's, troopNames its
    // troop list (row n names troop n).
    TForm5(EditorState& state, const RowList& troopNames);
    TForm5(const TForm5&) = delete;
    TForm5& operator=(const TForm5&) = delete;

    Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
    Label Label6{"Label6"}, Label7{"Label7"};
    ListBox ListBox1{"ListBox1"}, ListBox2{"ListBox2"};
    Edit Edit1{"Edit1"}, Edit2{"Edit2"}, Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"};
    Button Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"}, Button4{"Button4"}, Button5{"Button5"};

    // Shows the fiefs as the editor holds them, each time the window opens.
    void FormShow();
    void ListBox1Click();
    void ListBox2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    // The lord of row r of ListBox2, and the row of a lord (-1 for none).
    std::int64_t LordOfRow(int r) const { return rowLord_[static_cast<std::size_t>(r)]; }
    int RowOfLord(std::int64_t lord) const;
    // The edit of a value: 繁荣度, 财富 or 关系.
    Edit& ValueEdit(FiefValue value);
    // The fiefs as edited here.
    const Fiefs& Shown() const { return fiefs_; }

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    std::string LordText(std::int64_t lord) const;
    std::string FactionText(std::int32_t faction) const;
    // Row f of ListBox1: fief f's kind, name and lord.
    std::string FiefRowText(int f) const;
    void ListLords();
    void ShowKingdom();

    EditorState& state_;
    const RowList& troopNames_;
    std::vector<Control*> controls_;
    Fiefs fiefs_;                    // the fiefs as edited here
    std::vector<std::int64_t> rowLord_;  // per row of ListBox2
    std::unordered_map<std::int64_t, int> lordRow_;
    std::int32_t fiefSearchPos_ = 0, lordSearchPos_ = 0;
};

}  // namespace vantorel

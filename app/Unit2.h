#pragma once
// The editor's second window, Form2: the player's character, shown over Form1 until it
// closes. It edits copies of the values; 确定 checks them all and stores them in the
// editor's state that the main window hands it, 取消 leaves the state as it was.

#include "app/editor_state.h"
#include "save/character.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <array>
#include <string>
#include <vector>

namespace vantorel {

class TForm2 : public ModalForm {
public:
    // Creates every control from the design; state is the main window's.
    explicit TForm2(EditorState& state);
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
    Label Label6{"Label6"}, Label7{"Label7"}, Label8{"Label8"}, Label9{"Label9"}, Label10{"Label10"};
    Label Label11{"Label11"}, Label12{"Label12"}, Label13{"Label13"}, Label14{"Label14"}, Label15{"Label15"};
    Label Label16{"Label16"}, Label17{"Label17"}, Label18{"Label18"}, Label19{"Label19"}, Label20{"Label20"};
    Edit Edit1{"Edit1"}, Edit2{"Edit2"}, Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"}, Edit6{"Edit6"};
    Edit Edit7{"Edit7"}, Edit8{"Edit8"}, Edit9{"Edit9"}, Edit10{"Edit10"}, Edit11{"Edit11"}, Edit12{"Edit12"};
    Edit Edit13{"Edit13"}, Edit14{"Edit14"}, Edit15{"Edit15"}, Edit16{"Edit16"}, Edit17{"Edit17"}, Edit18{"Edit18"};
    Edit Edit19{"Edit19"};
    ListBox ListBox1{"ListBox1"};
    Button Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"};

    // Shows the character as the editor holds it, each time the window opens.
    void FormShow();
    void ListBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // The edit of character field i (0 for gold, ... 17 for firearms).
    Edit& FieldEdit(int i) { return *fieldEdits_[static_cast<std::size_t>(i)]; }
    // The skill shown in row r of ListBox1.
    int SkillOfRow(int r) const { return rowSkill_.at(static_cast<std::size_t>(r)); }

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    std::string SkillRowText(int skill) const;
    int SelectedSkill() const;

    EditorState& state_;
    std::vector<Control*> controls_;
    std::array<Edit*, kCharacterFields> fieldEdits_;
    std::array<int, kSkillCount> levels_{};  // the levels as edited here
    std::vector<int> rowSkill_;               // the active skills, in the module's order
};

}  // namespace vantorel

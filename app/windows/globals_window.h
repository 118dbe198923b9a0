#pragma once
// The global variables window: the save's global variables, each named by the
// module's variables file. It works on a copy of the values while it is open; 确定 gives
// the editor the edited copy, 取消 and the close box forget it.

#include "app/editor_state.h"
#include "save/global_variables.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

class GlobalsWindow : public ModalForm {
public:
    // Creates every control from the design; state is the main window's.
    explicit GlobalsWindow(EditorState& state);
    GlobalsWindow(const GlobalsWindow&) = delete;
    GlobalsWindow& operator=(const GlobalsWindow&) = delete;

    Label Label1{"Label1"}, Label2{"Label2"};
    ListBox ListBox1{"ListBox1"};
    Edit Edit1{"Edit1"}, Edit2{"Edit2"};
    Button Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"}, Button4{"Button4"};

    // Lists the values as the editor holds them, each time the window opens: row k is value k.
    void FormShow();
    void ListBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Edit1Change();

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    // The module's name of value k; its index when the module names none.
    std::string NameOf(int k) const;
    // Row k: name = value.
    std::string RowText(int k) const;

    EditorState& state_;
    std::vector<Control*> controls_;
    GlobalVariables globals_;  // the values as edited here
    std::int32_t searchPos_ = 0;
};

}  // namespace vantorel

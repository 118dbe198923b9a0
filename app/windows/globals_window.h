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

    Label variableLabel{"variableLabel"}, valueLabel{"valueLabel"};
    ListBox variableList{"variableList"};
    Edit variableSearchEdit{"variableSearchEdit"}, valueEdit{"valueEdit"};
    Button findVariable{"findVariable"}, changeValue{"changeValue"}, confirm{"confirm"}, cancel{"cancel"};

    // Lists the values as the editor holds them, each time the window opens: row k is value k.
    void FormShow();
    void VariableListClick();
    void FindVariableClick();
    void ChangeValueClick();
    void ConfirmClick();
    void CancelClick();
    void VariableSearchEditChange();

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

/*
 * Finds a window's controls by name and copies the window's design onto them.
 */
#include "app/form_setup.h"

#include "app/ui_texts.h"

namespace vantorel {

Control* FindControl(const std::vector<Control*>& controls, std::string_view name) {
    // With duplicate names, the first control in the list wins.
    for (Control* control : controls)
        if (control->Name() == name) return control;
    return nullptr;
}

void ApplyDesign(const FormDesign& design, const std::vector<Control*>& controls) {
    // Each control gets its visibility. Labels and buttons take the caption converted by
    // CodePageText, and an edit takes it as its text along with its read-only state.
    for (const ControlDesign& d : design.controls) {
        Control* control = FindControl(controls, d.name);
        control->SetVisible(d.visible);
        const std::string caption = CodePageText(d.caption);
        if (auto* label = dynamic_cast<Label*>(control)) label->SetCaption(caption);
        if (auto* button = dynamic_cast<Button*>(control)) button->SetCaption(caption);
        if (auto* edit = dynamic_cast<Edit*>(control)) {
            edit->SetText(caption);
            edit->SetReadOnly(d.readOnly);
        }
    }
}

}  // namespace vantorel

#include "app/windows/globals_design.h"

#include "app/form_parts.h"

#include <string>

namespace vantorel {

namespace {

ControlDesign CaptionLabel(std::string name, int left, int top, int width, std::string caption) {
    return {ControlKind::Label, std::move(name), left, top, width, 20, std::move(caption), Kai()};
}

ControlDesign TextEdit(std::string name, int left, int top, int width, int tabOrder) {
    return {ControlKind::Edit, std::move(name), left, top, width, 21, "", FormFont(), kLime, tabOrder};
}

// The values, name = value, with the search below them, as the character window's heroes.
void AddList(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("variableLabel", 16, 18, 96, "全局变量"));
    c.push_back({ControlKind::ListBox, "variableList", 16, 44, 340, 300, "", Song(), kLime, 2});
    c.push_back(TextEdit("variableSearchEdit", 16, 356, 240, 0));
    c.push_back(Button("findVariable", 264, 354, 92, 25, "变量查询", 1));
}

// The chosen value's edit, right of the list.
void AddValueEdit(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("valueLabel", 372, 46, 40, "数值"));
    c.push_back(TextEdit("valueEdit", 416, 44, 140, 3));
    c.push_back(Button("changeValue", 475, 74, 81, 25, "修改", 4));
}

FormDesign MakeDesign() {
    // Centred over Form1, as the other windows are, and opaque.
    FormDesign form{"全局变量", 359, 169, 576, 480, 28, 255, FormFont(), 13, 480, "", {}};
    AddList(form.controls);
    AddValueEdit(form.controls);
    form.controls.push_back(Button("confirm", 379, 392, 81, 33, "确定", 5));
    form.controls.push_back(Button("cancel", 475, 392, 81, 33, "取消", 6));
    return form;
}

}  // namespace

const FormDesign& GlobalsWindowDesign() {
    static const FormDesign design = MakeDesign();
    return design;
}

}  // namespace vantorel

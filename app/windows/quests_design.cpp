#include "app/windows/quests_design.h"

#include "app/form_parts.h"

#include <string>

namespace vantorel {

namespace {

ControlDesign CaptionLabel(std::string name, int left, int top, int width, std::string caption) {
    return {ControlKind::Label, std::move(name), left, top, width, 20, std::move(caption), Kai()};
}

ControlDesign TextLabel(std::string name, int left, int top, int width) {
    return {ControlKind::Label, std::move(name), left, top, width, 20, "", Song()};
}

ControlDesign TextEdit(std::string name, int left, int top, int tabOrder) {
    return {ControlKind::Edit, std::move(name), left, top, 65, 21, "", FormFont(), kLime, tabOrder};
}

// The date and the merchants' next restock above the list of the active quests.
void AddCalendarAndList(std::vector<ControlDesign>& c) {
    c.push_back(TextLabel("dateLabel", 16, 12, 656));
    c.push_back(TextLabel("restockLabel", 16, 34, 656));
    c.push_back(CaptionLabel("questsLabel", 16, 60, 120, "任务"));
    c.push_back({ControlKind::ListBox, "questList", 16, 84, 656, 252, "", Song(), kLime, 0});
}

// The chosen quest's days until it expires and before it is offered again.
void AddDayEdits(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("expiryLabel", 16, 352, 80, "剩余天数"));
    c.push_back(TextEdit("expiryEdit", 100, 350, 1));
    c.push_back(CaptionLabel("cooldownLabel", 184, 352, 112, "再次提供天数"));
    c.push_back(TextEdit("cooldownEdit", 300, 350, 2));
    c.push_back(Button("applyQuest", 384, 348, 81, 25, "修改", 3));
}

FormDesign MakeDesign() {
    // Centred over Form1, as the other windows are, and opaque.
    FormDesign form{"任务", 303, 169, 688, 480, 28, 255, FormFont(), 13, 900, "", {}};
    AddCalendarAndList(form.controls);
    AddDayEdits(form.controls);
    form.controls.push_back(Button("confirm", 479, 392, 81, 33, "确定", 4));
    form.controls.push_back(Button("cancel", 575, 392, 81, 33, "取消", 5));
    return form;
}

}  // namespace

const FormDesign& QuestsWindowDesign() {
    static const FormDesign design = MakeDesign();
    return design;
}

}  // namespace vantorel

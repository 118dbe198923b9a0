#include "app/windows/fiefs_design.h"

#include "app/form_parts.h"

#include <string>

namespace vantorel {

namespace {

ControlDesign CaptionLabel(std::string name, int left, int top, int width, std::string caption) {
    return {ControlKind::Label, std::move(name), left, top, width, 20, std::move(caption), Kai()};
}

ControlDesign List(std::string name, int left, int top, int width, int height, int tabOrder) {
    return {ControlKind::ListBox, std::move(name), left, top, width, height, "", Song(), kLime, tabOrder};
}

ControlDesign TextEdit(std::string name, int left, int top, int width, int tabOrder) {
    return {ControlKind::Edit, std::move(name), left, top, width, 21, "", FormFont(), kLime, tabOrder};
}

// The fiefs on the left, with their search below them.
void AddFiefList(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("fiefLabel", 16, 18, 72, "据点"));
    c.push_back(List("fiefList", 16, 44, 300, 300, 0));
    c.push_back(TextEdit("fiefSearchEdit", 16, 356, 200, 1));
    c.push_back(Button("findFief", 224, 354, 92, 25, "据点查询", 2));
}

// The shown fief's name below its search, and 改名 which renames its party in the
// window's copy.
void AddName(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("nameLabel", 16, 394, 44, "名称"));
    c.push_back(TextEdit("nameEdit", 64, 392, 152, 19));
    c.push_back(Button("renameFief", 224, 390, 92, 25, "改名", 20));
}

// The lords on the right, with their search, then the kingdom that follows the lord.
void AddLordList(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("lordLabel", 332, 18, 72, "领主"));
    c.push_back(List("lordList", 332, 44, 324, 196, 3));
    c.push_back(TextEdit("lordSearchEdit", 332, 248, 200, 4));
    c.push_back(Button("findLord", 540, 246, 92, 25, "领主查询", 5));
    c.push_back(CaptionLabel("kingdomLabel", 332, 282, 48, "阵营"));
    c.push_back({ControlKind::Label, "kingdomNameLabel", 392, 282, 264, 20, "", Song()});
}

// 繁荣度, 财富 and 关系, and 修改 which sets them and the lord in the window's copy.
void AddValues(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("prosperityLabel", 332, 312, 64, "繁荣度"));
    c.push_back(TextEdit("prosperityEdit", 400, 310, 56, 6));
    c.push_back(CaptionLabel("wealthLabel", 468, 312, 44, "财富"));
    c.push_back(TextEdit("wealthEdit", 516, 310, 92, 7));
    c.push_back(CaptionLabel("relationLabel", 332, 340, 64, "关系"));
    c.push_back(TextEdit("relationEdit", 400, 338, 56, 8));
    c.push_back(Button("applyFief", 516, 336, 92, 25, "修改", 9));
}

// The shown fief's garrison on the right: its stacks, the troops with their search, the
// count, 成员修改 and the prisoner toggle, as the main window has them for the party; below
// them the chosen troop added as a new stack of members or of prisoners of the count,
// and the chosen stack removed.
void AddGarrison(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("garrisonLabel", 672, 18, 72, "驻军"));
    c.push_back(List("stackList", 672, 44, 312, 150, 12));
    c.push_back(List("troopList", 672, 202, 312, 120, 13));
    c.push_back(TextEdit("troopSearchEdit", 672, 330, 212, 14));
    c.push_back(Button("findTroop", 892, 328, 92, 25, "兵种查询", 15));
    c.push_back(CaptionLabel("countLabel", 672, 364, 44, "数量"));
    c.push_back(TextEdit("countEdit", 720, 362, 72, 16));
    c.push_back(Button("changeStack", 812, 358, 81, 33, "成员修改", 17));
    c.push_back(Button("togglePrisoner", 903, 358, 81, 33, "设为俘虏", 18));
    c.push_back(Button("addMembers", 672, 400, 96, 33, "添加成员", 21));
    c.push_back(Button("addPrisoners", 780, 400, 96, 33, "添加俘虏", 22));
    c.push_back(Button("removeStack", 888, 400, 96, 33, "移除部队", 23));
}

FormDesign MakeDesign() {
    // Centred over Form1, as the relations window is, and opaque.
    FormDesign form{"封地", 147, 169, 1000, 480, 28, 255, FormFont(), 13, 480, "", {}};
    AddFiefList(form.controls);
    AddName(form.controls);
    AddLordList(form.controls);
    AddValues(form.controls);
    AddGarrison(form.controls);
    form.controls.push_back(Button("confirm", 479, 392, 81, 33, "确定", 10));
    form.controls.push_back(Button("cancel", 575, 392, 81, 33, "取消", 11));
    return form;
}

}  // namespace

const FormDesign& FiefsWindowDesign() {
    static const FormDesign design = MakeDesign();
    return design;
}

}  // namespace vantorel

#include "app/windows/character_design.h"

#include "app/form_parts.h"

#include <array>
#include <string>

namespace vantorel {

namespace {

// The character's values, Label k beside Edit k: down the left column, then the right
// one; the relation to the player below the right column, the face below the buttons.
constexpr std::array<const char*, 18> kValueCaptions = {
    "金钱", "经验", "生命值", "等级", "技能点", "属性点", "熟练度点", "力量", "敏捷",
    "智力", "魅力", "单手武器", "双手武器", "长杆武器", "弓箭", "弩", "投掷", "火器",
};
constexpr int kRowsPerColumn = 9;
constexpr int kRowPitch = 28;
constexpr int kColumnPitch = 192;
// The hero list takes the left of the window; the character's controls lie right of it.
constexpr int kValuesLeft = 232;
// The player's honour and right to rule, below the left column: two more rows.
constexpr std::array<const char*, 2> kPlayerVariableCaptions = {"荣誉", "统治权"};
constexpr int kButtonsTop = 16 + (kRowsPerColumn + 2) * kRowPitch + 4;

ControlDesign CaptionLabel(std::string name, int left, int top, int width, std::string caption) {
    return {ControlKind::Label, std::move(name), left, top, width, 20, std::move(caption), Kai()};
}

ControlDesign Edit(std::string name, int left, int top, int width, int tabOrder) {
    return {ControlKind::Edit, std::move(name), left, top, width, 21, "", FormFont(), kLime, tabOrder};
}

// A label's text sits level with the text of the edit beside it.
void AddValues(std::vector<ControlDesign>& c) {
    for (int k = 0; k < static_cast<int>(kValueCaptions.size()); ++k) {
        const int left = kValuesLeft + k / kRowsPerColumn * kColumnPitch;
        const int top = 16 + k % kRowsPerColumn * kRowPitch;
        const std::string number = std::to_string(k + 1);
        c.push_back(CaptionLabel("Label" + number, left, top + 2, 72, kValueCaptions[static_cast<std::size_t>(k)]));
        c.push_back(Edit("Edit" + number, left + 76, top, 97, k + 3));
    }
    const int relationTop = 16 + kRowsPerColumn * kRowPitch;
    c.push_back(CaptionLabel("Label22", kValuesLeft + kColumnPitch, relationTop + 2, 72, "关系"));
    c.push_back(Edit("Edit21", kValuesLeft + kColumnPitch + 76, relationTop, 97, 21));
}

// The face code, 0x and 64 digits, on a row of its own under the buttons.
constexpr int kFaceTop = kButtonsTop + 44;
void AddFace(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("Label25", kValuesLeft, kFaceTop + 2, 72, "脸型代码"));
    c.push_back(Edit("Edit24", kValuesLeft + 76, kFaceTop, 497, 30));
}

void AddPlayerVariables(std::vector<ControlDesign>& c) {
    for (int v = 0; v < static_cast<int>(kPlayerVariableCaptions.size()); ++v) {
        const int top = 16 + (kRowsPerColumn + v) * kRowPitch;
        c.push_back(CaptionLabel("Label" + std::to_string(23 + v), kValuesLeft, top + 2, 72,
                                 kPlayerVariableCaptions[static_cast<std::size_t>(v)]));
        c.push_back(Edit("Edit" + std::to_string(22 + v), kValuesLeft + 76, top, 97, 28 + v));
    }
}

// Every hero of the save, with a search like the main window's troop search.
void AddHeroes(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("Label21", 16, 18, 72, "人物"));
    c.push_back({ControlKind::ListBox, "ListBox2", 16, 44, 200, 250, "", Song(), kLime, 2});
    c.push_back(Edit("Edit20", 16, 304, 112, 0));
    c.push_back(Button("Button4", 132, 302, 84, 25, "人物查询", 1));
}

// The name of the hero chosen in the list, under its search.
void AddName(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("Label26", 16, 342, 40, "名字"));
    c.push_back(Edit("Edit25", 60, 340, 156, 31));
    c.push_back(Button("Button6", 132, 368, 84, 25, "改名", 32));
}

void AddSkills(std::vector<ControlDesign>& c) {
    const int left = kValuesLeft + 2 * kColumnPitch + 4;
    c.push_back(CaptionLabel("Label19", left, 18, 72, "技能"));
    c.push_back({ControlKind::ListBox, "ListBox1", left, 44, 185, 180, "", Song(), kLime, 22});
    c.push_back(CaptionLabel("Label20", left, 234, 72, "技能等级"));
    c.push_back(Edit("Edit19", left + 76, 232, 109, 23));
    c.push_back(Button("Button1", left + 104, 260, 81, 25, "技能修改", 24));
}

FormDesign MakeDesign() {
    // Centred over Form1, and opaque: Form1 does not show through it.
    FormDesign form{"人物属性", 227, 185, 840, kFaceTop + 84, 28, 255, FormFont(), 13, 300, "", {}};
    AddValues(form.controls);
    AddFace(form.controls);
    AddSkills(form.controls);
    const int buttonsLeft = kValuesLeft + 2 * kColumnPitch + 12;
    form.controls.push_back(Button("Button2", buttonsLeft, kButtonsTop, 81, 33, "确定", 25));
    form.controls.push_back(Button("Button3", buttonsLeft + 96, kButtonsTop, 81, 33, "取消", 26));
    form.controls.push_back(Button("Button5", kValuesLeft, kButtonsTop, 81, 33, "装备", 27));
    AddHeroes(form.controls);
    AddName(form.controls);
    AddPlayerVariables(form.controls);
    return form;
}

}  // namespace

const FormDesign& CharacterWindowDesign() {
    static const FormDesign design = MakeDesign();
    return design;
}

}  // namespace vantorel

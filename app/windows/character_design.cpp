#include "app/windows/character_design.h"

#include "app/form_parts.h"

#include <array>
#include <string>

namespace vantorel {

namespace {

// The character's values, each caption beside its edit: down the left column, then the
// right one; the relation to the player below the right column, the face below the buttons.
// A value's label and edit are named by its role: goldLabel, goldEdit, ...
struct ValueRow {
    const char* caption;
    const char* role;
};
constexpr std::array<ValueRow, 18> kValueRows = {{
    {"金钱", "gold"}, {"经验", "experience"}, {"生命值", "health"}, {"等级", "level"}, {"技能点", "skillPoints"},
    {"属性点", "attributePoints"}, {"熟练度点", "proficiencyPoints"}, {"力量", "strength"}, {"敏捷", "agility"},
    {"智力", "intelligence"}, {"魅力", "charisma"}, {"单手武器", "oneHanded"}, {"双手武器", "twoHanded"},
    {"长杆武器", "polearms"}, {"弓箭", "archery"}, {"弩", "crossbows"}, {"投掷", "throwing"}, {"火器", "firearms"},
}};
constexpr int kRowsPerColumn = 9;
constexpr int kRowPitch = 28;
constexpr int kColumnPitch = 192;
// The hero list takes the left of the window; the character's controls lie right of it.
constexpr int kValuesLeft = 232;
// The player's honour and right to rule, below the left column: two more rows.
constexpr std::array<ValueRow, 2> kPlayerVariableRows = {{{"荣誉", "honour"}, {"统治权", "rightToRule"}}};
constexpr int kButtonsTop = 16 + (kRowsPerColumn + 2) * kRowPitch + 4;

ControlDesign CaptionLabel(std::string name, int left, int top, int width, std::string caption) {
    return {ControlKind::Label, std::move(name), left, top, width, 20, std::move(caption), Kai()};
}

ControlDesign Edit(std::string name, int left, int top, int width, int tabOrder) {
    return {ControlKind::Edit, std::move(name), left, top, width, 21, "", FormFont(), kLime, tabOrder};
}

// A label's text sits level with the text of the edit beside it.
void AddValues(std::vector<ControlDesign>& c) {
    for (int k = 0; k < static_cast<int>(kValueRows.size()); ++k) {
        const int left = kValuesLeft + k / kRowsPerColumn * kColumnPitch;
        const int top = 16 + k % kRowsPerColumn * kRowPitch;
        const ValueRow& row = kValueRows[static_cast<std::size_t>(k)];
        c.push_back(CaptionLabel(std::string(row.role) + "Label", left, top + 2, 72, row.caption));
        c.push_back(Edit(std::string(row.role) + "Edit", left + 76, top, 97, k + 3));
    }
    const int relationTop = 16 + kRowsPerColumn * kRowPitch;
    c.push_back(CaptionLabel("relationLabel", kValuesLeft + kColumnPitch, relationTop + 2, 72, "关系"));
    c.push_back(Edit("relationEdit", kValuesLeft + kColumnPitch + 76, relationTop, 97, 21));
}

// The face code, 0x and 64 digits, on a row of its own under the buttons.
constexpr int kFaceTop = kButtonsTop + 44;
void AddFace(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("faceLabel", kValuesLeft, kFaceTop + 2, 72, "脸型代码"));
    c.push_back(Edit("faceEdit", kValuesLeft + 76, kFaceTop, 497, 30));
}

void AddPlayerVariables(std::vector<ControlDesign>& c) {
    for (int v = 0; v < static_cast<int>(kPlayerVariableRows.size()); ++v) {
        const int top = 16 + (kRowsPerColumn + v) * kRowPitch;
        const ValueRow& row = kPlayerVariableRows[static_cast<std::size_t>(v)];
        c.push_back(CaptionLabel(std::string(row.role) + "Label", kValuesLeft, top + 2, 72, row.caption));
        c.push_back(Edit(std::string(row.role) + "Edit", kValuesLeft + 76, top, 97, 28 + v));
    }
}

// Every hero of the save, with a search like the main window's troop search.
void AddHeroes(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("heroesLabel", 16, 18, 72, "人物"));
    c.push_back({ControlKind::ListBox, "heroList", 16, 44, 200, 250, "", Song(), kLime, 2});
    c.push_back(Edit("heroSearchEdit", 16, 304, 112, 0));
    c.push_back(Button("findHero", 132, 302, 84, 25, "人物查询", 1));
}

// The name of the hero chosen in the list, under its search.
void AddName(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("nameLabel", 16, 342, 40, "名字"));
    c.push_back(Edit("nameEdit", 60, 340, 156, 31));
    c.push_back(Button("renameHero", 132, 368, 84, 25, "改名", 32));
}

void AddSkills(std::vector<ControlDesign>& c) {
    const int left = kValuesLeft + 2 * kColumnPitch + 4;
    c.push_back(CaptionLabel("skillsLabel", left, 18, 72, "技能"));
    c.push_back({ControlKind::ListBox, "skillList", left, 44, 185, 180, "", Song(), kLime, 22});
    c.push_back(CaptionLabel("skillLevelLabel", left, 234, 72, "技能等级"));
    c.push_back(Edit("skillLevelEdit", left + 76, 232, 109, 23));
    c.push_back(Button("applySkill", left + 104, 260, 81, 25, "技能修改", 24));
}

FormDesign MakeDesign() {
    // Centred over Form1, and opaque: Form1 does not show through it.
    FormDesign form{"人物属性", 227, 185, 840, kFaceTop + 84, 28, 255, FormFont(), 13, 300, "", {}};
    AddValues(form.controls);
    AddFace(form.controls);
    AddSkills(form.controls);
    const int buttonsLeft = kValuesLeft + 2 * kColumnPitch + 12;
    form.controls.push_back(Button("confirm", buttonsLeft, kButtonsTop, 81, 33, "确定", 25));
    form.controls.push_back(Button("cancel", buttonsLeft + 96, kButtonsTop, 81, 33, "取消", 26));
    form.controls.push_back(Button("showEquipment", kValuesLeft, kButtonsTop, 81, 33, "装备", 27));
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

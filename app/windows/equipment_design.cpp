/*
 * Builds the equipment window's layout once: three lists side by side at one height, each under a
 * caption, with the item search and the slot button on a row below them and 确定 and 取消 at the
 * bottom right. EquipmentWindowDesign returns a function-local static, so every caller shares one
 * FormDesign built on the first call.
 */
#include "app/windows/equipment_design.h"

#include "app/form_parts.h"

#include <string>

namespace vantorel {

namespace {

// The lists start under the captions, which sit at 18 and are 20 high.
constexpr int kListsTop = 44;
constexpr int kListsHeight = 345;
// The lists end at 44 + 345 = 389, so the search row at 400 leaves a small gap below them.
constexpr int kSearchTop = 400;

ControlDesign CaptionLabel(std::string name, int left, int width, std::string caption) {
    return {ControlKind::Label, std::move(name), left, 18, width, 20, std::move(caption), Kai()};
}

ControlDesign List(std::string name, int left, int width, int tabOrder) {
    return {ControlKind::ListBox, std::move(name), left, kListsTop, width, kListsHeight, "", Song(), kLime, tabOrder};
}

// The hero's slots, then the item list with its search, then the modifier list; the
// hero's name stands over the slots.
FormDesign MakeDesign() {
    // Centred over the character window, and opaque.
    FormDesign form{"装备", 279, 149, 736, 520, 28, 255, FormFont(), 13, 300, "", {}};
    std::vector<ControlDesign>& c = form.controls;
    c.push_back(CaptionLabel("heroLabel", 16, 260, ""));
    c.push_back(List("slotList", 16, 260, 0));
    c.push_back(CaptionLabel("itemsLabel", 292, 225, "物品"));
    c.push_back(List("itemList", 292, 225, 1));
    c.push_back({ControlKind::Edit, "itemSearchEdit", 292, kSearchTop, 140, 21, "", FormFont(), kLime, 2});
    // Set 2 above the 21-high edit so that the 25-high button centres on it.
    c.push_back(Button("findItem", 440, kSearchTop - 2, 77, 25, "物品查询", 3));
    c.push_back(CaptionLabel("modifiersLabel", 533, 177, "修饰"));
    c.push_back(List("modifierList", 533, 177, 4));
    c.push_back(Button("applySlot", 533, kSearchTop - 2, 177, 25, "装备修改", 5));
    c.push_back(Button("confirm", 533, 440, 81, 33, "确定", 6));
    c.push_back(Button("cancel", 629, 440, 81, 33, "取消", 7));
    return form;
}

}  // namespace

const FormDesign& EquipmentWindowDesign() {
    static const FormDesign design = MakeDesign();
    return design;
}

}  // namespace vantorel

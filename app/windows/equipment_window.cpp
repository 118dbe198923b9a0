#include "app/windows/equipment_window.h"

#include "app/windows/equipment_design.h"
#include "app/form_setup.h"
#include "app/list_search.h"
#include "app/ui_texts.h"
#include "app/windows/window_messages.h"
#include "text/integer.h"

#include <array>

namespace vantorel {

namespace {

// The equipped slots' captions; the carried slots are shown by their number.
constexpr std::array<const char*, kEquippedSlotCount> kEquippedCaptions = {
    "武器1", "武器2", "武器3", "武器4", "头部", "身体", "脚部", "手部", "坐骑", "保留",
};

std::string SlotCaption(HeroSlot slot) {
    if (slot.Group == SlotGroup::Carried) return IntToStr(slot.K);
    return CodePageText(kEquippedCaptions[static_cast<std::size_t>(slot.K - 1)]);
}

}  // namespace

EquipmentWindow::EquipmentWindow(EditorState& state, const RowList& itemNames, const RowList& modifierNames)
    : state_(state), itemNames_(itemNames), modifierNames_(modifierNames) {
    controls_ = {&heroLabel, &slotList, &itemsLabel, &itemList, &itemSearchEdit, &findItem, &modifiersLabel, &modifierList, &applySlot, &confirm, &cancel};
    ApplyDesign(EquipmentWindowDesign(), controls_);
    for (ListBox* list : {&slotList, &itemList, &modifierList}) list->SetHorizontalExtent(EquipmentWindowDesign().listHorizontalExtent);
    slotList.OnClick = [this] { SlotListClick(); };
    findItem.OnClick = [this] { FindItemClick(); };
    applySlot.OnClick = [this] { ApplySlotClick(); };
    confirm.OnClick = [this] { ConfirmClick(); };
    cancel.OnClick = [this] { CancelClick(); };
    itemSearchEdit.OnChange = [this] { ItemSearchEditChange(); };
}

const FormDesign& EquipmentWindow::Design() const { return EquipmentWindowDesign(); }

HeroSlot EquipmentWindow::SlotOfRow(int r) { return HeroSlotOfRow(r); }

void EquipmentWindow::FormShow(std::int32_t troop, const std::string& name) {
    troop_ = troop;
    edits_.clear();
    itemSearchPos_ = 0;
    LoadedHeroItems(state_.Save, troop, *state_.Save.Layout.Hero(troop), [] {});
    heroLabel.SetCaption(name);
    itemList.Items().Assign(itemNames_.Rows());
    modifierList.Items().Assign(modifierNames_.Rows());
    RowList& slotRows = slotList.Items();
    slotRows.Clear();
    slotRows.Reserve(kHeroSlotCount);
    for (int r = 0; r < kHeroSlotCount; ++r) slotRows.SetRow(r, SlotRowText(r));
    slotList.SetItemIndex(0);
    SlotListClick();
}

// The chosen slot's item and modifier are chosen in their lists, so that 修改 after a
// change of only one of them keeps the other.
void EquipmentWindow::SlotListClick() {
    const int row = slotList.ItemIndex();
    if (row < 0) return;
    const SlotContent content = Shown(row);
    itemList.SetItemIndex(content.Item);
    modifierList.SetItemIndex(content.Modifier);
}

SlotContent EquipmentWindow::Shown(int row) const {
    const auto edit = edits_.find(row);
    return edit != edits_.end() ? edit->second : HeroSlotContent(state_.Save, troop_, SlotOfRow(row));
}

// The slot's caption, its item's row and its modifier's row.
std::string EquipmentWindow::SlotRowText(int row) const {
    const SlotContent content = Shown(row);
    const auto rowOf = [](const RowList& list, std::int32_t n) { return n < list.Count() ? list.Row(n) : IntToStr(n); };
    return SlotCaption(SlotOfRow(row)) + "  " + rowOf(itemNames_, content.Item) + "  " + rowOf(modifierNames_, content.Modifier);
}

// A slot's messages name it by its caption and the hero by the name shown.
MessageAbout EquipmentWindow::SlotAbout(int row) const { return {SlotCaption(SlotOfRow(row)), heroLabel.Caption()}; }

void EquipmentWindow::FindItemClick() { StepSearch(itemList, itemSearchEdit.Text(), itemSearchPos_); }

void EquipmentWindow::ItemSearchEditChange() { itemSearchPos_ = 0; }

// The selected item and modifier go into the selected slot, unless the slot rules refuse
// them; an item or modifier not selected stays as the slot has it.
void EquipmentWindow::ApplySlotClick() {
    const int row = slotList.ItemIndex();
    if (row < 0) return;
    SlotContent content = Shown(row);
    if (const int i = itemList.ItemIndex(); i >= 0) content.Item = i;
    if (const int m = modifierList.ItemIndex(); m >= 0) content.Modifier = m;
    Worded(SlotAbout(row), {state_, nullptr, &itemNames_}, CheckHeroSlot, state_.Save.HeroItemSlots.at(troop_), SlotOfRow(row),
           content.Item, content.Modifier, itemNames_, state_.ItemTypes);
    edits_[row] = content;
    slotList.Items().SetRow(row, SlotRowText(row));
}

void EquipmentWindow::ConfirmClick() {
    for (const auto& [row, content] : edits_)
        EditHeroSlot(state_.Save, troop_, SlotOfRow(row), content.Item, content.Modifier, itemNames_, state_.ItemTypes);
    Close();
}

void EquipmentWindow::CancelClick() { Close(); }

}  // namespace vantorel

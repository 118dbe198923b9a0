#pragma once
// The equipment window: the 106 item slots of one hero, the 10 the hero wears,
// wields and rides and the 96 carried, shown over the character window until it closes. It edits copies
// of the slots; 确定 stores them in the editor's state by the slot rules, 取消 and the
// close box leave the state as it was. The player's carried slots are the main window's.

#include "app/editor_state.h"
#include "app/windows/window_messages.h"
#include "save/hero_item_edits.h"
#include "save/hero_items.h"
#include "text/row_list.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantorel {

class EquipmentWindow : public ModalForm {
public:
    // state is the main window's, itemNames and modifierNames its item and modifier lists.
    EquipmentWindow(EditorState& state, const RowList& itemNames, const RowList& modifierNames);
    EquipmentWindow(const EquipmentWindow&) = delete;
    EquipmentWindow& operator=(const EquipmentWindow&) = delete;

    Label heroLabel{"heroLabel"}, itemsLabel{"itemsLabel"}, modifiersLabel{"modifiersLabel"};
    ListBox slotList{"slotList"}, itemList{"itemList"}, modifierList{"modifierList"};
    Edit itemSearchEdit{"itemSearchEdit"};
    Button findItem{"findItem"}, applySlot{"applySlot"}, confirm{"confirm"}, cancel{"cancel"};

    // Shows troop's slots as the editor holds them, under the hero's name.
    void FormShow(std::int32_t troop, const std::string& name);
    void SlotListClick();
    void FindItemClick();
    void ApplySlotClick();
    void ConfirmClick();
    void CancelClick();
    void ItemSearchEditChange();

    // The slot of row r of slotList: the equipped slots, then the carried ones.
    static HeroSlot SlotOfRow(int r);
    std::int32_t ShownHero() const { return troop_; }

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    SlotContent Shown(int row) const;
    std::string SlotRowText(int row) const;
    MessageAbout SlotAbout(int row) const;

    EditorState& state_;
    const RowList& itemNames_;
    const RowList& modifierNames_;
    std::vector<Control*> controls_;
    std::map<int, SlotContent> edits_;  // by row, every slot given an item since the window opened
    std::int32_t troop_ = 0;
    std::int32_t itemSearchPos_ = 0;
};

}  // namespace vantorel

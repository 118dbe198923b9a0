#pragma once
// The item slots of the heroes as the editor holds them: a hero's slots are read the
// first time they are asked for and kept in SaveData by troop. The player's carried slots
// are the inventory block's (SaveData::PlayerInventory), the ones the main window's slot
// list shows and edits; only the player's equipped slots are kept with the heroes'.

#include "save/hero_items.h"
#include "save/save_data.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <cstdint>
#include <span>

namespace vantorel {

struct SlotContent {
    std::int32_t Item = 0;
    std::int32_t Modifier = 0;
    std::int32_t Amount = 0;  // the state as read

    bool operator==(const SlotContent&) const = default;
};

// Reads troop's slots where at puts them, unless they were read already.
HeroItems& LoadedHeroItems(SaveData& data, std::int32_t troop, const HeroTroop& at, const Pump& pump);
// The slot's item and modifier as they stand; troop's slots were loaded.
SlotContent HeroSlotContent(const SaveData& data, std::int32_t troop, HeroSlot slot);
// Checks and sets the slot as SetHeroSlot does; troop's slots were loaded.
void EditHeroSlot(SaveData& data, std::int32_t troop, HeroSlot slot, std::int32_t item, std::int32_t modifier,
                  const RowList& itemNames, std::span<const std::uint8_t> itemTypes);

}  // namespace vantorel

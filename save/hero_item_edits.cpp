/*
 * Routes slot reads and edits to a hero's slot records or, for the player's carried slots, to the
 * inventory block's text tables. LoadedHeroItems must have run for a troop first, because the
 * other two find its slots with at(), which throws std::out_of_range for a troop not loaded.
 */
#include "save/hero_item_edits.h"

#include "text/integer.h"

namespace vantorel {

namespace {

constexpr std::int32_t kPlayerTroop = 0;

// Only troop 0's carried slots go to the inventory; its equipped slots and every slot of another
// troop stay in HeroItems.
bool InInventory(std::int32_t troop, HeroSlot slot) { return troop == kPlayerTroop && slot.Group == SlotGroup::Carried; }

}  // namespace

HeroItems& LoadedHeroItems(SaveData& data, std::int32_t troop, const HeroTroop& at, const Pump& pump) {
    const auto [entry, added] = data.HeroItemSlots.try_emplace(troop);
    // try_emplace adds an empty entry only for a new troop; a failed load erases it, so a later
    // call reads again instead of returning the empty entry as loaded.
    if (added) {
        try {
            LoadHeroItems(data.Stream, troop, at, entry->second, pump);
        } catch (...) {
            data.HeroItemSlots.erase(entry);
            throw;
        }
    }
    return entry->second;
}

SlotContent HeroSlotContent(const SaveData& data, std::int32_t troop, HeroSlot slot) {
    const HeroItems& items = data.HeroItemSlots.at(troop);
    if (!InInventory(troop, slot)) return {HeroSlotItem(items, slot), HeroSlotModifier(items, slot), HeroSlotAmount(items, slot)};
    const Inventory& inventory = data.PlayerInventory;
    return {StrToInt(inventory.SlotItem[slot.K]), StrToInt(inventory.SlotModifier[slot.K]), SlotAmount(inventory, slot.K)};
}

void EditHeroSlot(SaveData& data, std::int32_t troop, HeroSlot slot, std::int32_t item, std::int32_t modifier,
                  const RowList& itemNames, std::span<const std::uint8_t> itemTypes) {
    HeroItems& items = data.HeroItemSlots.at(troop);
    if (!InInventory(troop, slot)) return SetHeroSlot(items, slot, item, modifier, itemNames, itemTypes);
    // Checking first means a refusal leaves the inventory tables unchanged.
    CheckHeroSlot(items, slot, item, modifier, itemNames, itemTypes);
    data.PlayerInventory.SlotItem[slot.K] = IntToStr(item);
    data.PlayerInventory.SlotModifier[slot.K] = IntToStr(modifier);
}

}  // namespace vantorel

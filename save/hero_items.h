#pragma once
// The 106 item slots of a hero's record: the 96 carried slots, then the 10 equipped ones
// (four weapon slots, head, body, feet, hands, horse, and a tenth slot that is kept as the
// save has it), each a slot record (save/item_slot.h). A slot keeps its 8 bytes until an
// edit gives it another item or modifier, by the rules of EncodeSlotRecord; an equipped
// slot takes only an item whose type fits it.

#include "save/inventory.h"
#include "save/region.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

inline constexpr int kEquippedSlotCount = 10;
inline constexpr int kHeroSlotCount = kSlotCount + kEquippedSlotCount;

enum class SlotGroup { Equipped, Carried };

// Equipped slot K from 1 to 10, or carried slot K from 1 to 96.
struct HeroSlot {
    SlotGroup Group;
    int K;
};

// A hero's slots as the rows of one list: equipped slots 1 to 10 are rows 0 to 9, then
// carried slots 1 to 96 rows 10 to 105.
int HeroSlotRow(HeroSlot slot);
HeroSlot HeroSlotOfRow(int row);

enum class SlotKind { Weapon, Head, Body, Feet, Hands, Horse, Kept, Carried };

// Equipped slots 1 to 4 are weapon slots, then head, body, feet, hands, horse, and the
// kept tenth slot.
SlotKind KindOf(HeroSlot slot);
// "weapon", "head", "body", "feet", "hands", "horse", "kept", "carried".
std::string_view SlotKindName(SlotKind kind);
// "equipped slot 5 (head)", "carried slot 12".
std::string SlotName(HeroSlot slot);

// An item's type is the low byte of its flags in the module's item file: 1 horse; 2 to
// 10 and 16 to 18 weapons, ammunition and shields; 12 to 15 head, body, foot and hand
// armour. "a horse", "a shield", ..., "an item of unknown type" beyond the game's 20.
std::string_view ItemTypeName(int type);
// Whether an item of this type may go into the slot: a carried slot takes every item,
// the kept slot no other than item 0, the empty slot, which fits every slot.
bool ItemFits(HeroSlot slot, std::int32_t item, int type);

struct HeroItems {
    std::int32_t Troop = 0;
    std::int32_t SlotsPos = 0;  // carried slot 1; equipped slot 1 follows carried slot 96
    // The records in the file's order, carried then equipped: as read, and as the last
    // EncodeHeroItems made them.
    std::array<std::uint8_t, kHeroSlotCount * kSlotRecordSize> ReadRecords{};
    std::array<std::uint8_t, kHeroSlotCount * kSlotRecordSize> Records{};
    // Per slot in the same order: the item and modifier as read or as set.
    std::array<std::int32_t, kHeroSlotCount> Item{};
    std::array<std::int32_t, kHeroSlotCount> Modifier{};
};

// Reads troop's 106 slots where its record keeps them (at.InventoryPos).
void LoadHeroItems(SaveStream& stream, std::int32_t troop, const HeroTroop& at, HeroItems& items, const Pump& pump);

std::int32_t HeroSlotItem(const HeroItems& items, HeroSlot slot);
std::int32_t HeroSlotModifier(const HeroItems& items, HeroSlot slot);
// The slot's state as read: bytes 4 to 6 as one integer.
std::int32_t HeroSlotAmount(const HeroItems& items, HeroSlot slot);

// Throws an EditorError that says why the slot cannot take the item and modifier: a slot
// that does not exist, the kept slot, an item beyond the item list (itemTypes, row n the
// type of item n), a modifier beyond a byte, or an item whose type does not fit, named
// by its row of itemNames, its type and the slot. An item that the slot held as read is
// taken whatever its type.
void CheckHeroSlot(const HeroItems& items, HeroSlot slot, std::int32_t item, std::int32_t modifier,
                   const RowList& itemNames, std::span<const std::uint8_t> itemTypes);
// Checks, then gives the slot the item and modifier; a refusal changes nothing.
void SetHeroSlot(HeroItems& items, HeroSlot slot, std::int32_t item, std::int32_t modifier, const RowList& itemNames,
                 std::span<const std::uint8_t> itemTypes);

// Makes the records from those as read and the items and modifiers.
void EncodeHeroItems(HeroItems& items);
// Every slot whose record EncodeHeroItems changed, where it lies, named after the troop
// and the slot.
std::vector<EditedRegion> HeroItemRegions(const HeroItems& items);

}  // namespace vantorel

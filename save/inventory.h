#pragma once
// The inventory block: the player's 96 carried slot records (save/item_slot.h), 856
// bytes before the anchor.

#include "save/item_slot.h"
#include "save/save_stream.h"
#include "save/text_table.h"
#include "text/pump.h"

#include <array>
#include <cstdint>

namespace vantorel {

inline constexpr int kSlotCount = 96;
inline constexpr std::int32_t kInventoryDistance = 856;

struct Inventory {
    std::array<std::uint8_t, kSlotCount * kSlotRecordSize> InventoryBuffer{};
    TextTable<kSlotCount> SlotItem;
    TextTable<kSlotCount> SlotModifier;
};

// Reads the block as it stands and fills the tables.
void LoadInventory(SaveStream& stream, std::int32_t anchorPos, Inventory& inventory, const Pump& pump);
// Turns the tables back into record bytes: the modifier of every slot, and the item of a
// slot whose item changed, whose state then starts afresh. A slot that keeps its item
// keeps bytes 0 to 6 as read. Throws the conversion error for a bad text.
void EncodeInventory(Inventory& inventory);
// Slot k's state as read: bytes 4 to 6 as one integer.
std::int32_t SlotAmount(const Inventory& inventory, int k);

inline std::int32_t InventoryPos(std::int32_t anchorPos) { return anchorPos - kInventoryDistance; }

}  // namespace vantorel

/*
 * Reads the player's carried slots into record bytes and into text tables indexed by slot K from
 * 1, and writes the tables back into those bytes in place.
 */
#include "save/inventory.h"

#include "save/region.h"
#include "text/integer.h"

namespace vantorel {

namespace {

std::uint8_t* SlotRecord(Inventory& inventory, int k) {
    return inventory.InventoryBuffer.data() + (k - 1) * kSlotRecordSize;
}

}  // namespace

std::int32_t SlotAmount(const Inventory& inventory, int k) {
    return SlotRecordAmount(inventory.InventoryBuffer.data() + (k - 1) * kSlotRecordSize);
}

void LoadInventory(SaveStream& stream, std::int32_t anchorPos, Inventory& inventory, const Pump& pump) {
    ReadRegion(stream, InventoryPos(anchorPos), inventory.InventoryBuffer, pump);
    for (int k = 1; k <= kSlotCount; ++k) {
        inventory.SlotItem[k] = IntToStr(SlotRecordItem(SlotRecord(inventory, k)));
        pump();
    }
    for (int k = 1; k <= kSlotCount; ++k) inventory.SlotModifier[k] = IntToStr(SlotRecordModifier(SlotRecord(inventory, k)));
}

void EncodeInventory(Inventory& inventory) {
    for (int k = 1; k <= kSlotCount; ++k) {
        const std::int32_t modifier = StrToInt(inventory.SlotModifier[k]);
        // Both texts are converted before the record is touched, so a bad text leaves this slot's
        // bytes as they were, though earlier slots are already encoded. The buffer is overwritten,
        // so SlotAmount afterwards sees the encoded bytes.
        EncodeSlotRecord(SlotRecord(inventory, k), StrToInt(inventory.SlotItem[k]), modifier);
    }
}

}  // namespace vantorel

#include "save/inventory.h"

#include "save/region.h"
#include "save/word.h"
#include "text/integer.h"

namespace vantorel {

namespace {

std::uint8_t* SlotRecord(Inventory& inventory, int k) {
    return inventory.InventoryBuffer.data() + (k - 1) * kSlotRecordSize;
}

// The item id of a record: FF FF is the empty slot, id 0; a lone FF in byte 1 counts as 00.
std::int32_t ItemIdOf(const std::uint8_t* b) {
    if (b[1] == 0xFF) return b[0] == 0xFF ? 0 : b[0];
    return GetWord(b);
}

}  // namespace

std::int32_t SlotAmount(const Inventory& inventory, int k) {
    const std::uint8_t* b = inventory.InventoryBuffer.data() + (k - 1) * kSlotRecordSize;
    return b[4] | b[5] << 8 | b[6] << 16;
}

void LoadInventory(SaveStream& stream, std::int32_t anchorPos, Inventory& inventory, const Pump& pump) {
    ReadRegion(stream, InventoryPos(anchorPos), inventory.InventoryBuffer, pump);
    for (int k = 1; k <= kSlotCount; ++k) {
        inventory.SlotItem[k] = IntToStr(ItemIdOf(SlotRecord(inventory, k)));
        pump();
    }
    for (int k = 1; k <= kSlotCount; ++k) inventory.SlotModifier[k] = IntToStr(SlotRecord(inventory, k)[7]);
}

void EncodeInventory(Inventory& inventory) {
    for (int k = 1; k <= kSlotCount; ++k) {
        std::uint8_t* b = SlotRecord(inventory, k);
        b[7] = static_cast<std::uint8_t>(StrToInt(inventory.SlotModifier[k]));
        const std::int32_t item = StrToInt(inventory.SlotItem[k]);
        if (item == ItemIdOf(b)) continue;  // the slot keeps its item's state as read
        // Another item is a whole new one: no food eaten, no hit points lost.
        PutWord(b, item);
        for (int i = 2; i <= 6; ++i) b[i] = 0;
        if (b[0] == 0 && b[1] == 0) b[0] = b[1] = b[2] = b[3] = 0xFF;
    }
}

}  // namespace vantorel

#include "save/inventory.h"

#include "save/region.h"
#include "save/word.h"
#include "text/integer.h"

namespace vantorel {

namespace {

std::uint8_t* SlotRecord(Inventory& inventory, int k) {
    return inventory.InventoryBuffer.data() + (k - 1) * kSlotRecordSize;
}

}  // namespace

void LoadInventory(SaveStream& stream, std::int32_t anchorPos, Inventory& inventory, const Pump& pump) {
    ReadRegion(stream, InventoryPos(anchorPos), inventory.InventoryBuffer, pump);
    for (int k = 1; k <= kSlotCount; ++k) {
        std::uint8_t* b = SlotRecord(inventory, k);
        for (int i = 2; i <= 6; ++i) b[i] = 0;
        if (b[1] == 0xFF && b[0] == 0xFF) b[0] = b[1] = 0;
        if (b[1] == 0xFF) b[1] = 0;
        inventory.SlotItem[k] = IntToStr(GetWord(b));
        pump();
    }
    for (int k = 1; k <= kSlotCount; ++k) inventory.SlotModifier[k] = IntToStr(SlotRecord(inventory, k)[7]);
}

void EncodeInventory(Inventory& inventory) {
    for (int k = 1; k <= kSlotCount; ++k) {
        std::uint8_t* b = SlotRecord(inventory, k);
        b[7] = static_cast<std::uint8_t>(StrToInt(inventory.SlotModifier[k]));
        PutWord(b, StrToInt(inventory.SlotItem[k]));
        if (b[0] == 0 && b[1] == 0) b[0] = b[1] = b[2] = b[3] = 0xFF;
    }
}

}  // namespace vantorel

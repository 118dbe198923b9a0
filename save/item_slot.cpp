/*
 * Decodes and writes the item, state and modifier fields of one 8-byte slot record.
 */
#include "save/item_slot.h"

#include "save/word.h"

namespace vantorel {

std::int32_t SlotRecordItem(const std::uint8_t* record) {
    // FF FF gives 0; 05 FF, for example, gives 5.
    if (record[1] == 0xFF) return record[0] == 0xFF ? 0 : record[0];
    return GetWord(record);
}

std::int32_t SlotRecordModifier(const std::uint8_t* record) { return record[7]; }

std::int32_t SlotRecordAmount(const std::uint8_t* record) { return record[4] | record[5] << 8 | record[6] << 16; }

void EncodeSlotRecord(std::uint8_t* record, std::int32_t item, std::int32_t modifier) {
    // The modifier is written whatever the item; only a new item resets bytes 0 to 6.
    record[7] = static_cast<std::uint8_t>(modifier);
    if (item == SlotRecordItem(record)) return;
    PutWord(record, item);
    for (int i = 2; i <= 6; ++i) record[i] = 0;
    // When the new item's bytes come out as zero, the record becomes the empty slot.
    if (record[0] == 0 && record[1] == 0) record[0] = record[1] = record[2] = record[3] = 0xFF;
}

}  // namespace vantorel

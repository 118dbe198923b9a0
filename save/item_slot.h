#pragma once
// One item slot record of 8 bytes, as the carried and the equipped slots of a hero hold
// it. Bytes 0 and 1 hold the item id (FF FF for an empty slot), bytes 4 to 6 the item's
// state (food portions left, hit points of a horse or shield), byte 7 the modifier.

#include <cstdint>

namespace vantorel {

inline constexpr int kSlotRecordSize = 8;

// The item id of a record: FF FF is the empty slot, id 0; a lone FF in byte 1 counts as 00.
std::int32_t SlotRecordItem(const std::uint8_t* record);
std::int32_t SlotRecordModifier(const std::uint8_t* record);
// The state: bytes 4 to 6 as one integer.
std::int32_t SlotRecordAmount(const std::uint8_t* record);
// Gives the record this modifier, and this item when it holds another: another item is a
// whole new one, its state starts afresh (bytes 2 to 6 zero), and item 0 is the empty
// slot FF FF FF FF. A record that keeps its item keeps bytes 0 to 6.
void EncodeSlotRecord(std::uint8_t* record, std::int32_t item, std::int32_t modifier);

}  // namespace vantorel

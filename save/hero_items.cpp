/*
 * Maps a hero's 106 slots between three orders: the file's carried-then-equipped index, the list's
 * equipped-then-carried row, and group plus 1-based K. It also checks what item and modifier a
 * slot may take and turns edits into record bytes. LoadHeroItems fills ReadRecords, Records and
 * the Item and Modifier arrays; SetHeroSlot changes only the arrays. EncodeHeroItems rebuilds
 * Records from ReadRecords and the arrays, and HeroItemRegions then reports each 8-byte record
 * that differs from the one read.
 */
#include "save/hero_items.h"

#include "text/cptext.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>

namespace vantorel {

namespace {

constexpr int kHorse = 1, kHeadArmour = 12, kBodyArmour = 13, kFootArmour = 14, kHandArmour = 15;
constexpr int kHighestModifier = 255;

// Indexed by equipped K - 1: K 1 to 4 are weapon slots and K 10 is the kept slot.
constexpr std::array<SlotKind, kEquippedSlotCount> kEquippedKinds{
    SlotKind::Weapon, SlotKind::Weapon, SlotKind::Weapon, SlotKind::Weapon, SlotKind::Head,
    SlotKind::Body,   SlotKind::Feet,   SlotKind::Hands,  SlotKind::Horse,  SlotKind::Kept};

// Type 11 (goods) falls between the two ranges and is no weapon.
bool IsWeapon(int type) { return (type >= 2 && type <= 10) || (type >= 16 && type <= 18); }

bool TypeFits(SlotKind kind, int type) {
    switch (kind) {
    case SlotKind::Weapon: return IsWeapon(type);
    case SlotKind::Head: return type == kHeadArmour;
    case SlotKind::Body: return type == kBodyArmour;
    case SlotKind::Feet: return type == kFootArmour;
    case SlotKind::Hands: return type == kHandArmour;
    case SlotKind::Horse: return type == kHorse;
    // The kept slot fits no type; ItemFits still lets item 0 through.
    case SlotKind::Kept: return false;
    case SlotKind::Carried: return true;
    }
    return false;
}

// What a slot of the kind takes, for a refusal.
std::string_view TakenBy(SlotKind kind) {
    switch (kind) {
    case SlotKind::Weapon: return "weapons, ammunition and shields (types 2 to 10 and 16 to 18)";
    case SlotKind::Head: return "head armour (type 12)";
    case SlotKind::Body: return "body armour (type 13)";
    case SlotKind::Feet: return "foot armour (type 14)";
    case SlotKind::Hands: return "hand armour (type 15)";
    case SlotKind::Horse: return "horses (type 1)";
    case SlotKind::Kept: return "no item";
    case SlotKind::Carried: return "every item";
    }
    return "";
}

int SlotCountOf(SlotGroup group) { return group == SlotGroup::Equipped ? kEquippedSlotCount : kSlotCount; }

bool Exists(HeroSlot slot) { return slot.K >= 1 && slot.K <= SlotCountOf(slot.Group); }

// The slot's place in the file's order: the 96 carried slots, then the 10 equipped ones.
std::size_t IndexOf(HeroSlot slot) {
    // Example: carried slot 5 is index 4; equipped slot 3 is 3 - 1 + 96 = 98.
    return static_cast<std::size_t>(slot.K - 1 + (slot.Group == SlotGroup::Equipped ? kSlotCount : 0));
}

HeroSlot SlotAt(std::size_t index) {
    const int i = static_cast<int>(index);
    // Inverse of IndexOf: index 98 is at least 96, so it is equipped slot 98 - 96 + 1 = 3.
    return i < kSlotCount ? HeroSlot{SlotGroup::Carried, i + 1} : HeroSlot{SlotGroup::Equipped, i - kSlotCount + 1};
}

std::size_t RecordPos(std::size_t index) { return index * kSlotRecordSize; }

std::string TroopText(const HeroItems& items) { return "troop " + IntToStr(items.Troop); }

std::string ItemText(const RowList& itemNames, std::int32_t item) {
    // An item beyond the name list is shown with an empty name rather than read out of range.
    const std::string_view row = item < itemNames.Count() ? std::string_view(itemNames.Row(item)) : std::string_view();
    return "Item " + IntToStr(item) + " \"" + std::string(Trim(row)) + "\"";
}

void RequireSlot(const HeroItems& items, HeroSlot slot) {
    if (!Exists(slot))
        throw EditorError("There is no " + std::string(slot.Group == SlotGroup::Equipped ? "equipped" : "carried") +
                          " slot " + IntToStr(slot.K) + ": a hero has " + IntToStr(SlotCountOf(slot.Group)) + ".");
    // Existence is checked first because KindOf looks up equipped K with at(), which throws for K
    // outside 1 to 10.
    if (KindOf(slot) == SlotKind::Kept)
        throw EditorError("Troop " + IntToStr(items.Troop) + "'s " + SlotName(slot) + " stays as the save has it: it takes no edit.",
                          Refused(Rule::SlotKept, items.Troop));
}

}  // namespace

// Equipped slot 3 is row 2; carried slot 5 is row 10 + 4 = 14.
int HeroSlotRow(HeroSlot slot) { return slot.Group == SlotGroup::Equipped ? slot.K - 1 : kEquippedSlotCount + slot.K - 1; }

HeroSlot HeroSlotOfRow(int row) {
    // Row 14 is not below 10, so it is carried slot 14 - 10 + 1 = 5.
    if (row < kEquippedSlotCount) return {SlotGroup::Equipped, row + 1};
    return {SlotGroup::Carried, row - kEquippedSlotCount + 1};
}

SlotKind KindOf(HeroSlot slot) {
    return slot.Group == SlotGroup::Carried ? SlotKind::Carried : kEquippedKinds.at(static_cast<std::size_t>(slot.K - 1));
}

std::string_view SlotKindName(SlotKind kind) {
    static constexpr std::string_view names[] = {"weapon", "head", "body", "feet", "hands", "horse", "kept", "carried"};
    return names[static_cast<int>(kind)];
}

std::string SlotName(HeroSlot slot) {
    if (slot.Group == SlotGroup::Carried) return "carried slot " + IntToStr(slot.K);
    return "equipped slot " + IntToStr(slot.K) + " (" + std::string(SlotKindName(KindOf(slot))) + ")";
}

std::string_view ItemTypeName(int type) {
    static constexpr std::string_view names[] = {
        "an item without a type", "a horse", "a one-handed weapon", "a two-handed weapon", "a polearm", "arrows",
        "bolts", "a shield", "a bow", "a crossbow", "a throwing weapon", "goods", "head armour", "body armour",
        "foot armour", "hand armour", "a pistol", "a musket", "bullets", "an animal", "a book"};
    // Indices 0 to 20 have names; any other type, a negative one too, gets the unknown text.
    if (type < 0 || type >= static_cast<int>(std::size(names))) return "an item of unknown type";
    return names[type];
}

// Item 0 empties a slot and fits whatever type is passed.
bool ItemFits(HeroSlot slot, std::int32_t item, int type) { return item == 0 || TypeFits(KindOf(slot), type); }

void LoadHeroItems(SaveStream& stream, std::int32_t troop, const HeroTroop& at, HeroItems& items, const Pump& pump) {
    // Builds into a local and assigns at the end, so a read that throws leaves items as it was.
    HeroItems read;
    read.Troop = troop;
    read.SlotsPos = at.InventoryPos;
    ReadRegion(stream, read.SlotsPos, read.ReadRecords, pump);
    // Records starts equal to the bytes read, so HeroItemRegions reports nothing until an encode
    // changes a record.
    read.Records = read.ReadRecords;
    for (std::size_t i = 0; i < kHeroSlotCount; ++i) {
        read.Item[i] = SlotRecordItem(read.ReadRecords.data() + RecordPos(i));
        read.Modifier[i] = SlotRecordModifier(read.ReadRecords.data() + RecordPos(i));
    }
    items = read;
}

std::int32_t HeroSlotItem(const HeroItems& items, HeroSlot slot) { return items.Item.at(IndexOf(slot)); }

std::int32_t HeroSlotModifier(const HeroItems& items, HeroSlot slot) { return items.Modifier.at(IndexOf(slot)); }

std::int32_t HeroSlotAmount(const HeroItems& items, HeroSlot slot) {
    // Read from ReadRecords, so it stays the state as read after an edit or an encode.
    return SlotRecordAmount(items.ReadRecords.data() + RecordPos(IndexOf(slot)));
}

void CheckHeroSlot(const HeroItems& items, HeroSlot slot, std::int32_t item, std::int32_t modifier,
                   const RowList& itemNames, std::span<const std::uint8_t> itemTypes) {
    RequireSlot(items, slot);
    // The item range is that of itemTypes; itemNames only names the item in the message.
    if (item < 0 || static_cast<std::size_t>(item) >= itemTypes.size())
        throw EditorError("There is no item " + IntToStr(item) + ": the items are 0 to " +
                          IntToStr(static_cast<std::int64_t>(itemTypes.size()) - 1) + ".",
                          NotInList(IntToStr(item), 0, static_cast<std::int64_t>(itemTypes.size()) - 1));
    if (modifier < 0 || modifier > kHighestModifier)
        throw EditorError("There is no modifier " + IntToStr(modifier) + ": a slot holds modifiers 0 to " +
                          IntToStr(kHighestModifier) + ".", NotInList(IntToStr(modifier), 0, kHighestModifier));
    const std::size_t index = IndexOf(slot);
    const int type = itemTypes[static_cast<std::size_t>(item)];
    // The held item is taken from the read bytes, not from Item, so a hero may keep an item that
    // does not fit its slot and still change its modifier.
    if (item == SlotRecordItem(items.ReadRecords.data() + RecordPos(index)) || ItemFits(slot, item, type)) return;
    throw EditorError(ItemText(itemNames, item) + " is " + std::string(ItemTypeName(type)) + " (type " + IntToStr(type) +
                      ") and does not fit " + SlotName(slot) + " of " + TroopText(items) + ", which takes " +
                      std::string(TakenBy(KindOf(slot))) + ".",
                      {.Kind = ProblemKind::Refused, .Refusal = Rule::ItemDoesNotFit, .Troop = items.Troop, .Item = item, .ItemType = type});
}

void SetHeroSlot(HeroItems& items, HeroSlot slot, std::int32_t item, std::int32_t modifier, const RowList& itemNames,
                 std::span<const std::uint8_t> itemTypes) {
    CheckHeroSlot(items, slot, item, modifier, itemNames, itemTypes);
    // Only Item and Modifier change; Records stays as it was until EncodeHeroItems runs.
    items.Item[IndexOf(slot)] = item;
    items.Modifier[IndexOf(slot)] = modifier;
}

void EncodeHeroItems(HeroItems& items) {
    // Starting from the read bytes each time makes a second encode give the same records as the
    // first, and lets EncodeSlotRecord keep bytes 0 to 6 of a slot whose item is unchanged.
    items.Records = items.ReadRecords;
    for (std::size_t i = 0; i < kHeroSlotCount; ++i)
        EncodeSlotRecord(items.Records.data() + RecordPos(i), items.Item[i], items.Modifier[i]);
}

std::vector<EditedRegion> HeroItemRegions(const HeroItems& items) {
    std::vector<EditedRegion> regions;
    for (std::size_t i = 0; i < kHeroSlotCount; ++i) {
        const auto record = std::span(items.Records).subspan(RecordPos(i), kSlotRecordSize);
        // A slot whose record matches the one read is skipped; the others lie at SlotsPos plus the
        // record's offset, e.g. index 98 at SlotsPos + 784, named like "troop 5's equipped slot 3
        // (weapon)".
        if (std::ranges::equal(record, std::span(items.ReadRecords).subspan(RecordPos(i), kSlotRecordSize))) continue;
        regions.push_back({TroopText(items) + "'s " + SlotName(SlotAt(i)),
                           items.SlotsPos + static_cast<std::int32_t>(RecordPos(i)), record});
    }
    return regions;
}

}  // namespace vantorel

#include "save/save_diff.h"

#include "save/character.h"
#include "save/face_code.h"
#include "save/fiefs.h"
#include "save/factions.h"
#include "save/hero_items.h"
#include "save/item_slot.h"
#include "save/region_kinds.h"
#include "save/save_format.h"
#include "save/word.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace vantorel {

const DiffNumbers kTroopNumbers{}, kItemNumbers{}, kModifierNumbers{}, kFactionNumbers{}, kSkillNumbers{}, kPartyNumbers{"party"},
    kVariableNumbers{};

namespace {

using Range = DiffRecorder::Range;

// A field of a walked file: it lies inside the file.
template <typename T>
T ValueAt(std::string_view bytes, std::int32_t pos) {
    return ImageValue<T>(bytes, pos).value();
}

const std::uint8_t* BytesAt(std::string_view bytes, std::int32_t pos) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data()) + pos;
}

// ---- character: every hero's --set fields, skills, face, and the player's renown ----

constexpr std::string_view kCharacter = "character";

DiffValue CharacterValue(std::string_view bytes, const CharacterField& field, std::int32_t pos) {
    switch (field.Kind) {
    case FieldKind::Int32: return DiffValue::Number(ValueAt<std::int32_t>(bytes, pos));
    case FieldKind::UInt32: return DiffValue::Number(ValueAt<std::uint32_t>(bytes, pos));
    case FieldKind::Float: return DiffValue::RealNumber(ValueAt<float>(bytes, pos));
    case FieldKind::Int64: return DiffValue::Number(ValueAt<std::int64_t>(bytes, pos));
    case FieldKind::FaceCode: break;
    }
    return {};
}

bool HasField(const HeroTroop& hero, int field) {
    return field != kRelationField || (hero.Troop != 0 && hero.HasSlot(kRelationSlot));
}

// Skill s is four bits of word s / 8: the byte that holds them.
std::int32_t SkillBytePos(const HeroTroop& hero, int skill) { return hero.SkillsPos + 4 * (skill / 8) + (skill % 8) / 2; }

int SkillLevel(std::string_view bytes, const HeroTroop& hero, int skill) {
    const auto word = ValueAt<std::uint32_t>(bytes, hero.SkillsPos + 4 * (skill / 8));
    return static_cast<int>(word >> (4 * (skill % 8)) & 0xF);
}

DiffValue FaceValue(std::string_view bytes, const HeroTroop& hero) {
    const std::span<const std::uint8_t, kFaceBytes> keys(BytesAt(bytes, hero.FaceKeysPos), kFaceBytes);
    return DiffValue::Words(FaceCodeText(FaceWordsOf(keys)));
}

void CompareHero(const DiffSide& a, const HeroTroop& was, const DiffSide& b, const HeroTroop& is, DiffRecorder& out) {
    const DiffKey subject = DiffKey::Of(&kTroopNumbers, was.Troop);
    for (int i = 0; i < kHeroFields; ++i) {
        if (i == kFaceField || !HasField(was, i) || !HasField(is, i)) continue;  // the face below, with its copy
        const CharacterField& field = CharacterFields()[static_cast<std::size_t>(i)];
        const std::int32_t size = field.Kind == FieldKind::Int64 ? 8 : 4;
        const std::int32_t posA = was.*field.Base + field.Step, posB = is.*field.Base + field.Step;
        if (out.Same({posA, size}, {posB, size})) continue;
        out.Field(kCharacter, subject, DiffKey::Of(std::string(field.Name)), {posA, size}, {posB, size},
                  CharacterValue(a.Bytes, field, posA), CharacterValue(b.Bytes, field, posB));
    }
    const bool sameSkills = out.Same({was.SkillsPos, 4 * kSkillWords}, {is.SkillsPos, 4 * kSkillWords});
    for (int skill = 0; skill < kSkillCount && !sameSkills; ++skill)
        out.Field(kCharacter, subject, DiffKey::Of(&kSkillNumbers, skill), {SkillBytePos(was, skill), 1},
                  {SkillBytePos(is, skill), 1}, DiffValue::Number(SkillLevel(a.Bytes, was, skill)),
                  DiffValue::Number(SkillLevel(b.Bytes, is, skill)));
    const bool sameFace = out.Same({was.FaceKeysPos, kFaceBytes}, {is.FaceKeysPos, kFaceBytes});
    if (was.Troop != 0) {
        if (!sameFace)
            out.Field(kCharacter, subject, DiffKey::Of("face"), {was.FaceKeysPos, kFaceBytes}, {is.FaceKeysPos, kFaceBytes},
                  FaceValue(a.Bytes, was), FaceValue(b.Bytes, is));
        return;
    }
    // The player's face is copied near the end of the file.
    const auto copyOf = [](const DiffSide& side) {
        return Range{static_cast<std::int32_t>(side.Bytes.size()) - kFaceKeysCopyFromEnd, kFaceKeysCopySize};
    };
    if (!sameFace)
        out.Field(kCharacter, subject, DiffKey::Of("face"), {was.FaceKeysPos, kFaceBytes}, {is.FaceKeysPos, kFaceBytes},
                  FaceValue(a.Bytes, was), FaceValue(b.Bytes, is), {{copyOf(a), copyOf(b)}});
    if (!was.HasSlot(kRenownSlot) || !is.HasSlot(kRenownSlot)) return;
    if (out.Same({was.SlotPos(kRenownSlot), 8}, {is.SlotPos(kRenownSlot), 8})) return;
    out.Field(kCharacter, subject, DiffKey::Of("renown"), {was.SlotPos(kRenownSlot), 8}, {is.SlotPos(kRenownSlot), 8},
              DiffValue::Number(ValueAt<std::int64_t>(a.Bytes, was.SlotPos(kRenownSlot))),
              DiffValue::Number(ValueAt<std::int64_t>(b.Bytes, is.SlotPos(kRenownSlot))));
}

// The heroes of both saves, paired by troop.
void CompareCharacters(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    for (const HeroTroop& was : a.Layout.Heroes)
        if (const HeroTroop* is = b.Layout.Hero(was.Troop)) CompareHero(a, was, b, *is, out);
}

// ---- inventory: the player's carried slots ----

constexpr std::string_view kInventory = "inventory";

std::int32_t SlotRecordPos(const HeroTroop& hero, int index) { return hero.InventoryPos + kSlotRecordSize * index; }

void CompareInventory(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    const HeroTroop& was = a.Layout.Player();
    const HeroTroop& is = b.Layout.Player();
    for (int k = 0; k < kSlotCount; ++k) {
        const std::int32_t posA = SlotRecordPos(was, k), posB = SlotRecordPos(is, k);
        if (out.Same({posA, kSlotRecordSize}, {posB, kSlotRecordSize})) continue;
        const DiffKey subject = DiffKey::Of("slot " + std::to_string(k + 1));
        const std::uint8_t* recordA = BytesAt(a.Bytes, posA);
        const std::uint8_t* recordB = BytesAt(b.Bytes, posB);
        out.Field(kInventory, subject, DiffKey::Of("item"), {posA, 4}, {posB, 4},
                  DiffValue::Number(SlotRecordItem(recordA), &kItemNumbers),
                  DiffValue::Number(SlotRecordItem(recordB), &kItemNumbers));
        out.Field(kInventory, subject, DiffKey::Of("modifier"), {posA + 7, 1}, {posB + 7, 1},
                  DiffValue::Number(SlotRecordModifier(recordA), &kModifierNumbers),
                  DiffValue::Number(SlotRecordModifier(recordB), &kModifierNumbers));
        out.Field(kInventory, subject, DiffKey::Of("state"), {posA + 4, 3}, {posB + 4, 3},
                  DiffValue::Number(SlotRecordAmount(recordA)), DiffValue::Number(SlotRecordAmount(recordB)));
    }
}

// ---- equipment: every hero's equipped slots, and the carried slots of the heroes other
// than the player (whose carried slots are the inventory) ----

constexpr std::string_view kEquipment = "equipment";

DiffValue EquippedValue(std::string_view bytes, std::int32_t pos) {
    const std::uint8_t* record = BytesAt(bytes, pos);
    return DiffValue::Equipped(SlotRecordItem(record), SlotRecordModifier(record));
}

// The item's bytes are read; a change of item or modifier stands for the whole record, as
// a new item starts its state afresh. A state that changes alone is the game's.
void CompareSlot(const DiffSide& a, std::int32_t posA, const DiffSide& b, std::int32_t posB, const DiffKey& subject,
                 std::string_view kind, int k, DiffRecorder& out) {
    if (out.Same({posA, 4}, {posB, 4}) && out.Same({posA + 7, 1}, {posB + 7, 1})) return;
    out.Field(kEquipment, subject, DiffKey::Of(std::string(kind) + " " + std::to_string(k)), {posA, 4}, {posB, 4}, EquippedValue(a.Bytes, posA),
              EquippedValue(b.Bytes, posB), {{Range{posA + 4, 4}, Range{posB + 4, 4}}});
}

void CompareEquipment(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    for (const HeroTroop& was : a.Layout.Heroes) {
        const HeroTroop* is = b.Layout.Hero(was.Troop);
        constexpr std::int32_t kSlotsSize = kHeroSlotCount * kSlotRecordSize;
        if (is == nullptr || out.Same({was.InventoryPos, kSlotsSize}, {is->InventoryPos, kSlotsSize})) continue;
        const DiffKey subject = DiffKey::Of(&kTroopNumbers, was.Troop);
        for (int k = 1; k <= kEquippedSlotCount; ++k)
            CompareSlot(a, SlotRecordPos(was, kSlotCount + k - 1), b, SlotRecordPos(*is, kSlotCount + k - 1), subject, "equip",
                        k, out);
        if (was.Troop == 0) continue;
        for (int k = 1; k <= kSlotCount; ++k)
            CompareSlot(a, SlotRecordPos(was, k - 1), b, SlotRecordPos(*is, k - 1), subject, "carry", k, out);
    }
}

// ---- members and parties: the stacks of a party record ----

constexpr std::string_view kMembers = "members";
constexpr std::string_view kParties = "parties";

struct StackField {
    std::string_view Name;
    std::int32_t Offset;
    DiffNames Names;
    std::int32_t (*Value)(std::int32_t word);
};

constexpr StackField kStackFields[] = {
    {"troop", 0, &kTroopNumbers, [](std::int32_t w) { return w; }},
    {"count", 4, nullptr, [](std::int32_t w) { return w; }},
    {"wounded", 8, nullptr, [](std::int32_t w) { return w; }},
    {"prisoner", 12, nullptr, [](std::int32_t flags) { return std::int32_t{HasPrisonerFlag(flags)}; }},
};

// A stack's field, absent where the party has no such stack.
DiffValue StackValue(const DiffSide& side, const StackLayout* stack, const StackField& field) {
    if (stack == nullptr) return {};
    const std::int32_t value = field.Value(ValueAt<std::int32_t>(side.Bytes, stack->Pos + field.Offset));
    return DiffValue::Number(value, field.Names);
}

Range StackRange(const StackLayout* stack) { return stack == nullptr ? Range{} : Range{stack->Pos, kStackSize}; }

// A stack that only one party has changes its count of stacks, and has its stack record
// in the main party.
Range StackRecordRange(const StackLayout* stack) { return stack == nullptr ? Range{} : Range{stack->RecordPos, stack->RecordSize}; }

// How a section names a party's stacks: the subject and the field of stack k's field.
struct StackNaming {
    std::string_view Section;
    DiffKey (*Subject)(const PartyLayout& party, std::size_t k);
    std::string (*Field)(std::size_t k, std::string_view field);
};

// The stacks of a party from k to end, and their stack records (the main party's).
Range StacksRange(const PartyLayout& party, std::size_t k, std::size_t end) {
    return {StackPos(party.NumStacksPos, static_cast<std::int32_t>(k)), kStackSize * static_cast<std::int32_t>(end - k)};
}
Range StackRecordsRange(const PartyLayout& party, std::size_t k, std::size_t end) {
    if (k >= end) return {};
    const StackLayout &from = party.Stacks[k], &last = party.Stacks[end - 1];
    return {from.RecordPos, last.RecordPos + last.RecordSize - from.RecordPos};
}

// Two lists of stacks that differ in number but only by stacks added or removed in one
// place: each such stack is one change, which stands for its bytes, the count, its stack
// record and the stacks after it that moved. False when the lists differ otherwise.
bool CompareAddedOrRemoved(const DiffSide& a, const PartyLayout& was, const DiffSide& b, const PartyLayout& is,
                           std::size_t first, const StackNaming& naming, DiffRecorder& out) {
    const std::size_t na = was.Stacks.size(), nb = is.Stacks.size();
    if (na == nb || std::min(na, nb) < first) return false;
    const auto alike = [&](std::size_t ka, std::size_t kb) { return out.Same({was.Stacks[ka].Pos, kStackSize}, {is.Stacks[kb].Pos, kStackSize}); };
    std::size_t prefix = first;
    while (prefix < std::min(na, nb) && alike(prefix, prefix)) ++prefix;
    std::size_t suffix = 0;
    while (suffix < std::min(na, nb) - prefix && alike(na - 1 - suffix, nb - 1 - suffix)) ++suffix;
    if (prefix + suffix != std::min(na, nb)) return false;
    const bool added = nb > na;
    const PartyLayout& longer = added ? is : was;
    const DiffSide& side = added ? b : a;
    const std::size_t extra = std::max(na, nb) - std::min(na, nb);
    for (std::size_t k = prefix; k < prefix + extra; ++k) {
        const StackLayout& stack = longer.Stacks[k];
        const Range range = StackRange(&stack);
        const DiffValue troop = StackValue(side, &stack, kStackFields[0]);
        out.Field(naming.Section, naming.Subject(was, k), DiffKey::Of(naming.Field(k, "stack")), added ? Range{} : range,
                  added ? range : Range{}, added ? DiffValue{} : troop, added ? troop : DiffValue{},
                  {{{was.NumStacksPos, 4}, {is.NumStacksPos, 4}},
                   {added ? Range{} : StackRecordRange(&stack), added ? StackRecordRange(&stack) : Range{}},
                   {StacksRange(was, na - suffix, na), StacksRange(is, nb - suffix, nb)},
                   {StackRecordsRange(was, na - suffix, na), StackRecordsRange(is, nb - suffix, nb)}});
    }
    return true;
}

// The stacks of two records of one party, paired by their order, from stack first on. A
// stack's change stands for its 16 bytes, the flag bits besides the prisoner's among them;
// a stack that differs only in those bits lists its flags.
void CompareStacks(const DiffSide& a, const PartyLayout& was, const DiffSide& b, const PartyLayout& is, std::size_t first,
                   const StackNaming& naming, DiffRecorder& out) {
    if (CompareAddedOrRemoved(a, was, b, is, first, naming, out)) return;
    const std::size_t count = std::max(was.Stacks.size(), is.Stacks.size());
    const auto stack = [](const PartyLayout& party, std::size_t k) { return k < party.Stacks.size() ? &party.Stacks[k] : nullptr; };
    const Range countA{was.NumStacksPos, 4}, countB{is.NumStacksPos, 4};
    for (std::size_t k = first; k < count; ++k) {
        const StackLayout* stackA = stack(was, k);
        const StackLayout* stackB = stack(is, k);
        const Range rangeA = StackRange(stackA), rangeB = StackRange(stackB);
        if (out.Same(rangeA, rangeB)) continue;
        const DiffKey subject = naming.Subject(was, k);
        std::array<std::pair<DiffValue, DiffValue>, std::size(kStackFields)> values;
        std::ranges::transform(kStackFields, values.begin(), [&](const StackField& field) {
            return std::pair{StackValue(a, stackA, field), StackValue(b, stackB, field)};
        });
        if (std::ranges::all_of(values, [](const auto& value) { return value.first == value.second; })) {
            out.Field(naming.Section, subject, DiffKey::Of(naming.Field(k, "flags")), rangeA, rangeB,
                      DiffValue::Number(stackA->Flags), DiffValue::Number(stackB->Flags));
            continue;
        }
        const bool both = stackA != nullptr && stackB != nullptr;
        for (std::size_t f = 0; f < values.size(); ++f) {
            auto& [valueA, valueB] = values[f];
            if (valueA == valueB) continue;
            DiffKey key = DiffKey::Of(naming.Field(k, kStackFields[f].Name));
            if (both) out.Field(naming.Section, subject, std::move(key), rangeA, rangeB, std::move(valueA), std::move(valueB));
            else
                out.Field(naming.Section, subject, std::move(key), rangeA, rangeB, std::move(valueA), std::move(valueB),
                          {{countA, countB}, {StackRecordRange(stackA), StackRecordRange(stackB)}});
        }
    }
}

// The main party's rows after the player's own stack: row R is stack R.
constexpr StackNaming kMemberNaming = {
    kMembers, [](const PartyLayout&, std::size_t k) { return DiffKey::Of("row " + std::to_string(k)); },
    [](std::size_t, std::string_view field) { return std::string(field); }};

void CompareMembers(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    CompareStacks(a, a.Layout.MainParty(), b, b.Layout.MainParty(), 1, kMemberNaming, out);
}

// Every other party that both saves hold in the same record, by its id: its faction and
// its stacks, from stack 0.
constexpr StackNaming kPartyNaming = {
    kParties, [](const PartyLayout& party, std::size_t) { return DiffKey::Of(&kPartyNumbers, party.Id); },
    // Numbered as --party P --member R numbers them: the party's first stack is 1.
    [](std::size_t k, std::string_view field) { return std::string("stack ").append(std::to_string(k + 1)).append(" ").append(field); }};

// Every party but the main one that both saves hold in the same record, in record order.
template <typename Compare>
void ForEachPairedParty(const DiffSide& a, const DiffSide& b, Compare compare) {
    auto is = b.Layout.Parties.begin();
    for (const PartyLayout& was : std::span(a.Layout.Parties).subspan(1)) {
        while (is != b.Layout.Parties.end() && is->Record < was.Record) ++is;
        if (is == b.Layout.Parties.end()) return;
        if (is->Record == was.Record && is->Id == was.Id && is->Identifier == was.Identifier) compare(was, *is);
    }
}

std::int64_t SlotValue(const DiffSide& side, const SlotsLayout& slots, std::int32_t slot) {
    return slots.Has(slot) ? ValueAt<std::int64_t>(side.Bytes, slots.SlotPos(slot)) : 0;
}

// A town, castle or village in both saves; its faction is the fiefs' section's.
bool IsFief(const DiffSide& side, const PartyLayout& party) {
    return FiefKindOf(SlotValue(side, party.Slots, kPartyTypeSlot), party.Identifier).has_value();
}

void CompareParties(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    ForEachPairedParty(a, b, [&](const PartyLayout& was, const PartyLayout& is) {
        if (!(IsFief(a, was) && IsFief(b, is)) && !out.Same({was.FactionPos, 4}, {is.FactionPos, 4}))
            out.Field(kParties, DiffKey::Of(&kPartyNumbers, was.Id), DiffKey::Of("faction"), {was.FactionPos, 4},
                      {is.FactionPos, 4}, DiffValue::Number(was.Faction, &kFactionNumbers),
                      DiffValue::Number(is.Faction, &kFactionNumbers));
        CompareStacks(a, was, b, is, 0, kPartyNaming, out);
    });
}

// ---- fiefs: a town's, castle's or village's lord, kingdom, banner icon, prosperity,
// wealth and relation, as show gives them ----

constexpr std::string_view kFiefs = "fiefs";

struct FiefSlot {
    const char* field;
    std::int32_t slot;
};
constexpr FiefSlot kFiefSlots[] = {
    {"owner", kPartyLordSlot}, {"prosperity", kPartyProsperitySlot}, {"wealth", kPartyWealthSlot}, {"relation", kPartyRelationSlot}};

void CompareFiefs(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    ForEachPairedParty(a, b, [&](const PartyLayout& was, const PartyLayout& is) {
        if (!IsFief(a, was) || !IsFief(b, is)) return;
        const DiffKey subject = DiffKey::Of(&kPartyNumbers, was.Id);
        const auto slot = [&](const FiefSlot& s) {
            if (!was.Slots.Has(s.slot) || !is.Slots.Has(s.slot)) return;
            const Range rangeA{was.Slots.SlotPos(s.slot), 8}, rangeB{is.Slots.SlotPos(s.slot), 8};
            if (out.Same(rangeA, rangeB)) return;
            out.Field(kFiefs, subject, DiffKey::Of(s.field), rangeA, rangeB, DiffValue::Number(SlotValue(a, was.Slots, s.slot)),
                      DiffValue::Number(SlotValue(b, is.Slots, s.slot)));
        };
        slot(kFiefSlots[0]);
        if (!out.Same({was.FactionPos, 4}, {is.FactionPos, 4}))
            out.Field(kFiefs, subject, DiffKey::Of("faction"), {was.FactionPos, 4}, {is.FactionPos, 4},
                      DiffValue::Number(was.Faction), DiffValue::Number(is.Faction));
        if (!out.Same({was.BannerPos, 4}, {is.BannerPos, 4}))
            out.Field(kFiefs, subject, DiffKey::Of("banner"), {was.BannerPos, 4}, {is.BannerPos, 4},
                      DiffValue::Number(was.Banner), DiffValue::Number(is.Banner));
        for (const FiefSlot& s : std::span(kFiefSlots).subspan(1)) slot(s);
    });
}

// ---- globals: the global variables, by index ----

constexpr std::string_view kGlobals = "globals";

void CompareGlobals(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    const SlotsLayout& was = a.Layout.GlobalVariables;
    const SlotsLayout& is = b.Layout.GlobalVariables;
    for (std::int32_t i = 0; i < std::min(was.Count, is.Count); ++i) {
        const Range rangeA{was.SlotPos(i), 8}, rangeB{is.SlotPos(i), 8};
        if (out.Same(rangeA, rangeB)) continue;
        out.Field(kGlobals, DiffKey::Of(&kVariableNumbers, i), DiffKey::Of("value"), rangeA, rangeB,
                  DiffValue::Number(ValueAt<std::int64_t>(a.Bytes, rangeA.Pos)),
                  DiffValue::Number(ValueAt<std::int64_t>(b.Bytes, rangeB.Pos)));
    }
}

// ---- factions: each faction's relation with each, as the game shows it ----

constexpr std::string_view kFactions = "factions";

// A relation as show gives it; one that is not a number is none.
DiffValue RelationValue(float stored) { return std::isnan(stored) ? DiffValue::NotANumber() : DiffValue::Number(ShownRelation(stored)); }

void CompareFactions(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    const std::size_t count = std::min(a.Layout.Factions.size(), b.Layout.Factions.size());
    for (std::size_t f = 0; f < count; ++f) {
        const DiffKey subject = DiffKey::Of(&kFactionNumbers, static_cast<std::int64_t>(f));
        for (std::size_t g = 0; g < count; ++g) {
            const auto posA = a.Layout.Factions[f].RelationsPos + 4 * static_cast<std::int32_t>(g);
            const auto posB = b.Layout.Factions[f].RelationsPos + 4 * static_cast<std::int32_t>(g);
            if (out.Same({posA, 4}, {posB, 4})) continue;
            const DiffValue was = RelationValue(ValueAt<float>(a.Bytes, posA));
            const DiffValue is = RelationValue(ValueAt<float>(b.Bytes, posB));
            // A float that the game shows as before drifted in play: its bytes are the section's other bytes.
            if (was == is) continue;
            const DiffKey field = DiffKey::Of(&kFactionNumbers, static_cast<std::int64_t>(g));
            out.Field(kFactions, subject, field, {posA, 4}, {posB, 4}, was, is);
        }
    }
}

// ---- names: the player's, the factions', the parties' and the heroes', as the save
// stores them ----

constexpr std::string_view kNames = "names";

// A string field: its count and its bytes.
Range StringRange(std::string_view bytes, std::int32_t pos) { return {pos, 4 + ValueAt<std::int32_t>(bytes, pos)}; }
DiffValue StringValue(std::string_view bytes, std::int32_t pos) {
    return DiffValue::Words(std::string(bytes.substr(static_cast<std::size_t>(pos) + 4, static_cast<std::size_t>(ValueAt<std::int32_t>(bytes, pos)))));
}

// A name with its renamed flag (size 1) where the record keeps one.
void CompareName(const DiffSide& a, std::int32_t nameA, Range renamedA, const DiffSide& b, std::int32_t nameB, Range renamedB,
                 DiffKey subject, DiffRecorder& out) {
    const Range rangeA = StringRange(a.Bytes, nameA), rangeB = StringRange(b.Bytes, nameB);
    if (out.Same(rangeA, rangeB) && out.Same(renamedA, renamedB)) return;
    out.Field(kNames, std::move(subject), DiffKey::Of("name"), rangeA, rangeB, StringValue(a.Bytes, nameA), StringValue(b.Bytes, nameB),
              {{renamedA, renamedB}});
}

// A hero's renamed flag and the two names after it; no name where the flag is 0.
Range HeroNamesRange(std::string_view bytes, const HeroTroop& hero) {
    if (bytes[static_cast<std::size_t>(hero.RenamedPos)] != 1) return {hero.RenamedPos, 1};
    const Range name = StringRange(bytes, hero.RenamedPos + 1);
    const Range plural = StringRange(bytes, name.Pos + name.Size);
    return {hero.RenamedPos, 1 + name.Size + plural.Size};
}
DiffValue HeroNameValue(std::string_view bytes, const HeroTroop& hero) {
    return bytes[static_cast<std::size_t>(hero.RenamedPos)] == 1 ? StringValue(bytes, hero.RenamedPos + 1) : DiffValue::Words("");
}

void CompareNames(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    const PartyLayout &mainA = a.Layout.MainParty(), &mainB = b.Layout.MainParty();
    const Range partyA = StringRange(a.Bytes, mainA.NamePos), partyB = StringRange(b.Bytes, mainB.NamePos);
    CompareName(a, a.Layout.PlayerNamePos, partyA, b, b.Layout.PlayerNamePos, partyB, DiffKey::Of("player"), out);
    for (std::size_t f = 0; f < std::min(a.Layout.Factions.size(), b.Layout.Factions.size()); ++f) {
        const FactionLayout &was = a.Layout.Factions[f], &is = b.Layout.Factions[f];
        const Range renamedA{StringRange(a.Bytes, was.NamePos).Pos + StringRange(a.Bytes, was.NamePos).Size, 1};
        const Range renamedB{StringRange(b.Bytes, is.NamePos).Pos + StringRange(b.Bytes, is.NamePos).Size, 1};
        CompareName(a, was.NamePos, renamedA, b, is.NamePos, renamedB, DiffKey::Of(&kFactionNumbers, static_cast<std::int64_t>(f)), out);
    }
    ForEachPairedParty(a, b, [&](const PartyLayout& was, const PartyLayout& is) {
        CompareName(a, was.NamePos, {was.RenamedPos, 1}, b, is.NamePos, {is.RenamedPos, 1}, DiffKey::Of(&kPartyNumbers, was.Id), out);
    });
    for (const HeroTroop& was : a.Layout.Heroes) {
        const HeroTroop* is = b.Layout.Hero(was.Troop);
        if (is == nullptr || was.RenamedPos < 0 || is->RenamedPos < 0) continue;
        const Range rangeA = HeroNamesRange(a.Bytes, was), rangeB = HeroNamesRange(b.Bytes, *is);
        if (out.Same(rangeA, rangeB)) continue;
        out.Field(kNames, DiffKey::Of(&kTroopNumbers, was.Troop), DiffKey::Of("name"), rangeA, rangeB, HeroNameValue(a.Bytes, was),
                  HeroNameValue(b.Bytes, *is));
    }
}

// The names are compared with the characters, whose records hold the player's and the
// heroes' names; the factions' and parties' come with them, all listed as "names".
void CompareCharactersAndNames(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    CompareCharacters(a, b, out);
    CompareNames(a, b, out);
}

}  // namespace

// A new kind's section is defined with its kind: its comparison reads its fields through
// DiffRecorder::Field and names its subjects and values by DiffNames; its place puts it
// among these.
constexpr DiffSection kCharacterDiff{kCharacter, CompareCharactersAndNames, 10};
constexpr DiffSection kInventoryDiff{kInventory, CompareInventory, 20};
constexpr DiffSection kEquipmentDiff{kEquipment, CompareEquipment, 30};
constexpr DiffSection kMembersDiff{kMembers, CompareMembers, 40};
constexpr DiffSection kFactionsDiff{kFactions, CompareFactions, 50};
constexpr DiffSection kFiefsDiff{kFiefs, CompareFiefs, 60};
constexpr DiffSection kPartiesDiff{kParties, CompareParties, 70};
constexpr DiffSection kGlobalsDiff{kGlobals, CompareGlobals, 80};

std::span<const DiffSection* const> DiffSections() {
    static const std::vector<const DiffSection*> sections = [] {
        std::vector<const DiffSection*> all;
        for (const RegionKind* kind : RegionKinds())
            if (kind->Diff != nullptr) all.push_back(kind->Diff);
        std::ranges::stable_sort(all, {}, &DiffSection::Place);
        return all;
    }();
    return sections;
}

void DiffRecorder::Marks::Add(Range range, Mark mark) {
    auto pos = static_cast<std::size_t>(range.Pos);
    const auto end = static_cast<std::size_t>(range.Pos + range.Size);
    while (pos < end) {
        auto& page = pages_[pos >> kPageBits];
        if (!page) page = std::make_unique<std::array<std::uint8_t, std::size_t{1} << kPageBits>>();
        const std::size_t last = std::min(end, (pos | kPageMask) + 1);
        // Eight marks at a time, then those left over.
        std::uint8_t* byte = page->data() + (pos & kPageMask);
        std::uint8_t* const stop = byte + (last - pos);
        const std::uint64_t marks = 0x0101010101010101u * mark;
        for (; stop - byte >= 8; byte += 8) {
            std::uint64_t word;
            std::memcpy(&word, byte, sizeof word);
            word |= marks;
            std::memcpy(byte, &word, sizeof word);
        }
        for (; byte < stop; ++byte) *byte |= mark;
        pos = last;
    }
}

bool DiffRecorder::Same(Range before, Range after) const {
    // The ranges are fields of the walks, inside their files.
    return before.Size == after.Size &&
           std::memcmp(before_.Bytes.data() + before.Pos, after_.Bytes.data() + after.Pos, static_cast<std::size_t>(before.Size)) == 0;
}

void DiffRecorder::Field(std::string_view section, DiffKey subject, DiffKey field, Range before, Range after, DiffValue was,
                         DiffValue is, std::initializer_list<std::pair<Range, Range>> alsoChanged) {
    if (was == is) {
        beforeMarks_.Add(before, kRead);
        afterMarks_.Add(after, kRead);
        return;
    }
    beforeMarks_.Add(before, kListed);
    afterMarks_.Add(after, kListed);
    for (const auto& [a, b] : alsoChanged) {
        beforeMarks_.Add(a, kListed);
        afterMarks_.Add(b, kListed);
    }
    changes_.emplace_back(section, std::move(subject), std::move(field), std::move(was), std::move(is));
}

namespace {

// The size of the blocks of two spans compared at once; a block that differs is looked at
// four words of eight bytes at a time, and such a group that differs by its bytes.
constexpr std::int32_t kCompareBlock = 4096;
constexpr std::int32_t kCompareGroup = 32;

std::uint64_t WordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether the group of four words at a and b differs.
bool GroupDiffers(const char* a, const char* b) {
    return ((WordAt(a) ^ WordAt(b)) | (WordAt(a + 8) ^ WordAt(b + 8)) | (WordAt(a + 16) ^ WordAt(b + 16)) |
            (WordAt(a + 24) ^ WordAt(b + 24))) != 0;
}

// The span's i-th record: to the next record's first byte, or to the section's end.
Range RecordRange(const SectionLayout& section, std::size_t i) {
    if (i >= section.RecordPos.size()) return {};
    const std::int32_t end = i + 1 < section.RecordPos.size() ? section.RecordPos[i + 1] : section.End;
    return {section.RecordPos[i], end - section.RecordPos[i]};
}

// What comes before the first record: the count and any fields of the section itself.
Range SectionHead(const SectionLayout& section) {
    return {section.Pos, (section.RecordPos.empty() ? section.End : section.RecordPos.front()) - section.Pos};
}

// Both lists hold the same places relative to their sections' first bytes.
bool SamePlaces(const std::vector<std::int32_t>& a, std::int32_t aPos, const std::vector<std::int32_t>& b, std::int32_t bPos) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] - aPos != b[i] - bPos) return false;
    return true;
}

// Both sections have the same records and pieces at the same places within them.
bool SameShape(const SectionLayout& a, const SectionLayout& b) {
    return a.End - a.Pos == b.End - b.Pos && SamePlaces(a.RecordPos, a.Pos, b.RecordPos, b.Pos) &&
           SamePlaces(a.PiecePos, a.Pos, b.PiecePos, b.Pos);
}

// The pieces of a section's head and records, taken in their order: each range's are
// looked for from where the range before it ended.
class PieceCursor {
public:
    explicit PieceCursor(const SectionLayout& section) : next_(section.PiecePos.begin()), end_(section.PiecePos.end()) {}

    // The places inside the range where a piece begins.
    std::span<const std::int32_t> In(Range range) {
        const auto first = std::find_if(next_, end_, [&](std::int32_t place) { return place > range.Pos; });
        const auto last = std::find_if(first, end_, [&](std::int32_t place) { return place >= range.Pos + range.Size; });
        next_ = std::max(next_, last);
        return first < last ? std::span(first, last) : std::span<const std::int32_t>();
    }

private:
    std::vector<std::int32_t>::const_iterator next_, end_;
};

// A place as an offset from pos.
auto Offset(std::int32_t pos) {
    return [pos](std::int32_t place) { return place - pos; };
}

// The range's part from one piece's first byte to the next.
Range PieceRange(Range range, std::span<const std::int32_t> pieces, std::size_t i) {
    const std::int32_t from = i == 0 ? range.Pos : pieces[i - 1];
    const std::int32_t to = i == pieces.size() ? range.Pos + range.Size : pieces[i];
    return {from, to - from};
}

}  // namespace

// The differing bytes of one section, by how they are accounted for.
struct DiffRecorder::ByteCounts {
    std::int64_t other = 0, unexplained = 0;
};

void DiffRecorder::Tally(std::int32_t before, std::int32_t after, ByteCounts& counts) const {
    const auto mark = (before >= 0 ? beforeMarks_.At(before) : kUnread) | (after >= 0 ? afterMarks_.At(after) : kUnread);
    if (mark == kRead) ++counts.unexplained;
    else if (mark == kUnread) ++counts.other;
}

void DiffRecorder::CompareSpans(Range before, Range after, ByteCounts& counts) const {
    const char* was = before_.Bytes.data() + before.Pos;
    const char* is = after_.Bytes.data() + after.Pos;
    const std::int32_t shorter = std::min(before.Size, after.Size);
    // Most of two saves is alike, and most of a block that differs: each block that differs
    // is looked at by groups of words, and each group that differs by its bytes.
    const auto tallyBytes = [&](std::int32_t from, std::int32_t to) {
        for (std::int32_t i = from; i < to; ++i)
            if (was[i] != is[i]) Tally(before.Pos + i, after.Pos + i, counts);
    };
    // A group's differing bytes, found from its words' differing bits: a word's first byte
    // is its lowest.
    static_assert(std::endian::native == std::endian::little);
    const auto tallyGroup = [&](std::int32_t from) {
        for (std::int32_t word = from; word < from + kCompareGroup; word += 8)
            for (std::uint64_t bits = WordAt(was + word) ^ WordAt(is + word); bits != 0;) {
                const int byte = std::countr_zero(bits) / 8;
                bits &= ~(std::uint64_t{0xFF} << (8 * byte));
                Tally(before.Pos + word + byte, after.Pos + word + byte, counts);
            }
    };
    for (std::int32_t pos = 0; pos < shorter; pos += kCompareBlock) {
        const std::int32_t end = std::min(shorter, pos + kCompareBlock);
        if (std::memcmp(was + pos, is + pos, static_cast<std::size_t>(end - pos)) == 0) continue;
        std::int32_t i = pos;
        for (; i + kCompareGroup <= end; i += kCompareGroup)
            if (GroupDiffers(was + i, is + i)) tallyGroup(i);
        tallyBytes(i, end);
    }
    // A piece ends after the text or list whose length varies: the shorter span pairs with
    // the longer one's first bytes, and the longer one's excess differs whole.
    for (std::int32_t k = shorter; k < std::max(before.Size, after.Size); ++k)
        Tally(k < before.Size ? before.Pos + k : -1, k < after.Size ? after.Pos + k : -1, counts);
}

// Sections of the same shape are compared byte by byte; others record by record, with
// the records that only one save has counted whole.
void DiffRecorder::CompareSection(const SectionLayout& a, const SectionLayout& b, ByteCounts& counts) const {
    if (SameShape(a, b)) {
        CompareSpans({a.Pos, a.End - a.Pos}, {b.Pos, b.End - b.Pos}, counts);
        return;
    }
    PieceCursor piecesA(a), piecesB(b);
    const auto compare = [&](Range was, Range is) { CompareRecords(was, piecesA.In(was), is, piecesB.In(is), counts); };
    compare(SectionHead(a), SectionHead(b));
    const std::size_t records = std::max(a.RecordPos.size(), b.RecordPos.size());
    for (std::size_t i = 0; i < records; ++i) compare(RecordRange(a, i), RecordRange(b, i));
}

// Two records are compared piece by piece in order. Where one has more pieces (texts that
// only it holds: a hero's two names once he is renamed), the fields after its last piece
// pair with the other record's last bytes, and the rest of its last paired piece with the
// rest of the other's, from their first bytes.
void DiffRecorder::CompareRecords(Range was, std::span<const std::int32_t> piecesA, Range is, std::span<const std::int32_t> piecesB,
                                  ByteCounts& counts) const {
    if (was.Size == is.Size && std::ranges::equal(piecesA, piecesB, {}, Offset(was.Pos), Offset(is.Pos))) {
        CompareSpans(was, is, counts);  // pieces at the same places: the records pair byte by byte
        return;
    }
    if (was.Size == 0 || is.Size == 0) piecesA = piecesB = {};
    const std::size_t paired = std::min(piecesA.size(), piecesB.size());
    // The fields after the last piece of the record with more of them.
    const std::span<const std::int32_t> more = piecesA.size() > paired ? piecesA : piecesB;
    const Range longer = piecesA.size() > paired ? was : is;
    const std::int32_t after = more.size() > paired ? longer.Pos + longer.Size - more.back() : 0;
    piecesA = piecesA.first(paired);
    piecesB = piecesB.first(paired);
    for (std::size_t i = 0; i < paired; ++i) CompareSpans(PieceRange(was, piecesA, i), PieceRange(is, piecesB, i), counts);
    const Range restA = PieceRange(was, piecesA, paired), restB = PieceRange(is, piecesB, paired);
    const std::int32_t tail = std::min({after, restA.Size, restB.Size});
    CompareSpans({restA.Pos, restA.Size - tail}, {restB.Pos, restB.Size - tail}, counts);
    CompareSpans({restA.Pos + restA.Size - tail, tail}, {restB.Pos + restB.Size - tail, tail}, counts);
}

SaveDiff DiffRecorder::Finish() {
    SaveDiff diff;
    diff.Changes = std::move(changes_);
    const auto count = [&diff](std::string_view section, const ByteCounts& counts) {
        if (counts.other != 0) diff.Other[std::string(section)] += counts.other;
        diff.UnexplainedBytes += counts.unexplained;
    };
    const std::vector<SectionLayout>& sectionsA = before_.Layout.Sections;
    const std::vector<SectionLayout>& sectionsB = after_.Layout.Sections;
    for (const SectionLayout& a : sectionsA) {
        ByteCounts counts;
        const auto b = std::ranges::find(sectionsB, a.Name, &SectionLayout::Name);
        if (b == sectionsB.end()) CompareSpans({a.Pos, a.End - a.Pos}, {}, counts);
        else CompareSection(a, *b, counts);
        count(a.Name, counts);
    }
    for (const SectionLayout& b : sectionsB) {
        if (std::ranges::find(sectionsA, b.Name, &SectionLayout::Name) != sectionsA.end()) continue;
        ByteCounts counts;
        CompareSpans({}, {b.Pos, b.End - b.Pos}, counts);
        count(b.Name, counts);
    }
    return diff;
}

SaveDiff DiffSaves(const DiffSide& before, const DiffSide& after) {
    DiffRecorder recorder(before, after);
    for (const DiffSection* section : DiffSections()) section->Compare(before, after, recorder);
    return recorder.Finish();
}

}  // namespace vantorel

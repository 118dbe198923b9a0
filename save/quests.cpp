/*
 * Reads every quest record's slots and the game's clock into Quests, checks and applies the two
 * day edits, and hands the region-kind machinery the bytes those edits wrote and a diff section.
 * LoadPlacedQuests reads only when the regions are placed by structure and otherwise resets
 * Quests, so Offered stays false. SetQuestValue records each edited slot in Written under the
 * slot's offset, so a later edit of the same slot replaces the earlier one, and QuestRegions turns
 * that map into edited regions in offset order. kValues is indexed by the enum's value, so its
 * rows must stay in QuestValue's order.
 */
#include "save/quests.h"

#include "save/region_kinds.h"
#include "save/save_data.h"
#include "save/save_diff.h"
#include "save/save_format.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>

namespace vantorel {

namespace {

// One row for each value an edit may set: the name FindQuestValue and the diff use, the slot it
// lives in, and the texts that error messages build from.
struct ValueSlot {
    QuestValue value;
    std::string_view name;
    std::int32_t slot;
    std::string_view what;
    std::string_view before, after;  // around the quest in a sentence: "days until quest 3 expires"
};

// SlotOf indexes this array by the enum's integer value, so Expiry must stay at row 0 and Cooldown
// at row 1; a new QuestValue needs a row here in the same place.
constexpr ValueSlot kValues[] = {
    {QuestValue::Expiry, "expires", kQuestExpirySlot, "days until it expires", "days until quest ", " expires"},
    {QuestValue::Cooldown, "cooldown", kQuestCooldownSlot, "days before it is offered again", "days before quest ", " is offered again"},
};

const ValueSlot& SlotOf(QuestValue value) { return kValues[static_cast<std::size_t>(value)]; }

// Slot k's value ends up at SlotValues index k, reading Slots.Count 64-bit values in order;
// Quest::Slot and SetQuestValue index SlotValues by slot number on that basis.
Quest ReadQuest(SaveStream& stream, const QuestLayout& record, std::int32_t index, const Pump& pump) {
    Quest quest{index, record.Progression, record.Giver, record.StartDate, record.Title, record.Slots, {}};
    quest.SlotValues.reserve(static_cast<std::size_t>(record.Slots.Count));
    for (std::int32_t k = 0; k < record.Slots.Count; ++k)
        quest.SlotValues.push_back(ReadFieldValue<std::int64_t>(stream, record.Slots.SlotPos(k), pump));
    return quest;
}

std::string QuestText(const Quest& quest) { return "Quest " + IntToStr(quest.Index); }

// "days until quest 3 expires"
std::string DaysText(const ValueSlot& slot, const Quest& quest) {
    return std::string(slot.before) + IntToStr(quest.Index) + std::string(slot.after);
}

}  // namespace

// Both bits are tested: a record with the active and the concluded bit set is not active.
bool Quest::Active() const { return (Progression & kQuestActive) != 0 && (Progression & kQuestConcluded) == 0; }

// SlotValues is indexed only after Slots.Has accepts the index, so a slot the record lacks gives
// nullopt instead of a read past the vector.
std::optional<std::int64_t> Quest::Slot(std::int32_t index) const {
    if (!Slots.Has(index)) return std::nullopt;
    return SlotValues[static_cast<std::size_t>(index)];
}

// Fractional hours: at 100,000 units an hour, GameTime 250,000 gives 2.5.
double Calendar::Hours() const { return static_cast<double>(GameTime) / static_cast<double>(kTimeUnitsPerHour); }

// The units are cut to whole hours before the day division: 2,650,000 units are 26 hours, so day
// 1, and HourOfDay gives 2.
std::int64_t Calendar::Day() const { return static_cast<std::int64_t>(GameTime / kTimeUnitsPerHour) / 24; }

std::int64_t Calendar::HourOfDay() const { return static_cast<std::int64_t>(GameTime / kTimeUnitsPerHour) % 24; }

// A trigger fires again kRestockPeriodHours after its last check. left is that moment minus now,
// in units, turned into hours and clamped to 0 once due. If the period were 24 hours, a check at 0
// with GameTime 1,000,000 (10 hours) would leave 14.
std::vector<double> Calendar::RestockInHours() const {
    std::vector<double> hours;
    // GameTime is unsigned; the signed copy lets left go negative for an overdue trigger instead
    // of wrapping to a huge value.
    const auto now = static_cast<std::int64_t>(GameTime);
    for (const std::int64_t check : RestockChecks) {
        const std::int64_t left = check + kRestockPeriodHours * kTimeUnitsPerHour - now;
        hours.push_back(left > 0 ? static_cast<double>(left) / static_cast<double>(kTimeUnitsPerHour) : 0.0);
    }
    return hours;
}

// The smallest of the per-trigger hours; a save with no restock triggers read gives nullopt.
std::optional<double> Calendar::NextRestockInHours() const {
    const std::vector<double> hours = RestockInHours();
    if (hours.empty()) return std::nullopt;
    return *std::ranges::min_element(hours);
}

void LoadQuests(SaveStream& stream, const SaveLayout& layout, Quests& quests, const Pump& pump) {
    // Starting from an empty Quests drops the list, the restock timers and any Written edits of an
    // earlier load; if a read throws, Offered stays false.
    quests = Quests{};
    quests.List.reserve(layout.Quests.size());
    for (std::size_t q = 0; q < layout.Quests.size(); ++q)
        quests.List.push_back(ReadQuest(stream, layout.Quests[q], static_cast<std::int32_t>(q), pump));
    quests.Clock.GameTime = ReadFieldValue<std::uint64_t>(stream, layout.GameTimePos, pump);
    const auto triggers = static_cast<std::int32_t>(layout.TriggerPos.size());
    // Only the restock triggers from kFirstRestockTrigger on that the layout actually holds are
    // read, so a save with fewer triggers gives fewer timers.
    for (std::int32_t t = kFirstRestockTrigger; t < kFirstRestockTrigger + kRestockTriggers && t < triggers; ++t)
        quests.Clock.RestockChecks.push_back(
            ReadFieldValue<std::int64_t>(stream, layout.TriggerPos[static_cast<std::size_t>(t)] + kTriggerCheckTimerOffset, pump));
    quests.Offered = true;
}

std::optional<QuestValue> FindQuestValue(std::string_view name) {
    for (const ValueSlot& value : kValues)
        if (value.name == name) return value.value;
    return std::nullopt;
}

std::string_view QuestValueName(QuestValue value) { return SlotOf(value).name; }

std::optional<std::int64_t> QuestValueOf(const Quest& quest, QuestValue value) { return quest.Slot(SlotOf(value).slot); }

// The checks run in this order and the first failure throws: the quest index (numbered from 0, so
// q equal to the count is refused), then the slot's presence, then the range 0 to
// kQuestLongestDays.
void CheckQuestValue(const Quests& quests, int q, QuestValue value, std::int64_t days) {
    if (q < 0 || static_cast<std::size_t>(q) >= quests.List.size())
        throw EditorError("There is no quest " + IntToStr(q) + " in this save: it holds " + IntToStr(static_cast<std::int64_t>(quests.List.size())) +
                          ", numbered from 0");
    const Quest& quest = quests.List[static_cast<std::size_t>(q)];
    const ValueSlot& slot = SlotOf(value);
    if (!quest.Slots.Has(slot.slot))
        throw EditorError(QuestText(quest) + " holds " + IntToStr(quest.Slots.Count) + " slots and not slot " + IntToStr(slot.slot) +
                          " (" + std::string(slot.what) + "): the game keeps no such value for it, so the editor does not add one");
    if (days < 0 || days > kQuestLongestDays)
        throw EditorError("The " + DaysText(slot, quest) + " must be from 0 to " + IntToStr(kQuestLongestDays) +
                          ", not " + IntToStr(days), OutOfRange(IntToStr(days), 0, kQuestLongestDays));
}

// After CheckQuestValue passes, q and the slot index are known to be in range, so the direct
// indexing below cannot overrun.
void SetQuestValue(Quests& quests, int q, QuestValue value, std::int64_t days) {
    CheckQuestValue(quests, q, value, days);
    Quest& quest = quests.List[static_cast<std::size_t>(q)];
    const ValueSlot& slot = SlotOf(value);
    std::int64_t& held = quest.SlotValues[static_cast<std::size_t>(slot.slot)];
    // An unchanged value adds no Written entry, so the save keeps its own bytes for that slot.
    if (held == days) return;
    held = days;
    // Keyed by the slot's offset in the save, so editing the same slot twice leaves one entry
    // holding the last value, written as its 8 bytes.
    Quests::Field& field = quests.Written[quest.Slots.SlotPos(slot.slot)];
    field.Name = "the " + DaysText(slot, quest) + " (slot " + IntToStr(slot.slot) + ")";
    field.Bytes.resize(sizeof days);
    PutValue(field.Bytes.data(), days);
}

const DiffNumbers kQuestNumbers{"quest"};

namespace {

constexpr std::string_view kQuestsDiff = "quests";

// Only quests that both saves hold are compared. Progression is compared as the 4 bytes at the
// record's start, each editable value as 8 bytes, and a value only when both records have its
// slot.
void CompareQuests(const DiffSide& a, const DiffSide& b, DiffRecorder& out) {
    const std::size_t count = std::min(a.Layout.Quests.size(), b.Layout.Quests.size());
    for (std::size_t q = 0; q < count; ++q) {
        const QuestLayout& was = a.Layout.Quests[q];
        const QuestLayout& is = b.Layout.Quests[q];
        const DiffKey subject = DiffKey::Of(&kQuestNumbers, static_cast<std::int64_t>(q));
        if (!out.Same({was.RecordPos, 4}, {is.RecordPos, 4}))
            out.Field(kQuestsDiff, subject, DiffKey::Of("progression"), {was.RecordPos, 4}, {is.RecordPos, 4},
                      DiffValue::Number(was.Progression), DiffValue::Number(is.Progression));
        for (const ValueSlot& value : kValues) {
            if (!was.Slots.Has(value.slot) || !is.Slots.Has(value.slot)) continue;
            const DiffRecorder::Range rangeA{was.Slots.SlotPos(value.slot), 8}, rangeB{is.Slots.SlotPos(value.slot), 8};
            if (out.Same(rangeA, rangeB)) continue;
            out.Field(kQuestsDiff, subject, DiffKey::Of(std::string(value.name)), rangeA, rangeB,
                      DiffValue::Number(ValueAt<std::int64_t>(a.Bytes.data() + rangeA.Pos)),
                      DiffValue::Number(ValueAt<std::int64_t>(b.Bytes.data() + rangeB.Pos)));
        }
    }
}

// Quests are read only on a save placed by its structure; otherwise the kind's state is reset, so
// QuestsOffered reports false.
void LoadPlacedQuests(SaveData& data, const RegionLoad& load) {
    if (data.RegionPlacement.ByStructure) LoadQuests(data.Stream, data.Layout, QuestsOf(data), load.ProcessMessages);
    else QuestsOf(data) = Quests{};
}

bool QuestsOffered(const SaveData& data) { return QuestsOf(data).Offered; }

void EncodeQuestRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    for (EditedRegion& region : QuestRegions(QuestsOf(data))) regions.push_back(std::move(region));
}

// After the global variables' section.
constexpr DiffSection kQuestsDiffSection{kQuestsDiff, CompareQuests, 90};

}  // namespace

// The map iterates in ascending offset, so the regions come out in the order they lie in the save.
std::vector<EditedRegion> QuestRegions(const Quests& quests) {
    std::vector<EditedRegion> regions;
    for (const auto& [pos, field] : quests.Written) regions.push_back({field.Name, pos, field.Bytes});
    return regions;
}

Quests& QuestsOf(SaveData& data) { return data.Kinds.Of<Quests>(); }

const Quests& QuestsOf(const SaveData& data) { return data.Kinds.Of<Quests>(); }

// The one kind instance, loaded at the AfterNames stage and tied to the "quests" diff section.
const RegionKind& QuestsRegion() {
    static constexpr RegionKind kind{RegionKindId::Quests, LoadStage::AfterNames, LoadPlacedQuests, QuestsOffered, EncodeQuestRegions,
                                     &kQuestsDiffSection};
    return kind;
}

}  // namespace vantorel

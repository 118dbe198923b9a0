#pragma once
// The quests and the game's clock. Every quest record holds its progression bits, its
// giver troop, the hour it was given, a title the game may have written, and its slots;
// the game shows a quest as active while its progression has the active bit and not the
// concluded one. The clock is the game block's game_time; the merchants' restock follows
// Native's triggers 1 to 4.
//
// The kind Quests of save/kinds.h: its region kind (QuestsRegion, save/region_kinds.h)
// reads them after the troops are named, offered only by the structure, writes the slots
// the edits set, and its diff section "quests" lists each quest's progression, days until
// it expires and days before it is offered again.
//
// An edit sets a quest's days until it expires (slot 23) or its days left before it is
// offered again (slot 25), in place and only where its slots already hold that slot.
// Nothing else: the progression bits and the clock stay as they are (the scripts keep a
// quest's state in slots and globals too, and every timer of the world is absolute).

#include "save/region.h"
#include "save/save_diff.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/pump.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

struct Quest {
    std::int32_t Index = 0;        // its place among the save's quests
    std::int32_t Progression = 0;
    std::int32_t Giver = 0;        // a troop
    float StartedHours = 0.f;      // the hour it was given
    std::string Title;             // the save's own, in the code page; empty for most
    SlotsLayout Slots;
    std::vector<std::int64_t> SlotValues;  // as read, or as an edit set them

    bool Active() const;
    // Slot index's value; nullopt where the quest's slots do not hold it.
    std::optional<std::int64_t> Slot(std::int32_t index) const;
};

// The game's clock: 100,000 units a game hour.
struct Calendar {
    std::uint64_t GameTime = 0;
    // Each restock trigger's check timer, on the same clock: when it last fired. In
    // Native's order; fewer where the save has fewer triggers.
    std::vector<std::int64_t> RestockChecks;

    double Hours() const;
    // Whole days since the start, as the game counts them: the whole hours div 24.
    std::int64_t Day() const;
    std::int64_t HourOfDay() const;
    // The hours until each restock trigger fires next (0 for one that is due); the
    // soonest of them, nullopt without any.
    std::vector<double> RestockInHours() const;
    std::optional<double> NextRestockInHours() const;
};

struct Quests {
    bool Offered = false;  // only a save whose structure was recognised has them
    std::vector<Quest> List;  // in the save's order
    Calendar Clock;
    // The slots the edits set, by offset: their name and bytes.
    struct Field {
        std::string Name;
        std::vector<std::uint8_t> Bytes;
    };
    std::map<std::int32_t, Field> Written;
};

// Reads every quest, the clock and the restock triggers' timers where the layout puts them.
void LoadQuests(SaveStream& stream, const SaveLayout& layout, Quests& quests, const Pump& pump);

// The values an edit sets.
enum class QuestValue { Expiry, Cooldown };
// "expires", "cooldown"; nullopt for another name.
std::optional<QuestValue> FindQuestValue(std::string_view name);
std::string_view QuestValueName(QuestValue value);
// The quest's value; nullopt where its slots do not hold the value's slot.
std::optional<std::int64_t> QuestValueOf(const Quest& quest, QuestValue value);

// Throws EditorError for a quest the save does not hold, a quest whose slots do not hold
// the value's slot, and a value outside 0 to 365 days.
void CheckQuestValue(const Quests& quests, int q, QuestValue value, std::int64_t days);
// Checks, then sets the slot; a slot that already holds the value keeps its bytes.
void SetQuestValue(Quests& quests, int q, QuestValue value, std::int64_t days);

// Every slot the edits set, where it lies.
std::vector<EditedRegion> QuestRegions(const Quests& quests);

struct SaveData;
// The quests the editor holds of the save (its kind's state).
Quests& QuestsOf(SaveData& data);
const Quests& QuestsOf(const SaveData& data);

// The quests' numbers in the diff: a quest by its index ("quest 3").
extern const DiffNumbers kQuestNumbers;

}  // namespace vantorel

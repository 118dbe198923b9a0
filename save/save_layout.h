#pragma once
// The save's own structure: one sequential walk of the whole file, from the header to
// the kill counts, that tells where the fields the editor changes lie.

#include "save/save_format.h"
#include "text/pump.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Where a troop whose record has the hero block keeps the fields the editor reads and
// writes: troop 0, the player, and every other hero.
struct HeroTroop {
    std::int32_t Troop = 0;        // its index in the troop list
    std::int32_t RecordPos = 0;    // num_slots, the record's first field
    std::int32_t NumSlots = 0;
    std::int32_t AttributesPos = 0;   // int32 x4
    std::int32_t ProficienciesPos = 0;  // float x7
    std::int32_t SkillsPos = 0;       // uint32 x6
    std::int32_t FlagsPos = 0;
    std::int32_t PointsPos = 0;       // skill, attribute, proficiency points: int32 x3
    std::int32_t LevelPos = 0;
    std::int32_t GoldPos = 0;
    std::int32_t ExperiencePos = 0;
    std::int32_t HealthPos = 0;
    std::int32_t FactionIdPos = 0;
    std::int32_t InventoryPos = 0;    // 96 slots of 8 bytes
    std::int32_t FaceKeysPos = 0;
    std::int32_t RenamedPos = -1;     // the renamed bool; -1 where the record has none (up to 1011)
    std::string Name;              // a renamed hero's own name in the save, in the code page

    std::int32_t SlotPos(std::int32_t index) const { return RecordPos + 4 + 8 * index; }
    bool HasSlot(std::int32_t index) const { return index >= 0 && index < NumSlots; }
};

// A count, then that many 8-byte values: the slots of a troop, faction or party, and the
// global variables.
struct SlotsLayout {
    std::int32_t Pos = 0;  // the count
    std::int32_t Count = 0;

    std::int32_t SlotPos(std::int32_t index) const { return Pos + 4 + 8 * index; }
    bool Has(std::int32_t index) const { return index >= 0 && index < Count; }
};

// Where a faction record keeps its relations and slots, and the name the save gives it.
struct FactionLayout {
    std::int32_t RelationsPos = 0;  // num_factions floats, its relation with each faction in turn
    std::string Name;            // in the code page
    bool Renamed = false;        // the name was set in the game
    SlotsLayout Slots;
    std::int32_t NamePos = 0;    // the name string's count; the renamed bool follows the name
};

// One quest record: its progression bits, giver troop and start date, the title the save
// holds, and its slots.
struct QuestLayout {
    std::int32_t RecordPos = 0;  // progression, the record's first field
    std::int32_t Progression = 0;
    std::int32_t Giver = 0;      // giver_troop_id
    float StartDate = 0.f;       // hours on the game's clock
    std::string Title;           // in the code page; empty for most
    SlotsLayout Slots;
};

struct StackLayout {
    std::int32_t Pos = 0;  // the 16 bytes: troop, count, wounded, flags
    std::int32_t Troop = 0, Count = 0, Wounded = 0, Flags = 0;
    // The main party's stacks only: its entry among the player party stack records.
    std::int32_t RecordPos = 0;
    std::int32_t RecordSize = 0;    // 0 for a hero, 136 below stack 32, 8 from there on
};

// One valid party record: what it is and where its fields lie.
struct PartyLayout {
    std::int32_t Record = 0;  // its index among the party records
    std::int32_t Id = 0;      // the record's second int32, which slots and attached lists hold
    std::string Identifier;   // "p_town_6"
    std::string Name;         // in the code page
    std::uint64_t Flags = 0;
    std::int32_t FactionPos = 0;  // faction_id, the third of the eight int32 after the flags
    std::int32_t Faction = 0;
    std::int32_t NumStacksPos = 0;
    std::vector<StackLayout> Stacks;
    std::int32_t BannerPos = 0;  // banner_map_icon_id
    std::int32_t Banner = 0;
    std::int32_t AttachedToPos = -1;  // attached_to_party_id; -1 where the record has none (up to 1011)
    std::int32_t AttachedTo = -1;
    std::int32_t AttachedPos = 0;  // num_attached_party_ids, then the ids
    std::vector<std::int32_t> Attached;
    SlotsLayout Slots;
    std::int32_t NamePos = 0;     // the name string's count
    std::int32_t RenamedPos = 0;  // the renamed bool after the bearing
};

// One section of the file in the walk's order: its bytes, where each of its records
// begins, and where a field follows one whose length varies (a text, a list with its
// count). Two saves' sections pair by name, their records by their order, and the pieces
// of two records between those places by their order.
struct SectionLayout {
    std::string_view Name;  // "quests", "parties", "troops"
    std::int32_t Pos = 0, End = 0;
    std::vector<std::int32_t> RecordPos;  // empty for a section without records
    std::vector<std::int32_t> PiecePos;   // ascending; the first byte after each text and list (WalkDetail::Pieces)
};

struct SaveLayout {
    bool Exact = false;          // the walk ended at the file's last byte and its checks held
    std::int32_t StoppedPos = 0;  // when not exact: the offset of the field that failed
    std::string StoppedField;    // and its name
    // The field the walk stopped at reaches past the file's end (or a count's entries
    // would): the file is cut short, wherever its landmarks point.
    bool RanOut = false;
    std::int32_t Version = 0;
    std::int32_t PlayerNamePos = 0;  // the header's player_name string's count
    std::string PlayerName;      // in the code page
    std::int32_t GameTimePos = 0;  // the game block's game_time, a uint64
    SlotsLayout GlobalVariables;
    std::vector<std::int32_t> TriggerPos;  // per trigger: its record (status, then check_timer)
    std::vector<QuestLayout> Quests;       // per quest of the save
    std::vector<HeroTroop> Heroes;  // every troop whose record has the hero block, in troop order
    std::vector<FactionLayout> Factions;  // per faction of the save
    std::vector<bool> TroopHero;  // per troop of the save
    std::vector<SlotsLayout> TroopSlots;  // per troop of the save
    // Every valid party record in record order; the first is record 0, the main party.
    std::vector<PartyLayout> Parties;
    std::int32_t StackRecordsPos = 0;  // first byte of the player party stack records
    std::vector<SectionLayout> Sections;  // an exact layout's cover the whole file, in file order
    std::int32_t FaceKeysCopyPos = 0;  // the copy of the player's first 16 face key bytes

    // Troop 0; an exact layout always has it.
    const HeroTroop& Player() const { return Heroes.front(); }
    // The troop's hero block; nullptr for a troop whose record has none.
    const HeroTroop* Hero(std::int32_t troop) const;
    std::int32_t RenownPos() const { return Player().SlotPos(kRenownSlot); }
    bool IsHero(std::int32_t troop) const {
        return troop >= 0 && static_cast<std::size_t>(troop) < TroopHero.size() && TroopHero[static_cast<std::size_t>(troop)];
    }
    // Party record 0; an exact layout always has it.
    const PartyLayout& MainParty() const { return Parties.front(); }
    // The main party's num_stacks and stacks; 0 and none before the walk reached it.
    std::int32_t NumStacksPos() const { return Parties.empty() ? 0 : Parties.front().NumStacksPos; }
    const std::vector<StackLayout>& Stacks() const;
    // The party whose id is id; nullptr for none.
    const PartyLayout* Party(std::int32_t id) const;
};

// What a walk notes of the sections besides their bounds and records: the pieces (where
// each text and counted list ends) only when asked, as a comparison of two saves needs.
enum class WalkDetail { Fields, Pieces };

// Walks the file. Never reads outside it; a file it cannot walk to its very end gives a
// layout that is not exact. pump runs every few thousand fields.
SaveLayout WalkSave(std::string_view bytes, const Pump& pump, WalkDetail detail = WalkDetail::Fields);

}  // namespace vantorel

#pragma once
// The save's own structure: one sequential walk of the whole file, from the header to
// the kill counts, that tells where the fields the editor changes lie.

#include "text/pump.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

inline constexpr std::uint64_t kHeroFlag = 0x10;
// The player's renown: its troop slot 7, an int64.
inline constexpr std::int32_t kRenownSlot = 7;

// The smallest file that can be a save: the magic and the game version (8 bytes), the
// original game's game block with every text empty (181), and the player's face keys and
// the kill counts that end every save (32).
inline constexpr std::int32_t kSmallestSave = 8 + 181 + 32;

// The player party's stack record of stack k: none for a hero; experience, upgradeable
// count and 32 dna values below stack 32; experience and upgradeable count from there on.
inline constexpr std::int32_t kFullStackRecord = 136;
inline constexpr std::int32_t kShortStackRecord = 8;
inline constexpr std::int32_t kFullRecordStacks = 32;

constexpr std::int32_t StackRecordSizeAt(std::size_t k, bool hero) {
    if (hero) return 0;
    return k < static_cast<std::size_t>(kFullRecordStacks) ? kFullStackRecord : kShortStackRecord;
}

// Where a troop whose record has the hero block keeps the fields the editor reads and
// writes: troop 0, the player, and every other hero.
struct HeroTroop {
    std::int32_t Troop = 0;        // its index in the troop list
    std::int32_t Record = 0;       // num_slots, the record's first field
    std::int32_t NumSlots = 0;
    std::int32_t Attributes = 0;   // int32 x4
    std::int32_t Proficiencies = 0;  // float x7
    std::int32_t Skills = 0;       // uint32 x6
    std::int32_t Flags = 0;
    std::int32_t Points = 0;       // skill, attribute, proficiency points: int32 x3
    std::int32_t Level = 0;
    std::int32_t Gold = 0;
    std::int32_t Experience = 0;
    std::int32_t Health = 0;
    std::int32_t FactionId = 0;
    std::int32_t Inventory = 0;    // 96 slots of 8 bytes
    std::int32_t FaceKeys = 0;
    std::int32_t Renamed = -1;     // the renamed bool; -1 where the record has none (up to 1011)
    std::string Name;              // a renamed hero's own name in the save, in the code page

    std::int32_t Slot(std::int32_t index) const { return Record + 4 + 8 * index; }
    bool HasSlot(std::int32_t index) const { return index >= 0 && index < NumSlots; }
};

// Where a faction record keeps its relations, and the name the save gives it.
struct FactionLayout {
    std::int32_t Relations = 0;  // num_factions floats, its relation with each faction in turn
    std::string Name;            // in the code page
    bool Renamed = false;        // the name was set in the game
};

struct StackLayout {
    std::int32_t Offset = 0;  // the 16 bytes: troop, count, wounded, flags
    std::int32_t Troop = 0, Count = 0, Wounded = 0, Flags = 0;
    std::int32_t RecordOffset = 0;  // its entry among the player party stack records
    std::int32_t RecordSize = 0;    // 0 for a hero, 136 below stack 32, 8 from there on
};

struct SaveLayout {
    bool Exact = false;          // the walk ended at the file's last byte and its checks held
    std::int32_t StoppedAt = 0;  // when not exact: the offset of the field that failed
    std::string StoppedField;    // and its name
    // The field the walk stopped at reaches past the file's end (or a count's entries
    // would): the file is cut short, wherever its landmarks point.
    bool RanOut = false;
    std::int32_t Version = 0;
    std::string PlayerName;      // in the code page
    std::vector<HeroTroop> Heroes;  // every troop whose record has the hero block, in troop order
    std::vector<FactionLayout> Factions;  // per faction of the save
    std::vector<bool> TroopHero;  // per troop of the save
    std::int32_t NumStacks = 0;   // offset of party record 0's num_stacks
    std::vector<StackLayout> Stacks;
    std::int32_t StackRecords = 0;  // first byte of the player party stack records

    // Troop 0; an exact layout always has it.
    const HeroTroop& Player() const { return Heroes.front(); }
    // The troop's hero block; nullptr for a troop whose record has none.
    const HeroTroop* Hero(std::int32_t troop) const;
    std::int32_t RenownPos() const { return Player().Slot(kRenownSlot); }
    bool IsHero(std::int32_t troop) const {
        return troop >= 0 && static_cast<std::size_t>(troop) < TroopHero.size() && TroopHero[static_cast<std::size_t>(troop)];
    }
};

// Walks the file. Never reads outside it; a file it cannot walk to its very end gives a
// layout that is not exact. pump runs every few thousand fields.
SaveLayout WalkSave(std::string_view bytes, const Pump& pump);

}  // namespace vantorel

#pragma once
// The save format's constants in one place: the version gates, the hero flag, the sizes
// of the party stacks and of their records, the smallest save, and the slot numbers of
// Native's module data that the editor relies on. The walk, the codecs and the demo
// save builder all take them from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantorel {

// What a game version switches on in the file.
struct VersionGates {
    explicit constexpr VersionGates(std::int32_t v)
        : Warband(v > 1011), Marshall((v >= 900 && v < 1000) || v >= 1020), MapIcons(v > 1136), PartyExtra(v > 1143) {}
    // Every version after the original game's 1011: class names, info pages, 16 notes,
    // the note's bool, the Warband troop layout, a party's attached_to_party_id.
    bool Warband;
    bool Marshall;    // the party's marshall field
    bool MapIcons;    // combat settings in the game block, extra map icon fields per party
    bool PartyExtra;  // one more int32 per party, always -1
    // Quests, factions, parties and troops hold 16 notes, 8 up to 1011.
    constexpr int Notes() const { return Warband ? 16 : 8; }
};

// tf_hero in a troop's flags.
inline constexpr std::uint64_t kHeroFlag = 0x10;

// The smallest file that can be a save: the magic and the game version (8 bytes), the
// original game's game block with every text empty (181), and the player's face keys and
// the kill counts that end every save (32).
inline constexpr std::int32_t kSmallestSave = 8 + 181 + 32;
// The last 32 bytes: a copy of the player's first 16 face key bytes, then the kill counts.
inline constexpr std::int32_t kFaceKeysCopyFromEnd = 32;
inline constexpr std::int32_t kFaceKeysCopySize = 16;

// A party stack: troop, count, wounded, flags (bit 0: prisoners), an int32 each.
inline constexpr std::int32_t kStackSize = 16;
inline constexpr std::int32_t kStackPrisonerFlag = 1;
constexpr bool HasPrisonerFlag(std::int32_t flags) { return (flags & kStackPrisonerFlag) != 0; }
// Stack k of a party whose num_stacks lies at numStacksPos.
constexpr std::int32_t StackPos(std::int32_t numStacksPos, std::int32_t k) { return numStacksPos + 4 + kStackSize * k; }

// The player party's stack record of stack k: none for a hero; experience, upgradeable
// count and 32 dna values below stack 32; experience and upgradeable count from there on.
inline constexpr std::int32_t kFullStackRecord = 136;
inline constexpr std::int32_t kShortStackRecord = 8;
inline constexpr std::int32_t kFullRecordStacks = 32;
inline constexpr std::int32_t kStackRecordDnas = 32;  // int32 each, after the experience and upgradeable count
static_assert(kFullStackRecord == kShortStackRecord + 4 * kStackRecordDnas);

constexpr std::int32_t StackRecordSizeAt(std::size_t k, bool hero) {
    if (hero) return 0;
    return k < static_cast<std::size_t>(kFullRecordStacks) ? kFullStackRecord : kShortStackRecord;
}

// Troop 0 is the player, the main party's first stack.
inline constexpr std::int32_t kPlayerTroop = 0;

// A skill level is four bits of the troop's skill words.
inline constexpr int kHighestSkillLevel = 15;

// Native's troop slots.
inline constexpr std::int32_t kOccupationSlot = 2;  // what the hero is
inline constexpr std::int32_t kKingdomHeroOccupation = 2;  // a king or a lord
inline constexpr std::int32_t kCompanionOccupation = 5;    // a companion in the player's employ
inline constexpr std::int32_t kKingdomLadyOccupation = 6;
inline constexpr std::int32_t kRenownSlot = 7;  // an int64, troop 0's renown
inline constexpr std::int32_t kLedPartySlot = 10;  // the party the hero leads
inline constexpr std::int32_t kBannerSlot = 13;
inline constexpr std::int32_t kRelationSlot = 22;  // the hero's relation to the player

// Native's party slots.
inline constexpr std::int32_t kPartyTypeSlot = 0;
inline constexpr std::int32_t kCastleParty = 2;
inline constexpr std::int32_t kTownParty = 3;
inline constexpr std::int32_t kVillageParty = 4;
inline constexpr std::int32_t kLordWarParty = 13;
inline constexpr std::int32_t kPartyLordSlot = 7;  // the fief's lord, a troop
inline constexpr std::int32_t kPartyRelationSlot = 26;  // the party's relation with the player
inline constexpr std::int32_t kPartyWealthSlot = 49;
inline constexpr std::int32_t kPartyProsperitySlot = 50;
inline constexpr std::int32_t kBoundFiefSlot = 120;  // a village's town or castle
inline constexpr std::int32_t kFarmerPartySlot = 122;
// The game's rule for a town's or castle's banner icon in Native and the modules that keep
// its banners: the lord's banner (a scene prop) less the first banner's scene prop, plus
// the first banner's map icon.
inline constexpr std::int64_t kNativeBannerOffset = -197;

// The game's clock: game_time counts this many units per game hour.
inline constexpr std::int64_t kTimeUnitsPerHour = 100000;

// A quest's progression bits: shown as active, and concluded (no longer active).
inline constexpr std::int32_t kQuestActive = 0x100;
inline constexpr std::int32_t kQuestConcluded = 0x1000;

// Native's quest slots.
inline constexpr std::int32_t kQuestXpRewardSlot = 21;
inline constexpr std::int32_t kQuestGoldRewardSlot = 22;
inline constexpr std::int32_t kQuestExpirySlot = 23;    // days until it expires
inline constexpr std::int32_t kQuestCooldownSlot = 25;  // days left before it is offered again
// The longest of both, in days.
inline constexpr std::int64_t kQuestLongestDays = 365;

// Native's triggers that restock the merchants (the goods, armour, weapon and horse
// merchants), each rearmed this many hours after it fires; a trigger's check timer holds
// when it last fired.
inline constexpr std::int32_t kFirstRestockTrigger = 1;
inline constexpr std::int32_t kRestockTriggers = 4;
inline constexpr std::int64_t kRestockPeriodHours = 168;
// A trigger's check_timer follows its int32 status.
inline constexpr std::int32_t kTriggerCheckTimerOffset = 4;

// The module variables the editor knows by the names Native's variables.txt gives them
// (and the modules built on it): the player's honour and right to rule, which the
// character window and the table show as the player's, and the player's kingdom.
struct PlayerVariableName {
    std::string_view Name;   // in variables.txt
    std::string_view Shown;  // as the table names it
};
inline constexpr std::array<PlayerVariableName, 2> kPlayerVariables = {{
    {"player_honor", "honour"},
    {"player_right_to_rule", "right to rule"},
}};
inline constexpr std::string_view kPlayersKingdomVariable = "players_kingdom";

}  // namespace vantorel

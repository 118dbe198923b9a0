#pragma once
// Builds small but complete saves: every section in file order, laid out by the game
// version's rules, so that a save walker reads each one to its last byte.

#include "save/save_format.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorel::demo {

inline constexpr std::uint64_t kPlayerTroopFlags = 0x10000010;
inline constexpr std::uint64_t kMainPartyFlags = 0x100000;

// A built file and where its fields ended up. -1 marks a field the file does not hold.
struct BuiltSave {
    std::string bytes;
    std::int32_t playerNamePos = -1;     // the header player_name string's length field
    std::int32_t globalsPos = -1;         // global variable 0
    std::int32_t troop0Pos = -1;          // first byte of troop 0's record (its num_slots)
    std::int32_t inventoryPos = -1;       // I: troop 0's inventory_items (-1 without its hero block)
    std::int32_t faceKeysPos = -1;        // F = I + 848
    std::int32_t renownPos = -1;          // troop 0's slot 7 (troop0 + 4 + 56)
    std::int32_t numStacksPos = -1;       // party record 0's num_stacks field
    std::int32_t stackRecordsPos = -1;    // first byte of the player party stack records
    std::vector<std::int32_t> questSlotsPos;  // per quest, its num_slots
    std::vector<std::int32_t> factionRelationsPos;  // per faction, the first byte of its relations
    // Per stack of party record 0: the offset of its entry (for a hero, where it would be)
    // and its size, 0, 8 or 136.
    std::vector<std::int32_t> stackRecordPos;
    std::vector<std::int32_t> stackRecordSizes;
};

using ItemSlot = std::pair<std::int32_t, std::uint32_t>;  // item_kind_id (-1 = empty), item_flags

template <std::size_t N>
constexpr std::array<ItemSlot, N> EmptyItemSlots() {
    std::array<ItemSlot, N> slots{};
    slots.fill({-1, 0});
    return slots;
}

struct TroopFields {  // one troop record
    std::uint64_t flags = 0;          // kHeroFlag = hero
    std::vector<std::int64_t> slots;  // empty means the save's slot count of zeros
    std::array<std::int32_t, 4> attributes{};
    std::array<float, 7> proficiencies{};
    std::array<std::uint32_t, 6> skills{};
    std::int32_t siteIdAndEntryNo = 0;
    std::int32_t skillPoints = 0, attributePoints = 0, proficiencyPoints = 0, level = 1;
    // the hero block, written when the record carries one
    std::uint32_t gold = 0;
    std::int32_t experience = 0;
    float health = 50.f;
    std::int32_t factionId = 0;
    std::array<ItemSlot, 96> inventory = EmptyItemSlots<96>();
    std::array<ItemSlot, 10> equipped = EmptyItemSlots<10>();
    std::array<std::uint64_t, 4> faceKeys{};
    bool renamed = false;  // the names are stored only after 1011
    std::string name, namePlural;
    std::int32_t classNo = 0;  // after 1011 only
};

struct StackFields {
    std::int32_t troop, count, wounded = 0, flags = 0;  // flags bit 0 = prisoners
};

// Everything a valid party record holds after its stack list.
struct PartyTail {
    float bearing = 0.f;
    bool renamed = false;
    std::string extraText;
    std::array<float, 6> state{};  // morale, hunger, unused, patrol_radius, initiative, helpfulness
    std::int32_t labelVisible = 0;
    float banditAttraction = 0.f;
    std::int32_t marshall = 0;
    std::int64_t ignorePlayerTimer = 0;
    std::int32_t bannerMapIcon = 0, extraMapIcon = 0;
    std::array<float, 4> extraMapIconMotion{};  // up/down distance and frequency, rotate and fade frequency
    std::int32_t attachedTo = 0;
    bool isAttached = false;
    std::vector<std::int32_t> attachedIds, particleSystemIds;
    std::vector<std::int64_t> slots;
};

struct PartyFields {  // one valid party record; its notes are empty
    std::string id, name;
    std::uint64_t flags = 0;
    // menu_id, party_template_id, faction_id, personality, default_behavior, current_behavior,
    // default_behavior_object_id, current_behavior_object_id
    std::array<std::int32_t, 8> ids{};
    std::array<float, 7> positions{};  // initial x/y, target x/y, x/y/z
    std::vector<StackFields> stacks;
    PartyTail tail;
};

struct FactionFields {  // one faction record; its notes are empty
    std::string name;
    bool renamed = false;
    std::uint32_t color = 0xAAAAAA;
    std::vector<float> relations;  // its relation with each faction of the save, in order
};

struct TriggerFields {  // one trigger record
    std::int32_t status = 0;
    std::int64_t checkTimer = 0, delayTimer = 0, rearmTimer = 0;
};

struct QuestFields {  // one quest record; its notes hold the first text only
    std::int32_t progression = 0, giver = -1, number = 0;
    float startDate = 0.f;
    std::string title, text, giverName, note;
    std::vector<std::int64_t> slots;
};

struct StackRecordFields {
    float experience;
    std::int32_t numUpgradeable;
};

class FieldWriter;

class GameSave {
public:
    // Any version: 1011 (the original game), 1100, 1140, 1168, 1174 ...
    explicit GameSave(std::int32_t version);

    // The header player_name and party record 0's name.
    GameSave& PlayerName(std::string utf8);
    // The troops' slot count: 256 by default, 128 up to 1011.
    GameSave& SlotCount(std::int32_t numSlots);
    // Troop 0 is the player, a hero with kPlayerTroopFlags; the other 39 default troops are
    // regular. A higher index grows the list with regular troops.
    GameSave& Troop(std::int32_t index, TroopFields troop);
    TroopFields& TroopAt(std::int32_t index);
    // Appended to party record 0 after stack 0 (troop 0, one man); grows the troop list to
    // hold the stack's troop.
    GameSave& Stack(StackFields stack);
    // The values of a stack's player party stack record; a hero's stack has none.
    GameSave& StackRecord(std::int32_t stackIndex, float experience, std::int32_t numUpgradeable);
    // The bearing after party record 0's stacks (1.5 by default).
    GameSave& PartyFloatAfterStacks(float bearing);
    // The module setting of the original game: every troop record carries the hero block.
    // On by default up to 1011, off after.
    GameSave& AllTroopsCarryHeroBlock(bool carried);
    // 100000 units per game hour; the header's date and counters follow it.
    GameSave& GameTime(std::uint64_t units);
    // Replaces the three default factions (commoners, a renamed Swadia, outlaws); throws
    // std::invalid_argument unless each has a relation with every one.
    GameSave& Factions(std::vector<FactionFields> factions);
    // Replaces the three default triggers.
    GameSave& Triggers(std::vector<TriggerFields> triggers);
    // Replaces the two default quests (the first with four slots, the second empty).
    GameSave& Quests(std::vector<QuestFields> quests);
    // Replaces the six default values of the global variables.
    GameSave& GlobalVariables(std::vector<std::int64_t> values);
    PartyFields& MainParty();
    const PartyFields& MainParty() const;
    // Appends a valid party record; its id is its index among the records.
    GameSave& Party(PartyFields party);
    std::int32_t PartyCount() const { return static_cast<std::int32_t>(parties_.size()); }
    // The same with these stacks and the tail of a party on the map; the troop list grows
    // to hold their troops.
    GameSave& Party(std::string id, std::string name, std::vector<StackFields> stacks);
    // Party record index, a valid one; throws std::out_of_range for an invalid or missing
    // record. The default records after the main party: 1 the town "p_town_1", 3 the lord
    // "p_lord_3", 4 the looters "p_looters_7"; 2, 5 and 6 are invalid.
    PartyFields& PartyAt(std::int32_t index);

    BuiltSave Build() const;

private:
    bool CarriesHeroBlock(const TroopFields& troop) const;
    std::int32_t ItemKindCount() const;
    StackRecordFields StackRecordValues(std::int32_t stackIndex) const;
    void WriteHeader(FieldWriter& out, BuiltSave& built) const;
    void WriteTriggers(FieldWriter& out) const;
    void WriteQuests(FieldWriter& out, BuiltSave& built) const;
    void WriteFactions(FieldWriter& out, BuiltSave& built) const;
    void WritePartyRecords(FieldWriter& out, BuiltSave& built) const;
    void WriteStackRecords(FieldWriter& out, BuiltSave& built) const;
    void WriteTroops(FieldWriter& out, BuiltSave& built) const;

    std::int32_t version_;
    std::int32_t slotCount_;
    bool allTroopsCarryHeroBlock_;
    std::uint64_t gameTime_;
    std::string playerName_;
    std::vector<FactionFields> factions_;
    std::vector<std::int64_t> globals_;
    std::vector<TriggerFields> triggers_;
    std::vector<QuestFields> quests_;
    std::vector<TroopFields> troops_;
    std::vector<std::optional<PartyFields>> parties_;  // no value: an invalid record
    std::map<std::int32_t, StackRecordFields> stackRecords_;
};

// A town, castle or village of Native: slot 0 its kind, slot 7 its lord, the record's
// faction, and its prosperity, wealth and relation with the player in slots 50, 49, 26.
struct FiefFields {
    std::string id, name;
    std::int32_t kind;  // kTownParty, kCastleParty, kVillageParty
    std::int32_t faction, lord;
    std::int32_t prosperity = 50, wealth = 0, relation = 0;
    std::int32_t banner = 0;       // a town's or castle's banner icon
    std::int32_t boundTo = -1;     // a village's town or castle (slot 120)
    std::int32_t farmers = 0;      // a village's farmer party (slot 122)
};
PartyFields FiefParty(const FiefFields& fief);

// A save from a new game's first day: the main party holds only the player, its bearing is
// 0.0, and the 50 records of 16 bytes from where stack 1 would be never have bytes 2 and 3
// both non-zero.
BuiltSave FirstDaySave(std::int32_t version);

// The demo module's heroes: the companions Borcha and Marnid, the Swadian lord Count
// Klargus.
inline constexpr std::int32_t kDemoCompanion = 36;
inline constexpr std::int32_t kDemoSecondCompanion = 37;
inline constexpr std::int32_t kDemoLord = 38;
// Klargus's banner (troop slot 13) and the constant that makes a fief's banner icon of it.
inline constexpr std::int32_t kDemoLordBanner = 263;
inline constexpr std::int32_t kDemoBannerOffset = -197;

// The demo's fiefs, by party record (the record's id): Swadia's town Praven and castle
// Culmarr with its village Yaragar, all Klargus's; the Vaegirs' town Reyvadin and castle
// Tilbaut without a lord, Tilbaut's garrison (kDemoTilbautGarrison) holding Klargus prisoner;
// Tilbaut's villages Burglen (the Vaegirs') and Azgad (Swadia's,
// without a lord); the player's village Nomar, bound to Reyvadin; the farmers of Yaragar
// and of Burglen.
inline constexpr std::int32_t kDemoPraven = 7;
inline constexpr std::int32_t kDemoCulmarr = 8;
inline constexpr std::int32_t kDemoReyvadin = 9;
inline constexpr std::int32_t kDemoTilbaut = 10;
inline constexpr std::int32_t kDemoYaragar = 11;
inline constexpr std::int32_t kDemoBurglen = 12;
inline constexpr std::int32_t kDemoAzgad = 13;
inline constexpr std::int32_t kDemoNomar = 14;
inline constexpr std::int32_t kDemoYaragarFarmers = 15;
inline constexpr std::int32_t kDemoBurglenFarmers = 16;
// Tilbaut's stacks: 30 Vaegir recruits (4 wounded), 12 footmen, 8 archers (1 wounded);
// 6 Swadian recruits and Klargus held prisoner.
inline const std::vector<StackFields> kDemoTilbautGarrison = {{8, 30, 4}, {9, 12}, {10, 8, 1}, {2, 6, 0, 1}, {kDemoLord, 1, 0, 1}};
inline constexpr std::int32_t kDemoSwadia = 5;
inline constexpr std::int32_t kDemoVaegirs = 6;
inline constexpr std::int32_t kDemoPlayerSupporters = 4;

// The demo module's global variables, as its variables.txt names them: 12 values, the
// last two unnamed.
inline constexpr int kDemoVariableCount = 12;
inline constexpr int kDemoNamedVariables = 10;
inline constexpr int kDemoRightToRule = 2;  // player_right_to_rule, 15
inline constexpr int kDemoHonor = 3;        // player_honor, 37
inline constexpr int kDemoLuck = 6;         // g_player_luck, 198

// The demo's quests, in the order of its quests.txt: 0 "Deliver a letter", active,
// given by Klargus at hour 150.5, with 32 slots (1,200 xp and 800 denars, 12 days until
// it expires); 1 "Hunt down a fugitive", active, given by Marnid at hour 200, with 16
// slots (no expiry); 2 "Follow a spy", concluded; 3 "Escort a lady", not active, with
// 32 slots and 9 days before it is offered again. The merchants' restock triggers (1 to
// 4) last fired at hour 174, so they fire next at hour 342, 120.5 hours after the demo's
// hour 221.5.
inline constexpr int kDemoQuestCount = 4;
inline constexpr int kDemoActiveQuest = 0;
inline constexpr int kDemoShortQuest = 1;
inline constexpr int kDemoConcludedQuest = 2;
inline constexpr int kDemoIdleQuest = 3;
inline constexpr std::int64_t kDemoQuestExpiry = 12;
inline constexpr std::int64_t kDemoQuestCooldown = 9;

// A save (version 1174) for the bundled demo game's Native module: the player at level 9
// with twelve filled slots and a renown of 1250, alone in the party; the player and
// Swadia at war, and three wars between the kingdoms; the three heroes with their
// relations to the player, 5, 2 and -12, in slot 22; Klargus a kingdom's lord with his
// banner; the fiefs above; an honour of 37 and a right to rule of 15 among its global
// variables; the quests and triggers above.
GameSave DemoPlayer();
// The bundled demo's save: the player with Borcha, three stacks of regular troops,
// Marnid and two stacks of prisoners; DemoSaveFields before it is built.
GameSave DemoSaveFields();
BuiltSave DemoSave();

}  // namespace vantorel::demo

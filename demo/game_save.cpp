/*
 * Builds the bytes of a save file together with the offsets of chosen fields. GameSave holds the
 * content as plain structs (troops, parties, quests, factions, globals) behind setters that return
 * the object for chaining. Build writes the sections in a fixed order through a FieldWriter, which
 * appends little-endian values and checks VersionGates to add or skip version-dependent fields.
 * BuiltSave receives both the bytes and the positions recorded along the way. FirstDaySave,
 * DemoPlayer and DemoSave shape particular saves on top of the constructor's defaults.
 */
#include "demo/game_save.h"

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>

namespace vantorel::demo {

namespace {

// Game time is counted in these units. The header derives its float hours and its hour, day, week
// and month counts from it.
constexpr std::uint64_t kUnitsPerHour = 100000;
// The constructor grows the troop list to this many rows.
constexpr std::int32_t kDefaultTroops = 40;
// The least number of item kinds written; ItemKindCount raises it to cover every kind a troop
// holds.
constexpr std::int32_t kDefaultItemKinds = 24;
constexpr std::int32_t kInfoPageNotes = 16;
// Entries in each full stack record's dna list.
constexpr std::int32_t kTroopDnas = 32;

}  // namespace

// Appends little-endian fields to the file being built.
class FieldWriter {
public:
    // The gates are chosen once from the version, and every version-dependent write asks them.
    explicit FieldWriter(std::int32_t version) : gates_(version) {}

    const VersionGates& Gates() const { return gates_; }
    // The offset the next field will start at; Build stores these in BuiltSave.
    std::int32_t Pos() const { return static_cast<std::int32_t>(bytes_.size()); }
    std::int32_t NoteCount() const { return gates_.Notes(); }

    FieldWriter& Bytes(std::string_view bytes) {
        bytes_ += bytes;
        return *this;
    }
    // Written through Bits, lowest byte first: 0x01020304 gives 04 03 02 01, and -1 gives FF FF FF
    // FF.
    FieldWriter& Int32(std::int32_t value) { return Bits(static_cast<std::uint32_t>(value), 4); }
    FieldWriter& UInt32(std::uint32_t value) { return Bits(value, 4); }
    FieldWriter& Int64(std::int64_t value) { return Bits(static_cast<std::uint64_t>(value), 8); }
    FieldWriter& UInt64(std::uint64_t value) { return Bits(value, 8); }
    // bit_cast writes the float's exact bit pattern.
    FieldWriter& Float(float value) { return Bits(std::bit_cast<std::uint32_t>(value), 4); }
    FieldWriter& Bool(bool value) { return Bits(value ? 1 : 0, 1); }
    FieldWriter& Count(std::size_t count) { return Int32(static_cast<std::int32_t>(count)); }
    // An int32 length and then the raw bytes, with no terminator: "ab" gives 02 00 00 00 61 62.
    FieldWriter& String(std::string_view text) { return Count(text.size()).Bytes(text); }

    FieldWriter& Slots(std::span<const std::int64_t> values) {
        Count(values.size());
        for (std::int64_t value : values) Int64(value);
        return *this;
    }
    FieldWriter& Ids(std::span<const std::int32_t> ids) {
        Count(ids.size());
        for (std::int32_t id : ids) Int32(id);
        return *this;
    }
    // No count is written: the reader knows the number of slots.
    FieldWriter& Items(std::span<const ItemSlot> items) {
        for (const auto& [kind, flags] : items) Int32(kind).UInt32(flags);
        return *this;
    }
    // Writes count notes: the given texts first, then empty ones. The available bool exists
    // only after 1011.
    FieldWriter& Notes(std::int32_t count, std::initializer_list<std::string_view> texts = {}) {
        auto text = texts.begin();
        for (std::int32_t i = 0; i < count; ++i) {
            // Texts past count are ignored; missing ones become empty notes.
            const std::string_view note = text != texts.end() ? *text++ : std::string_view{};
            // Each note is its text followed by two zero int32s.
            String(note).Int32(0).Int32(0);
            if (gates_.Warband) Bool(!note.empty());
        }
        return *this;
    }

    // Build calls this once, at the end; the writer's buffer is moved out.
    std::string Take() { return std::move(bytes_); }

private:
    FieldWriter& Bits(std::uint64_t bits, int count) {
        // Byte i holds bits 8i to 8i+7 of the value.
        for (int i = 0; i < count; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
        return *this;
    }

    VersionGates gates_;
    std::string bytes_;
};

namespace {

TroopFields PlayerTroop() {
    TroopFields troop;
    troop.flags = kPlayerTroopFlags;
    troop.attributes = {12, 9, 7, 8};
    troop.proficiencies = {92.5f, 61.25f, 70.f, 55.75f, 23.f, 40.5f, 23.f};
    troop.skills = {0x00000321, 0x00021002, 0x01000000, 0x00000000, 0x00001000, 0x00000000};
    troop.skillPoints = 1;
    troop.attributePoints = 2;
    troop.proficiencyPoints = 5;
    troop.level = 6;
    troop.gold = 1320;
    troop.experience = 5480;
    troop.health = 47.f;
    // Item slots are {kind, flags} pairs. ItemKindCount raises the kind count to cover each kind
    // used here.
    troop.inventory[0] = {5, 0x0A000000};
    troop.inventory[1] = {12, 0x00000023};
    troop.inventory[4] = {17, 0};
    troop.inventory[7] = {-1, 0x05000000};  // an empty slot with a leftover modifier
    troop.equipped[0] = {3, 0x02000000};
    troop.equipped[4] = {9, 0};
    troop.equipped[5] = {21, 0x000000AF};
    troop.faceKeys = {0x1234'5678'9ABC'DEF0, 0x0FED'CBA9'8765'4321, 0x2468'ACE0'1357'9BDF, 0x0F1E'2D3C'4B5A'6978};
    return troop;
}

// Every value comes from the index, so the filler troops differ. Index 10 gives attributes {7, 8,
// 4, 5}, proficiencies 70, level 11 and class 1.
TroopFields RegularTroop(std::int32_t index) {
    TroopFields troop;
    troop.attributes = {6 + index % 9, 5 + index % 7, 4, 4 + index % 3};
    troop.proficiencies.fill(static_cast<float>(20 + 5 * (index % 11)));
    troop.skills[0] = static_cast<std::uint32_t>(index % 5);
    troop.level = 1 + index % 24;
    troop.classNo = index % 3;
    return troop;
}

PartyFields MainPartyRecord() {
    PartyFields party;
    party.id = "p_main_party";
    party.flags = kMainPartyFlags;
    party.ids = {0, 0, 0, 0, 0, 0, -1, -1};  // menu_id and party_template_id 0
    party.positions = {56.25f, 43.5f, 56.25f, 43.5f, 57.f, 44.75f, 0.f};
    party.stacks = {{0, 1}};
    party.tail.bearing = 1.5f;
    party.tail.state = {72.f, 3.5f, 0.f, 0.f, 1.f, 1.f};
    party.tail.labelVisible = 1;
    party.tail.banditAttraction = 1.f;
    party.tail.marshall = -1;
    party.tail.bannerMapIcon = -1;
    party.tail.extraMapIcon = -1;
    party.tail.attachedTo = -1;
    party.tail.slots = {0, 0, 0, 14, 0, 3};
    return party;
}

// Shared defaults for every party but the main one; callers then set their own fields on top.
PartyFields OtherParty(std::string id, std::string name, std::vector<StackFields> stacks) {
    PartyFields party;
    party.id = std::move(id);
    party.name = std::move(name);
    party.flags = 0x0000'0400'0000'0201;
    party.ids = {0, 3, 1, 2, 1, 1, -1, -1};
    party.positions = {-12.5f, 30.f, -12.5f, 30.f, -11.75f, 31.25f, 0.5f};
    party.stacks = std::move(stacks);
    party.tail.bearing = 3.25f;
    party.tail.state = {60.f, 0.f, 0.f, 2.f, 1.f, 0.5f};
    party.tail.marshall = -1;
    party.tail.bannerMapIcon = -1;
    party.tail.extraMapIcon = -1;
    party.tail.attachedTo = -1;
    party.tail.slots = {1, 0, 7};
    return party;
}

// Record 0 and a town with a lord's party attached to it, looters holding prisoners, and
// three invalid records among them.
std::vector<std::optional<PartyFields>> DefaultParties() {
    PartyFields town = OtherParty("p_town_1", "Sargoth", {{14, 40, 3}, {15, 12}});
    // Record 3 is the lord, because record 2 is left invalid.
    town.tail.attachedIds = {3};
    town.tail.particleSystemIds = {2, 5};
    PartyFields lord = OtherParty("p_lord_3", "Лорд Раглав", {{22, 1}, {14, 25, 6}, {16, 9}});
    lord.tail.renamed = true;
    lord.tail.extraText = "(besieging)";
    // Record 1 is the town, matching the town's attachedIds.
    lord.tail.attachedTo = 1;
    lord.tail.isAttached = true;
    PartyFields looters = OtherParty("p_looters_7", "Looters", {{31, 11, 2}, {7, 2, 0, 1}});
    looters.tail.particleSystemIds = {9};
    // Each nullopt is written as an invalid record: a single int32 0.
    return {MainPartyRecord(), town, std::nullopt, lord, looters, std::nullopt, std::nullopt};
}

void WriteGameBlock(FieldWriter& out) {
    out.Int32(0);  // unused
    out.Float(0.25f).Float(0.125f).Float(1.3f).Float(4.f);  // cloud, haze, average difficulty and its period
    out.String("").Bool(false);  // unused
    // tutorial_flags, default_prisoner_price, encountered_party_1_id, encountered_party_2_id,
    // current_menu_id, current_site_id, current_entry_no, current_mission_template_id,
    // party_creation_min_random_value, party_creation_max_random_value
    for (std::int32_t value : {3, 50, 4, -1, 12, -1, 0, -1, 0, 100}) out.Int32(value);
    out.String("You have reached the town of Sargoth.");
    for (int i = 0; i < 6; ++i) out.Int32(0);
    out.Int64(0);
    out.Float(0.f);  // rest_period
    out.Int32(0).Int32(0).Int32(0);  // rest_time_speed, rest_is_interactive, rest_remain_attackable
    // Only Warband versions append the nine class names.
    if (!out.Gates().Warband) return;
    for (std::string_view name : {"Infantry", "Archers", "Cavalry", "", "", "", "", "", ""}) out.String(name);
}

void WriteSimpleTriggers(FieldWriter& out) {
    const std::int64_t checkTimers[] = {0, 500'000, 2'400'000, 12'000'000};
    out.Slots(checkTimers);
}

std::vector<TriggerFields> DefaultTriggers() { return {{0, 2'400'000, 0, 0}, {1, 0, 100'000, 0}, {2, 48'000, 0, 7'200'000}}; }

std::vector<QuestFields> DefaultQuests() {
    return {{1, 12, 3, 96.5f, "Deliver letters", "Take the letters to the lord of Praven.", "King Harlaus",
             "Harlaus asked you to deliver letters to Praven.", {1, 0, 12, 3}},
            {0, -1, 0, 0.f, "", "", "", "", {}}};
}

// Two pages of notes. The empty second text on the first page writes an unavailable note on
// Warband versions.
void WriteInfoPages(FieldWriter& out) {
    out.Int32(2);
    out.Notes(kInfoPageNotes, {"The Kingdom of Swadia", "", "Ruled by King Harlaus."});
    out.Notes(kInfoPageNotes);
}

void WriteSites(FieldWriter& out) {
    // Three sites, holding 0, 2 and 3 slot values.
    const std::vector<std::int64_t> sites[] = {{}, {1, 2}, {0, 5, -1}};
    out.Count(std::size(sites));
    for (const auto& slots : sites) out.Slots(slots);
}

// Each faction carries one relation per faction, three here, as Factions requires of any
// replacement.
std::vector<FactionFields> DefaultFactions() {
    return {{"Commoners", false, 0xAAAAAA, {1.f, 0.f, -0.05f}},
            {"Kingdom of Swadia", true, 0xDD8844, {0.f, 1.f, -0.5f}},
            {"Outlaws", false, 0x888888, {-0.05f, -0.5f, 1.f}}};
}

void WriteMapTracks(FieldWriter& out) {
    out.Int32(3);
    for (int i = 0; i < 3; ++i) {
        const float x = 10.5f + static_cast<float>(i);
        out.Float(x).Float(-x).Float(0.25f).Float(0.75f * static_cast<float>(i)).Float(2.f).Int32(i);
    }
}

void WritePartyTemplates(FieldWriter& out) {
    out.Int32(3);
    for (std::int32_t i = 0; i < 3; ++i) {
        // Template i holds i slots, each of value i. Template 2 writes 5, 2, 1, then the slots {2,
        // 2}.
        const std::vector<std::int64_t> slots(static_cast<std::size_t>(i), i);
        out.Int32(2 * i + 1).Int32(i).Int32(i / 2).Slots(slots);
    }
}

// Writes a valid record (valid, raw_id and id, then the rest) and returns the offset of its
// num_stacks.
std::int32_t WriteParty(FieldWriter& out, const PartyFields& party, std::int32_t index) {
    // The record index is written twice, as raw_id and as id.
    out.Int32(1).Int32(index).Int32(index).String(party.id).String(party.name).UInt64(party.flags);
    for (std::int32_t id : party.ids) out.Int32(id);
    for (float position : party.positions) out.Float(position);
    // The offset of the stack count, taken before the count is written.
    const std::int32_t numStacks = out.Pos();
    out.Count(party.stacks.size());
    for (const StackFields& s : party.stacks) out.Int32(s.troop).Int32(s.count).Int32(s.wounded).Int32(s.flags);
    const PartyTail& tail = party.tail;
    out.Float(tail.bearing).Bool(tail.renamed).String(tail.extraText);
    for (float value : tail.state) out.Float(value);
    out.Int32(tail.labelVisible).Float(tail.banditAttraction);
    // Each gated field is written only for versions whose gate is set, keeping the record's layout
    // in step with the reader.
    if (out.Gates().Marshall) out.Int32(tail.marshall);
    out.Int64(tail.ignorePlayerTimer).Int32(tail.bannerMapIcon);
    if (out.Gates().MapIcons) {
        out.Int32(tail.extraMapIcon);
        for (float value : tail.extraMapIconMotion) out.Float(value);
    }
    if (out.Gates().PartyExtra) out.Int32(-1);
    if (out.Gates().Warband) out.Int32(tail.attachedTo);
    out.Bool(tail.isAttached).Ids(tail.attachedIds).Ids(tail.particleSystemIds);
    // The notes and then the slots close every record.
    out.Notes(out.NoteCount()).Slots(tail.slots);
    return numStacks;
}

// A non-hero stack's entry: experience, num_upgradeable and, for the first 32 stacks, 32
// troop_dnas, distinct and non-zero across all entries.
void WriteStackRecord(FieldWriter& out, std::int32_t stackIndex, StackRecordFields values) {
    out.Float(values.experience).Int32(values.numUpgradeable);
    // Stacks from kFullRecordStacks on get only the two leading fields: 8 bytes instead of 136.
    if (stackIndex >= kFullRecordStacks) return;
    for (std::int32_t i = 1; i <= kTroopDnas; ++i) {
        // n runs from 1 to 32 for stack 0 and from 33 to 64 for stack 1, so no n repeats.
        const auto n = static_cast<std::uint32_t>(stackIndex * kTroopDnas + i);
        out.UInt32(n * 2654435761u);  // an odd factor keeps distinct values distinct and non-zero
    }
}

// Three event records, of which the second is invalid.
void WriteMapEvents(FieldWriter& out) {
    out.Int32(3).Int32(5);  // records, events created
    out.Int32(1).Int32(3).String("").Int32(1);  // valid, id, unused, type (battle)
    for (float value : {20.5f, -8.25f, 20.5f, -8.25f, 0.f, 0.f}) out.Float(value);
    out.Int32(4).Int32(3).Int64(150'000).Float(0.5f);  // attacker, defender, simulation timer, next
    // The second record: only its valid flag, 0.
    out.Int32(0);
    out.Int32(1).Int32(4).String("").Int32(2);
    for (float value : {-3.f, 14.75f, -3.f, 14.75f, 0.f, 0.f}) out.Float(value);
    out.Int32(3).Int32(1).Int64(0).Float(0.f);
}

// Returns the offset of the hero block's inventory_items. Up to 1011 the block begins with
// faction_id and holds level where Warband holds faction_id, and its notes close it.
std::int32_t WriteHeroBlock(FieldWriter& out, const TroopFields& troop) {
    const bool warband = out.Gates().Warband;
    // Before Warband, faction_id leads the block and level takes its place after health.
    if (!warband) out.Int32(troop.factionId);
    out.UInt32(troop.gold).Int32(troop.experience).Float(troop.health);
    out.Int32(warband ? troop.factionId : troop.level);
    // Inventory entries start here; the face keys follow 848 bytes on.
    const std::int32_t inventory = out.Pos();
    out.Items(troop.inventory).Items(troop.equipped);
    for (std::uint64_t key : troop.faceKeys) out.UInt64(key);
    // Before Warband the notes close the block, and no rename field exists.
    if (!warband) {
        out.Notes(out.NoteCount());
        return inventory;
    }
    out.Bool(troop.renamed);
    // The name and plural name are written only for a renamed hero.
    if (troop.renamed) out.String(troop.name).String(troop.namePlural);
    return inventory;
}

// Returns the offset of the inventory_items, -1 without the hero block.
std::int32_t WriteTroop(FieldWriter& out, const TroopFields& troop, bool heroBlock,
                        std::span<const std::int64_t> zeroSlots) {
    const bool warband = out.Gates().Warband;
    // A troop without its own slots gets slotCount_ zeros.
    out.Slots(troop.slots.empty() ? zeroSlots : std::span<const std::int64_t>(troop.slots));
    for (std::int32_t attribute : troop.attributes) out.Int32(attribute);
    for (float proficiency : troop.proficiencies) out.Float(proficiency);
    for (std::uint32_t word : troop.skills) out.UInt32(word);
    // On Warband the notes sit between skills and flags, and level and class follow later.
    if (warband) out.Notes(out.NoteCount());
    out.UInt64(troop.flags).Int32(troop.siteIdAndEntryNo);
    out.Int32(troop.skillPoints).Int32(troop.attributePoints).Int32(troop.proficiencyPoints);
    if (warband) out.Int32(troop.level);
    const std::int32_t inventory = heroBlock ? WriteHeroBlock(out, troop) : -1;
    if (warband) out.Int32(troop.classNo);
    return inventory;
}

// Kind i gets three slots: i % 4, 0 and 10 * i.
void WriteItemKinds(FieldWriter& out, std::int32_t count) {
    out.Int32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t slots[] = {i % 4, 0, 10 * i};
        out.Slots(slots);
    }
}

bool IsHero(const TroopFields& troop) { return (troop.flags & kHeroFlag) != 0; }

// The demo module's eleven factions, in the order of its factions.txt, some way into a
// game: the player (and the player's supporters) at war with Swadia, Swadia with the
// Khergits, the Vaegirs with the Nords and the Rhodoks with the Sarranids.
std::vector<FactionFields> DemoFactions() {
    std::vector<FactionFields> factions = {
        {"No Faction", false, 0xFFAAAAAA, {}},          {"Commoners", false, 0xFFAAAAAA, {}},
        {"Outlaws", false, 0xFF888888, {}},             {"Player Faction", false, 0xFFAAAAAA, {}},
        {"Player's Supporters", false, 0xFFFF4433, {}}, {"Kingdom of Swadia", false, 0xFFEE7744, {}},
        {"Kingdom of Vaegirs", false, 0xFFCCBB99, {}},  {"Khergit Khanate", false, 0xFFCC99FF, {}},
        {"Kingdom of Nords", false, 0xFF33DDDD, {}},    {"Kingdom of Rhodoks", false, 0xFF33DD33, {}},
        {"Sarranid Sultanate", false, 0xFFDDDD33, {}}};
    // The entries on the diagonal: each faction's relation with itself.
    constexpr float kCoherence[] = {0.9f, 0.1f, 0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
    struct Pair {
        std::size_t a, b;
        float relation;
    };
    constexpr Pair kPairs[] = {{1, 2, -0.6f},  {1, 3, 0.1f},   {2, 3, -0.15f}, {3, 4, 1.f},    {2, 5, -0.05f},
                               {2, 6, -0.05f}, {2, 7, -0.05f}, {2, 8, -0.05f}, {2, 9, -0.05f}, {2, 10, -0.05f},
                               {3, 5, -0.5f},  {4, 5, -0.5f},  {5, 7, -0.4f},  {6, 8, -0.4f},  {9, 10, -0.4f},
                               {5, 9, 0.2f}};
    // Every relation starts at 0 with the diagonal from kCoherence; the pairs are then set in both
    // directions, so {5, 7, -0.4} makes Swadia and the Khergits -0.4 each way.
    for (std::size_t f = 0; f < factions.size(); ++f) {
        factions[f].relations.assign(factions.size(), 0.f);
        factions[f].relations[f] = kCoherence[f];
    }
    for (const Pair& pair : kPairs) {
        factions[pair.a].relations[pair.b] = pair.relation;
        factions[pair.b].relations[pair.a] = pair.relation;
    }
    return factions;
}

}  // namespace

// Warband versions give troops 256 slots and others 128. Before Warband every troop carries a hero
// block.
GameSave::GameSave(std::int32_t version)
    : version_(version),
      slotCount_(VersionGates(version).Warband ? 256 : 128),
      allTroopsCarryHeroBlock_(!VersionGates(version).Warband),
      gameTime_(22'150'000),  // 221.5 hours
      factions_(DefaultFactions()),
      globals_{0, 1, -1, 4500, 2, 1'000'000'007},
      triggers_(DefaultTriggers()),
      quests_(DefaultQuests()),
      troops_{PlayerTroop()},
      parties_(DefaultParties()) {
    // This gives the header name and the main party's name.
    PlayerName("Ilsa");
    // Troops 1 to 39 are filled with RegularTroop, making 40.
    TroopAt(kDefaultTroops - 1);
}

GameSave& GameSave::PlayerName(std::string utf8) {
    MainParty().name = utf8;
    playerName_ = std::move(utf8);
    return *this;
}

GameSave& GameSave::SlotCount(std::int32_t numSlots) {
    if (numSlots < 0) throw std::invalid_argument("negative slot count");
    slotCount_ = numSlots;
    return *this;
}

GameSave& GameSave::Troop(std::int32_t index, TroopFields troop) {
    TroopAt(index) = std::move(troop);
    return *this;
}

// The list grows with RegularTroop(next), so indices never leave gaps. A later call that grows it
// can move the troops, so the returned reference must not be kept across one.
TroopFields& GameSave::TroopAt(std::int32_t index) {
    if (index < 0) throw std::out_of_range("negative troop index");
    for (auto next = static_cast<std::int32_t>(troops_.size()); next <= index; ++next) troops_.push_back(RegularTroop(next));
    return troops_[static_cast<std::size_t>(index)];
}

GameSave& GameSave::Stack(StackFields stack) {
    TroopAt(stack.troop);  // grows the troop list to hold it
    MainParty().stacks.push_back(stack);
    return *this;
}

// Only stacks the main party holds at the time of the call can take values.
GameSave& GameSave::StackRecord(std::int32_t stackIndex, float experience, std::int32_t numUpgradeable) {
    if (stackIndex < 0 || stackIndex >= static_cast<std::int32_t>(MainParty().stacks.size()))
        throw std::out_of_range("no such stack in the main party");
    // The chosen values replace the computed defaults of StackRecordValues.
    stackRecords_[stackIndex] = {experience, numUpgradeable};
    return *this;
}

GameSave& GameSave::PartyFloatAfterStacks(float bearing) {
    MainParty().tail.bearing = bearing;
    return *this;
}

GameSave& GameSave::AllTroopsCarryHeroBlock(bool carried) {
    allTroopsCarryHeroBlock_ = carried;
    return *this;
}

GameSave& GameSave::GameTime(std::uint64_t units) {
    gameTime_ = units;
    return *this;
}

GameSave& GameSave::Triggers(std::vector<TriggerFields> triggers) {
    triggers_ = std::move(triggers);
    return *this;
}

GameSave& GameSave::Quests(std::vector<QuestFields> quests) {
    quests_ = std::move(quests);
    return *this;
}

GameSave& GameSave::GlobalVariables(std::vector<std::int64_t> values) {
    globals_ = std::move(values);
    return *this;
}

GameSave& GameSave::Factions(std::vector<FactionFields> factions) {
    // With 11 factions, each one needs exactly 11 relations.
    for (const FactionFields& faction : factions)
        if (faction.relations.size() != factions.size()) throw std::invalid_argument("a faction without a relation with each");
    factions_ = std::move(factions);
    return *this;
}

GameSave& GameSave::Party(PartyFields party) {
    // The new record's index is the record count before this call.
    parties_.push_back(std::move(party));
    return *this;
}

// The constructor puts the main party at record 0, and no method empties it.
PartyFields& GameSave::MainParty() { return *parties_.front(); }
const PartyFields& GameSave::MainParty() const { return *parties_.front(); }

GameSave& GameSave::Party(std::string id, std::string name, std::vector<StackFields> stacks) {
    for (const StackFields& stack : stacks) TroopAt(stack.troop);  // grows the troop list to hold it
    return Party(OtherParty(std::move(id), std::move(name), std::move(stacks)));
}

PartyFields& GameSave::PartyAt(std::int32_t index) {
    // at() throws past the end, and an invalid record throws as well.
    std::optional<PartyFields>& party = parties_.at(static_cast<std::size_t>(index));
    if (!party) throw std::out_of_range("party record " + std::to_string(index) + " is not valid");
    return *party;
}

bool GameSave::CarriesHeroBlock(const TroopFields& troop) const { return allTroopsCarryHeroBlock_ || IsHero(troop); }

// Enough item kinds for every item a troop holds.
std::int32_t GameSave::ItemKindCount() const {
    std::int32_t count = kDefaultItemKinds;
    for (const TroopFields& troop : troops_) {
        // A kind is an index, so the count needs kind + 1: kind 29 raises 24 to 30. An empty
        // slot's -1 gives 0 and changes nothing.
        for (const auto& [kind, flags] : troop.inventory) count = std::max(count, kind + 1);
        for (const auto& [kind, flags] : troop.equipped) count = std::max(count, kind + 1);
    }
    return count;
}

StackRecordFields GameSave::StackRecordValues(std::int32_t stackIndex) const {
    const auto chosen = stackRecords_.find(stackIndex);
    if (chosen != stackRecords_.end()) return chosen->second;
    // Stack 3, for example, gets 144.0 and 3.
    return {48.f * static_cast<float>(stackIndex), stackIndex % 7};
}

void GameSave::WriteHeader(FieldWriter& out, BuiltSave& built) const {
    out.Bytes("WRDR").Int32(version_).Int32(0).String("Vantorel test save");
    // The offset of the player name's length prefix.
    built.playerNamePos = out.Pos();
    out.String(playerName_).Int32(troops_.front().level);
    // Hours are truncated: 22'150'000 units give 221 hours, 9 days, 1 week and 0 months.
    const auto hours = static_cast<std::int32_t>(gameTime_ / kUnitsPerHour);
    // The float keeps the half hour (221.5), followed by the raw units.
    out.Float(static_cast<float>(static_cast<double>(gameTime_) / kUnitsPerHour)).UInt64(gameTime_);
    out.Int32(0x5EED).Int32(0);  // random_seed, save_mode (saving allowed)
    // Versions with the MapIcons gate get five more fields here.
    if (VersionGates(version_).MapIcons) {
        for (std::int32_t value : {1, 1, 0, 0, 2}) out.Int32(value);
    }
    out.Int64(static_cast<std::int64_t>(gameTime_));  // date_timer
    const std::int32_t days = hours / 24;
    out.Int32(hours).Int32(days).Int32(days / 7).Int32(days / 30).Int32(0);
}

void GameSave::WriteTriggers(FieldWriter& out) const {
    out.Count(triggers_.size());
    for (const TriggerFields& t : triggers_) out.Int32(t.status).Int64(t.checkTimer).Int64(t.delayTimer).Int64(t.rearmTimer);
}

void GameSave::WriteQuests(FieldWriter& out, BuiltSave& built) const {
    out.Count(quests_.size());
    for (const QuestFields& q : quests_) {
        out.Int32(q.progression).Int32(q.giver).Int32(q.number).Float(q.startDate);
        out.String(q.title).String(q.text).String(q.giverName);
        // The note, if any, becomes the first of the quest's notes.
        if (q.note.empty()) out.Notes(out.NoteCount());
        else out.Notes(out.NoteCount(), {q.note});
        // The offset of the quest's slot count prefix.
        built.questSlotsPos.push_back(out.Pos());
        out.Slots(q.slots);
    }
}

void GameSave::WriteFactions(FieldWriter& out, BuiltSave& built) const {
    out.Count(factions_.size());
    for (const FactionFields& f : factions_) {
        const std::int64_t slots[] = {f.color, 0};
        out.Slots(slots);
        // Relations have no count prefix, so a reader takes their number from the faction count.
        built.factionRelationsPos.push_back(out.Pos());
        for (float relation : f.relations) out.Float(relation);
        out.String(f.name).Bool(f.renamed).UInt32(f.color).Int32(0).Notes(out.NoteCount());
    }
}

void GameSave::WritePartyRecords(FieldWriter& out, BuiltSave& built) const {
    // Parties created is four more than the record count.
    out.Count(parties_.size()).Count(parties_.size() + 4);  // records, parties created
    for (std::size_t i = 0; i < parties_.size(); ++i) {
        if (!parties_[i]) {
            out.Int32(0);
            continue;
        }
        const std::int32_t numStacks = WriteParty(out, *parties_[i], static_cast<std::int32_t>(i));
        // Only record 0, the main party, gives numStacksPos.
        if (i == 0) built.numStacksPos = numStacks;
    }
}

// One entry per stack of the main party: none for a hero's stack.
void GameSave::WriteStackRecords(FieldWriter& out, BuiltSave& built) const {
    built.stackRecordsPos = out.Pos();
    const std::vector<StackFields>& stacks = MainParty().stacks;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(stacks.size()); ++k) {
        const std::int32_t start = out.Pos();
        const auto troop = static_cast<std::size_t>(stacks[static_cast<std::size_t>(k)].troop);
        // A hero's stack writes nothing and is recorded with size 0.
        if (!IsHero(troops_.at(troop))) WriteStackRecord(out, k, StackRecordValues(k));
        // The position and size are recorded for every stack, so index k of these lists matches
        // stack k.
        built.stackRecordPos.push_back(start);
        built.stackRecordSizes.push_back(out.Pos() - start);
    }
}

void GameSave::WriteTroops(FieldWriter& out, BuiltSave& built) const {
    const std::vector<std::int64_t> zeroSlots(static_cast<std::size_t>(slotCount_), 0);
    out.Count(troops_.size());
    built.troop0Pos = out.Pos();
    // Skips the slot count prefix and seven int64 slots, landing on slot 7 of troop 0.
    built.renownPos = built.troop0Pos + 4 + 8 * 7;
    for (std::size_t i = 0; i < troops_.size(); ++i) {
        const std::int32_t inventory = WriteTroop(out, troops_[i], CarriesHeroBlock(troops_[i]), zeroSlots);
        if (i == 0) built.inventoryPos = inventory;
    }
    // 848 bytes are 106 eight-byte item entries, inventory then equipped. This offset is set only
    // when troop 0 carries a hero block.
    if (built.inventoryPos >= 0) built.faceKeysPos = built.inventoryPos + 848;
}

BuiltSave GameSave::Build() const {
    FieldWriter out(version_);
    BuiltSave built;
    WriteHeader(out, built);
    WriteGameBlock(out);
    // Plus 4 skips the slot count, so this is the offset of the first value.
    built.globalsPos = out.Pos() + 4;
    out.Slots(globals_);
    WriteTriggers(out);
    WriteSimpleTriggers(out);
    WriteQuests(out, built);
    // Only Warband versions hold info pages.
    if (VersionGates(version_).Warband) WriteInfoPages(out);
    WriteSites(out);
    WriteFactions(out, built);
    WriteMapTracks(out);
    WritePartyTemplates(out);
    WritePartyRecords(out, built);
    WriteStackRecords(out, built);
    WriteMapEvents(out);
    WriteTroops(out, built);
    for (int i = 0; i < 42; ++i) out.Int32(0);  // unused
    WriteItemKinds(out, ItemKindCount());
    const TroopFields& player = troops_.front();
    // The player's first two face keys are repeated near the end.
    out.UInt64(player.faceKeys[0]).UInt64(player.faceKeys[1]);
    // player_kill_count, player_wounded_count, player_own_troop_kill_count, player_own_troop_wounded_count
    out.Int32(37).Int32(12).Int32(2).Int32(9);
    built.bytes = out.Take();
    return built;
}

PartyFields FiefParty(const FiefFields& fief) {
    PartyFields party = OtherParty(fief.id, fief.name, {});
    // Set after OtherParty to replace its flags for fiefs.
    party.flags = 0x0000'0000'0000'0301;
    // ids[2] carries the faction, as in FarmerParty.
    party.ids[2] = fief.faction;
    party.tail.bannerMapIcon = fief.banner;
    // 512 slots, so every slot constant written below falls inside the list.
    party.tail.slots.assign(512, 0);
    const auto slot = [&party](std::int32_t index) -> std::int64_t& { return party.tail.slots[static_cast<std::size_t>(index)]; };
    slot(kPartyTypeSlot) = fief.kind;
    slot(kPartyLordSlot) = fief.lord;
    slot(kPartyRelationSlot) = fief.relation;
    slot(kPartyWealthSlot) = fief.wealth;
    slot(kPartyProsperitySlot) = fief.prosperity;
    slot(kBoundFiefSlot) = fief.boundTo;
    slot(kFarmerPartySlot) = fief.farmers;
    return party;
}

BuiltSave FirstDaySave(std::int32_t version) {
    GameSave save(version);
    // 750'000 units.
    save.GameTime(7 * kUnitsPerHour + 50'000);  // 7.5 hours
    // A new party: after the player's stack comes a bearing of 0.0 and zeros, but for the
    // -1 of 1.144 and later and the party it is attached to, none (-1). Read as 16-byte
    // member records from where stack 1 would be, only the sixth has bytes 2 and 3 both
    // non-zero: a reader by that end mark finds five members in the party's own fields.
    PartyTail& tail = save.MainParty().tail;
    // Bearing and the other tail fields go back to zero before the single -1 is set.
    tail = {};
    tail.attachedTo = -1;
    tail.slots.assign(100, 0);
    return save.Build();
}

namespace {

// A hero of the demo module: attributes, level, weapon proficiencies and skills as
// Native's troop list gives them, the relation to the player in slot 22.
struct DemoHero {
    std::int32_t troop;
    std::array<std::int32_t, 4> attributes;
    std::int32_t level;
    float proficiency;  // of the six weapons but firearms
    std::array<std::uint32_t, 6> skills;
    std::uint32_t gold;
    std::int32_t experience;
    float health;
    std::int32_t factionId;
    // Written to slot 22 of the hero.
    std::int64_t relation;
};

void PutDemoHero(GameSave& save, const DemoHero& fields) {
    TroopFields& hero = save.TroopAt(fields.troop);
    hero.flags = kHeroFlag;
    // 256 slots, replacing any the troop had.
    hero.slots.assign(256, 0);
    hero.slots[22] = fields.relation;
    hero.attributes = fields.attributes;
    hero.level = fields.level;
    hero.proficiencies.fill(fields.proficiency);
    // The seventh proficiency gets 0.
    hero.proficiencies[6] = 0.f;
    hero.skills = fields.skills;
    hero.gold = fields.gold;
    hero.experience = fields.experience;
    hero.health = fields.health;
    hero.factionId = fields.factionId;
}

PartyFields FarmerParty(std::string name, std::int32_t faction) {
    // One stack, the same for both farmer parties.
    PartyFields farmers = OtherParty("p_village_farmers", std::move(name), {{20, 9}});
    farmers.ids[2] = faction;
    return farmers;
}

void PutDemoFiefs(GameSave& save) {
    constexpr std::int32_t kBanner = kDemoLordBanner + kDemoBannerOffset;
    // A village's last two fields are the fief it is bound to and its farmer party's record.
    const FiefFields fiefs[] = {
        {"p_town_6", "Praven", kTownParty, kDemoSwadia, kDemoLord, 65, 8200, 4, kBanner},
        {"p_castle_1", "Culmarr Castle", kCastleParty, kDemoSwadia, kDemoLord, 50, 2300, 0, kBanner},
        {"p_town_8", "Reyvadin", kTownParty, kDemoVaegirs, -1, 40, 6100, -3},
        {"p_castle_2", "Tilbaut Castle", kCastleParty, kDemoVaegirs, -1, 45, 1200, 0},
        {"p_village_1", "Yaragar", kVillageParty, kDemoSwadia, kDemoLord, 70, 0, 12, 0, kDemoCulmarr, kDemoYaragarFarmers},
        {"p_village_2", "Burglen", kVillageParty, kDemoVaegirs, -1, 30, 0, -5, 0, kDemoTilbaut, kDemoBurglenFarmers},
        {"p_village_3", "Azgad", kVillageParty, kDemoSwadia, -1, 55, 0, 0, 0, kDemoTilbaut, 0},
        {"p_village_4", "Nomar", kVillageParty, kDemoPlayerSupporters, 0, 80, 0, 40, 0, kDemoReyvadin, 40},
    };
    // Appended in order, so each fief's record index follows from the records before it;
    // PartyAt(kDemoTilbaut) and the bound-fief fields depend on that order.
    for (const FiefFields& fief : fiefs) save.Party(FiefParty(fief));
    save.PartyAt(kDemoTilbaut).stacks = kDemoTilbautGarrison;
    // The farmer parties come after the fiefs.
    save.Party(FarmerParty("Yaragar Farmers", kDemoSwadia)).Party(FarmerParty("Burglen Farmers", kDemoVaegirs));
}

}  // namespace

namespace {

// Slots of a Native quest: the giver (slot 6) and slots 20 to 25 from importance on.
std::vector<std::int64_t> DemoQuestSlots(std::size_t count, std::int64_t giver, std::array<std::int64_t, 6> fromImportance) {
    std::vector<std::int64_t> slots(count, 0);
    slots[6] = giver;
    // Slots 20 to 25 are written only when the list is long enough to hold slot 25; 16-slot quests
    // keep only the giver.
    if (count > 25) std::ranges::copy(fromImportance, slots.begin() + 20);
    return slots;
}

void PutDemoQuests(GameSave& save) {
    constexpr std::int32_t kActive = kQuestActive;
    constexpr std::int32_t kConcluded = 0x1600;
    save.Quests({
        {kActive, kDemoLord, 0, 150.5f, "", "", "", "Count Klargus asked you to take a letter to Praven.",
         DemoQuestSlots(32, kDemoLord, {2, 1200, 800, kDemoQuestExpiry, 15, 0})},
        {kActive, kDemoSecondCompanion, 0, 200.f, "抓 捕 逃 犯 费 多 尔", "", "", "", DemoQuestSlots(16, kDemoSecondCompanion, {})},
        {kConcluded, kDemoLord, 0, 40.f, "", "", "", "", DemoQuestSlots(16, kDemoLord, {})},
        {0, -1, 0, 0.f, "", "", "", "", DemoQuestSlots(32, 0, {1, 0, 0, 0, 20, kDemoQuestCooldown})},
    });
    // 17'400'000 units.
    constexpr std::int64_t kLastRestock = 174 * kUnitsPerHour;
    // The four restock triggers share one time for check, delay and rearm.
    save.Triggers({{0, 2'400'000, 0, 0},
                   {2, kLastRestock, kLastRestock, kLastRestock},
                   {2, kLastRestock, kLastRestock, kLastRestock},
                   {2, kLastRestock, kLastRestock, kLastRestock},
                   {2, kLastRestock, kLastRestock, kLastRestock}});
}

}  // namespace

GameSave DemoPlayer() {
    GameSave save(1174);
    save.PlayerName("Vantorel");
    // Eleven factions, each with eleven relations, which passes the check in Factions.
    save.Factions(DemoFactions());
    // cheat_mode, debt_to_merchants_guild, player_right_to_rule, player_honor,
    // players_kingdom, g_player_debt_to_party_members, g_player_luck,
    // players_kingdom_name_set, g_encountered_party, g_last_rest_time; two unnamed.
    save.GlobalVariables({0, 4500, 15, 37, 0, 120, 198, 0, -1, 5'400'000'000, 0, 0});
    // Borcha and Marnid, commoners (faction 1); Count Klargus of the Kingdom of Swadia
    // (faction 5), on bad terms with the player.
    for (const DemoHero& hero :
         {DemoHero{kDemoCompanion, {8, 7, 12, 7}, 3, 60.f, {0, 52559872, 3, 4130, 69632, 0}, 50, 1150, 45.f, 1, 5},
          DemoHero{kDemoSecondCompanion, {7, 7, 11, 6}, 1, 40.f, {19, 200720, 0, 4130, 65536, 0}, 220, 90, 44.f, 1, 2},
          DemoHero{kDemoLord, {20, 20, 15, 25}, 41, 230.f, {912, 1610612736, 48, 87, 421888, 0}, 9400, 2200000, 67.f, 5, -12}})
        PutDemoHero(save, hero);
    // Klargus' slots already hold 256 entries from PutDemoHero, so these indices fall inside them.
    TroopFields& klargus = save.TroopAt(kDemoLord);
    klargus.slots[kOccupationSlot] = kKingdomHeroOccupation;
    klargus.slots[kBannerSlot] = kDemoLordBanner;
    PutDemoFiefs(save);
    PutDemoQuests(save);
    TroopFields& player = save.TroopAt(0);
    // Slot 7 is the one BuiltSave's renownPos points at.
    player.slots.assign(256, 0);
    player.slots[7] = 1250;
    player.factionId = 3;  // the player faction
    player.gold = 1830;
    player.experience = 24150;
    player.level = 9;
    player.health = 47.5f;
    player.factionId = 3;  // fac_player_faction
    player.attributePoints = 1;
    player.attributes = {14, 9, 7, 8};
    player.proficiencies = {112.25f, 68.5f, 71.75f, 59.125f, 40.f, 45.5f, 23.f};
    // Trade 1, leadership 3; the reserved skill 3 holds a 5 the editor leaves alone;
    // power strike 4 and ironflesh 2 (skills 35 and 36).
    player.skills = {0x5031, 0, 0, 0, 0x24000, 0};
    // item, state, modifier: a balanced long sword, a mail shirt, arrows, bread with 30
    // portions left, a horse with 120 hit points, ...
    constexpr std::uint32_t kSlots[][3] = {{4, 0, 10}, {17, 0, 0}, {14, 0, 9}, {14, 0, 0}, {12, 0, 12}, {25, 0, 1},
                                           {22, 0, 9}, {20, 30, 0}, {28, 120, 15}, {29, 0, 0}, {30, 0, 0}, {31, 0, 0}};
    // 96 empty slots, of which the first twelve are then filled.
    player.inventory = EmptyItemSlots<96>();
    for (std::size_t k = 0; k < std::size(kSlots); ++k)
        player.inventory[k] = {static_cast<std::int32_t>(kSlots[k][0]), kSlots[k][1] | kSlots[k][2] << 24};
    return save;
}

GameSave DemoSaveFields() {
    GameSave save = DemoPlayer();
    // Borcha; Swadian knights, Vaegir archers, Nord huscarls; Marnid; looters and sea
    // raiders held.
    for (const StackFields& stack : {StackFields{kDemoCompanion, 1}, StackFields{7, 5, 2}, StackFields{10, 12}, StackFields{19, 8, 1},
                                   StackFields{kDemoSecondCompanion, 1}, StackFields{27, 7, 0, 1}, StackFields{31, 3, 0, 1}})
        save.Stack(stack);
    return save;
}

// The demo save's bytes and offsets.
BuiltSave DemoSave() { return DemoSaveFields().Build(); }

}  // namespace vantorel::demo

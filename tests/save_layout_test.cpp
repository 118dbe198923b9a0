/*
 * Tests WalkSave, which reads a save front to back into a SaveLayout of field positions, sections,
 * records, parties, troops and slot arrays. It also tests PlaceRegions, which compares that layout
 * with landmarks found by scanning and reports where they disagree. Saves built by demo::GameSave
 * for each version gate must walk Exact, with every position equal to the one the builder
 * recorded. Cut, padded, overwritten, crafted and randomly damaged files must stop without Exact,
 * with StoppedPos inside the file, and only cut files may run out of bytes. When real Native saves
 * are present, their positions and values are checked against known numbers.
 */
#include "demo/game_save.h"
#include "tests/support/hostile_save.h"
#include "tests/support/landmark_save.h"
#include "platform/host_fs.h"
#include "save/landmarks.h"
#include "save/placement.h"
#include "save/save_layout.h"
#include "text/codepage.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace vantorel {
namespace {

using demo::BuiltSave;
using demo::GameSave;
using demo::StackFields;

// The walk runs with a no-op pump and without piece positions.
SaveLayout Walk(const std::string& bytes) { return WalkSave(bytes, [] {}); }

SaveStream StreamOf(const std::string& bytes) {
    // PlaceRegions and FindFaceKeyCopy read a SaveStream, so the bytes are loaded into one.
    SaveStream stream;
    stream.LoadFromBytes(bytes);
    return stream;
}

// A party of the player, a companion (troop 5, made a hero), three regular stacks and
// a prisoner stack.
GameSave MixedParty(std::int32_t version) {
    GameSave save(version);
    save.TroopAt(5).flags = kHeroFlag;
    // The fields are troop, count, wounded and flags. Troop 11's stack has flag 1, which makes it
    // the prisoner stack.
    for (const StackFields& stack : {StackFields{5, 1}, StackFields{7, 12, 3}, StackFields{9, 4}, StackFields{11, 2, 0, 1}})
        save.Stack(stack);
    return save;
}

void ExpectPlacedAsBuilt(const SaveLayout& layout, const BuiltSave& built) {
    // Exact is asserted first, and its message shows where the walk stopped.
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    EXPECT_EQ(layout.Player().RecordPos, built.troop0Pos);
    EXPECT_EQ(layout.Player().InventoryPos, built.inventoryPos);
    EXPECT_EQ(layout.Player().FaceKeysPos, built.faceKeysPos);
    EXPECT_EQ(layout.RenownPos(), built.renownPos);
    EXPECT_EQ(layout.NumStacksPos(), built.numStacksPos);
    EXPECT_EQ(layout.StackRecordsPos, built.stackRecordsPos);
    EXPECT_EQ(layout.GlobalVariables.SlotPos(0), built.globalsPos);
    ASSERT_EQ(layout.Stacks().size(), built.stackRecordSizes.size());
    for (std::size_t k = 0; k < layout.Stacks().size(); ++k) {
        // Stack entries are 16 bytes each after the 4-byte count, so stack 2 starts at
        // numStacksPos + 36.
        EXPECT_EQ(layout.Stacks()[k].Pos, built.numStacksPos + 4 + 16 * static_cast<std::int32_t>(k));
        EXPECT_EQ(layout.Stacks()[k].RecordPos, built.stackRecordPos[k]) << "stack " << k;
        EXPECT_EQ(layout.Stacks()[k].RecordSize, built.stackRecordSizes[k]) << "stack " << k;
    }
}

class VersionGateTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(VersionGateTest, WalksToTheLastByteAndPlacesEveryField) {
    const BuiltSave built = MixedParty(GetParam()).PlayerName("伊尔莎").Build();
    const SaveLayout layout = Walk(built.bytes);
    ExpectPlacedAsBuilt(layout, built);
    EXPECT_EQ(layout.Version, GetParam());
    EXPECT_EQ(layout.PlayerName, SystemCodePage().FromUtf8("伊尔莎"));
    // The player's and the companion's stacks have no record, and each regular or prisoner stack
    // has 136 bytes.
    EXPECT_EQ(built.stackRecordSizes, (std::vector<std::int32_t>{0, 0, 136, 136, 136}));
    EXPECT_TRUE(layout.IsHero(0) && layout.IsHero(5));
    EXPECT_FALSE(layout.IsHero(7));
    // A troop past the end of the save is reported as not a hero rather than causing an error.
    EXPECT_FALSE(layout.IsHero(100000)) << "a troop the save does not have";
    const StackLayout& regular = layout.Stacks()[2];
    EXPECT_EQ(std::vector({regular.Troop, regular.Count, regular.Wounded, regular.Flags}), std::vector({7, 12, 3, 0}));
    EXPECT_EQ(layout.Stacks()[4].Flags, 1);
    EXPECT_EQ(layout.GlobalVariables.Count, 6);
}

TEST_P(VersionGateTest, SectionsCoverTheFileInOrderWithTheirRecordsAndPieces) {
    const BuiltSave built = MixedParty(GetParam()).Build();
    // WalkDetail::Pieces asks the walk to record piece positions as well.
    const SaveLayout layout = WalkSave(built.bytes, [] {}, WalkDetail::Pieces);
    ASSERT_TRUE(layout.Exact);
    EXPECT_TRUE(std::ranges::all_of(Walk(built.bytes).Sections, [](const SectionLayout& s) { return s.PiecePos.empty(); }))
        << "the pieces only when asked";
    EXPECT_GT(layout.Sections.front().PiecePos.size(), 0u);
    std::vector<std::string_view> names;
    // at is where the next section must start: the first at 0, each at its predecessor's end, and
    // the last ending at the file's size.
    std::int32_t at = 0;
    for (const SectionLayout& section : layout.Sections) {
        names.push_back(section.Name);
        EXPECT_EQ(section.Pos, at) << section.Name;
        EXPECT_LE(section.Pos, section.End) << section.Name;
        EXPECT_TRUE(std::ranges::is_sorted(section.RecordPos) && std::ranges::is_sorted(section.PiecePos)) << section.Name;
        for (const std::int32_t pos : section.RecordPos) EXPECT_TRUE(pos >= section.Pos && pos < section.End) << section.Name;
        // Records start within a section, before its end. Pieces come after its start and may end
        // at its end.
        for (const std::int32_t pos : section.PiecePos) EXPECT_TRUE(pos > section.Pos && pos <= section.End) << section.Name;
        at = section.End;
    }
    EXPECT_EQ(at, static_cast<std::int32_t>(built.bytes.size()));
    std::vector<std::string_view> expected = {"header", "global variables", "triggers", "simple triggers", "quests"};
    // Only versions after 1011 have an info pages section.
    if (GetParam() > 1011) expected.push_back("info pages");
    for (const char* name : {"sites", "factions", "map tracks", "party templates", "parties", "party stack records",
                             "map events", "troops", "unused section", "item kinds", "player face keys", "kill counts"})
        expected.push_back(name);
    EXPECT_EQ(names, expected);
    // The names were checked above, so each section looked up here is present.
    const auto section = [&layout](std::string_view name) { return *std::ranges::find(layout.Sections, name, &SectionLayout::Name); };
    EXPECT_EQ(section("troops").RecordPos.front(), built.troop0Pos);
    EXPECT_EQ(section("factions").RecordPos.size(), built.factionRelationsPos.size());
    EXPECT_EQ(section("party stack records").RecordPos, built.stackRecordPos);
    // The face key copy is the last section, starting kFaceKeysCopyFromEnd bytes before the end.
    EXPECT_EQ(section("player face keys").Pos, static_cast<std::int32_t>(built.bytes.size()) - kFaceKeysCopyFromEnd);
}

// The gates: the original game; no map icons; map icons without the extra party field;
// its last version without it; the first with it; the latest.
INSTANTIATE_TEST_SUITE_P(Versions, VersionGateTest, ::testing::Values(1011, 1100, 1140, 1143, 1144, 1168, 1174));

TEST(SaveLayoutTest, StacksFrom32OnHaveShortRecords) {
    GameSave save(1174);
    // Stack k has troop 8 when k is even and troop 9 when k is odd, with k men. Index 31 is troop
    // 9 with a full record, 32 is the hero troop 8 with none, and 33 is troop 9 with an 8-byte
    // record.
    for (int k = 1; k <= 35; ++k) save.Stack({k % 2 == 0 ? 8 : 9, k});
    save.TroopAt(8).flags = kHeroFlag;
    const BuiltSave built = save.Build();
    ExpectPlacedAsBuilt(Walk(built.bytes), built);
    EXPECT_EQ(built.stackRecordSizes[31], 136);
    EXPECT_EQ(built.stackRecordSizes[33], 8);
    EXPECT_EQ(built.stackRecordSizes[32], 0) << "a hero";
}

TEST(SaveLayoutTest, ReadsEitherModuleSettingForRegularTroops) {
    for (const std::int32_t version : {1011, 1174}) {
        for (const bool carried : {true, false}) {
            // Building with and without the hero block on every troop checks that the walk places
            // both layouts.
            const BuiltSave built = MixedParty(version).AllTroopsCarryHeroBlock(carried).Build();
            ExpectPlacedAsBuilt(Walk(built.bytes), built);
        }
    }
}

TEST(SaveLayoutTest, OtherSlotCountsMoveTheRenownSlot) {
    // A troop slot count of 512 moves the renown, which the walk must follow from the slot count.
    const BuiltSave built = MixedParty(1167).SlotCount(512).Build();
    const SaveLayout layout = Walk(built.bytes);
    ExpectPlacedAsBuilt(layout, built);
    EXPECT_EQ(layout.Player().NumSlots, 512);
    EXPECT_NE(layout.RenownPos(), layout.Player().InventoryPos - 2312);
}

// ---- files the walk must refuse without reading outside them (bench/save_bench times
// such walks)

void ExpectNotExact(const std::string& bytes, const std::string& what) {
    // A refused file must still name the field it stopped on and stop within 0 to the file's size.
    const SaveLayout layout = Walk(bytes);
    EXPECT_FALSE(layout.Exact) << what;
    EXPECT_FALSE(layout.StoppedField.empty()) << what;
    EXPECT_GE(layout.StoppedPos, 0) << what;
    EXPECT_LE(layout.StoppedPos, static_cast<std::int32_t>(bytes.size())) << what;
}

TEST(SaveLayoutTest, TruncatedFilesAreNotExact) {
    const BuiltSave built = MixedParty(1174).Build();
    // The cuts fall at the start, inside the first fields, just past the player name's length and
    // one byte around each placed field.
    std::vector<std::size_t> cuts = {0, 3, 4, 8, 12, static_cast<std::size_t>(built.playerNamePos) + 2};
    for (const std::int32_t at : {built.numStacksPos, built.stackRecordsPos, built.troop0Pos, built.inventoryPos, built.faceKeysPos})
        for (const std::int32_t near : {at - 1, at, at + 1}) cuts.push_back(static_cast<std::size_t>(near));
    // These cuts near the end bracket the 16 and 32 bytes that end the file, where the face key
    // copy lies, and further cuts fall every 211 bytes.
    for (const std::size_t fromEnd : {1, 15, 16, 17, 32, 33}) cuts.push_back(built.bytes.size() - fromEnd);
    for (std::size_t cut = 0; cut < built.bytes.size(); cut += 211) cuts.push_back(cut);
    for (const std::size_t cut : cuts) ExpectNotExact(built.bytes.substr(0, cut), "cut at " + std::to_string(cut));
}

void PutInt(std::string& bytes, std::int32_t at, std::int32_t value) {
    // The value is written in the host's byte order over 4 bytes at byte at.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// A cut file's walk runs out of bytes wherever it is cut; a whole file the walk does not
// understand stops on a field that does not hold, and the landmarks' rules stay for it.
TEST(SaveLayoutTest, OnlyTruncatedFilesRunOutOfBytes) {
    const BuiltSave built = MixedParty(1174).Build();
    // Every cut from byte 8 on, in steps of 97, must end with RanOut.
    for (std::size_t cut = 8; cut < built.bytes.size(); cut += 97) {
        const SaveLayout layout = Walk(built.bytes.substr(0, cut));
        EXPECT_TRUE(layout.RanOut) << "cut at " << cut << ": " << layout.StoppedField;
    }
    std::vector<std::pair<std::string, std::string>> whole = {{"trailing bytes", built.bytes + std::string(3, '\0')}};
    for (const std::int32_t value : {-1, 2147483647}) {  // 2147483647 stacks need more than any file the editor reads
        std::string bytes = built.bytes;
        PutInt(bytes, built.numStacksPos, value);
        whole.emplace_back("num_stacks " + std::to_string(value), bytes);
    }
    // A count that the rest of the file cannot hold, but a file could: it is where a file
    // cut short ends, whatever the bytes after it.
    std::string manyStacks = built.bytes;
    // 1,048,576 stacks of 16 bytes would need 16 MiB of entries. A file could hold that, so the
    // walk reads it as a file cut short.
    PutInt(manyStacks, built.numStacksPos, 1 << 20);
    EXPECT_TRUE(Walk(manyStacks).RanOut) << "num_stacks 1048576";
    std::string otherCopy = built.bytes;
    // This flips one bit 30 bytes before the end, inside the 16-byte face key copy that starts 32
    // bytes before the end.
    otherCopy[otherCopy.size() - 30] ^= 1;
    whole.emplace_back("face key copy", otherCopy);
    std::string otherVersion = built.bytes;
    // The version field is 4 bytes at offset 4. Setting it to 1011 makes the rest of the file fail
    // that version's layout.
    PutInt(otherVersion, 4, 1011);
    whole.emplace_back("another version", otherVersion);
    for (const auto& [name, bytes] : whole) {
        const SaveLayout layout = Walk(bytes);
        EXPECT_FALSE(layout.Exact) << name;
        EXPECT_FALSE(layout.RanOut) << name << ": " << layout.StoppedField;
    }
}

TEST(SaveLayoutTest, TrailingBytesAreNotExact) {
    const BuiltSave built = MixedParty(1174).Build();
    const SaveLayout layout = Walk(built.bytes + std::string(3, '\0'));
    EXPECT_FALSE(layout.Exact);
    EXPECT_NE(layout.StoppedField.find("end of file"), std::string::npos) << layout.StoppedField;
}

TEST(SaveLayoutTest, NegativeAndHugeCountsAndLengthsAreNotExact) {
    const BuiltSave built = MixedParty(1174).Build();
    // -2147483647 - 1 is the lowest 32-bit value, written this way because the literal 2147483648
    // does not fit in an int.
    for (const std::int32_t value : {-1, -2147483647 - 1, 2147483647, 1 << 20}) {
        // Each value overwrites the stack count, the player name's length and the start of troop
        // 0's record in turn.
        for (const std::int32_t at : {built.numStacksPos, built.playerNamePos, built.troop0Pos}) {
            std::string bytes = built.bytes;
            PutInt(bytes, at, value);
            ExpectNotExact(bytes, std::to_string(value) + " at " + std::to_string(at));
        }
    }
    std::string noMagic = built.bytes;
    // Changing the first byte breaks the file's magic at the start.
    noMagic[0] = 'X';
    ExpectNotExact(noMagic, "magic");
}

TEST(SaveLayoutTest, AnotherPlayerStackOrFaceKeyCopyIsNotExact) {
    const BuiltSave built = MixedParty(1174).Build();
    std::string otherFirstStack = built.bytes;
    // This sets stack 0's troop to 7, so the first stack is no longer the player.
    PutInt(otherFirstStack, built.numStacksPos + 4, 7);
    ExpectNotExact(otherFirstStack, "first stack not the player");
    std::string otherCopy = built.bytes;
    otherCopy[otherCopy.size() - 30] ^= 1;
    ExpectNotExact(otherCopy, "face key copy");
}

TEST(SaveLayoutTest, ARegularStackGivenAHeroTroopIsNotExact) {
    const BuiltSave built = MixedParty(1174).Build();
    std::string bytes = built.bytes;
    // 4 + 16 × 2 is stack 2's entry. Its troop becomes the hero troop 5 while its 136-byte record
    // stays in place.
    PutInt(bytes, built.numStacksPos + 4 + 16 * 2, 5);  // stack 2 becomes the companion, its record stays
    ExpectNotExact(bytes, "hero swap in place");
}

// Every second of the 1,025 lengths of its stack records would walk to the file's end:
// the walk gives up once it has read eight times the file.
TEST(SaveLayoutTest, ASaveCraftedAgainstTheWalkIsGivenUp) {
    const std::string bytes = testing::CraftedWalkSave(1 << 20);
    const SaveLayout layout = Walk(bytes);
    EXPECT_FALSE(layout.Exact);
    // The walk keeps the 512 stacks it read and stops after the last stack entry, naming the limit
    // of 8 times the file's size.
    EXPECT_EQ(layout.Stacks().size(), 512u);
    EXPECT_EQ(layout.StoppedField, "player party stack records (too many possible layouts: their walks read 8 times "
                                   "the file's size)");
    EXPECT_GT(layout.StoppedPos, layout.Stacks().back().Pos);
}

TEST(SaveLayoutTest, RandomDamageNeverReadsOutsideTheFile) {
    const BuiltSave built = MixedParty(1174).Build();
    // The fixed seed 11 makes the same 400 rounds of damage on every run.
    std::mt19937 random(11);
    int exact = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bytes = built.bytes;
        for (int flips = 0; flips < 3; ++flips)
            bytes[random() % bytes.size()] = static_cast<char>(random() % 2 ? 0xFF : random());
        if (random() % 4 == 0) bytes.resize(random() % bytes.size());
        exact += Walk(bytes).Exact ? 1 : 0;
    }
    // Any round is allowed to walk exactly. The walk must never read outside the file, and at
    // least one damaged round must be noticed.
    EXPECT_LT(exact, 400) << "damage was noticed at least sometimes";
}

TEST(SaveLayoutTest, PumpsWhileWalking) {
    GameSave save(1174);
    // Asking for troop 2000 makes the save hold at least 2001 troops. The walk must pump at least
    // 2000 / 256 = 7 times.
    save.TroopAt(2000);
    int pumps = 0;
    const SaveLayout layout = WalkSave(save.Build().bytes, [&] { ++pumps; });
    ASSERT_TRUE(layout.Exact);
    EXPECT_GE(pumps, 2000 / 256);
}

// ---- placement

TEST(PlacementTest, TheStructurePlacesTheRegionsAndNamesTheLandmarksThatDisagree) {
    const BuiltSave built = demo::FirstDaySave(1174);
    const SaveStream stream = StreamOf(built.bytes);
    const SaveLayout layout = Walk(built.bytes);
    ASSERT_TRUE(layout.Exact);
    // The anchor given is faceKeysPos + 8, the one the structure finds, so ByStructure holds and
    // no anchor disagreement appears.
    const Placement placement = PlaceRegions(stream, layout, built.faceKeysPos + 8);
    EXPECT_TRUE(placement.ByStructure);
    EXPECT_EQ(placement.AnchorPos, built.faceKeysPos + 8);
    ASSERT_EQ(placement.Disagreements.size(), 1u);
    // The landmark's member count disagrees with the structure's, and this is reported without
    // changing the placement.
    EXPECT_EQ(placement.Disagreements[0], "member count: the end mark gives 5, the structure 0");
    EXPECT_TRUE(placement.RenownRefusal.empty());
    // An anchor given at 17 is reported against the structure's position rather than used.
    EXPECT_EQ(PlaceRegions(stream, layout, 17).Disagreements[0], "anchor: at 17, the structure's is at " +
                                                                     std::to_string(built.faceKeysPos + 8));
}

TEST(PlacementTest, ARenownMarkerElsewhereRefusesTheRenown) {
    GameSave save(1174);
    auto& slots = save.TroopAt(0).slots;
    // There are 256 troop slots, all zero, and the marker values go into slots 87, 89 and so on up
    // to 101.
    slots.assign(256, 0);
    // The marker: the first bytes of every other slot from slot 87 on, which puts the
    // field at slot 9 rather than slot 7.
    const std::int64_t marker[] = {-1, -1, -1, 0, 0, 0, 0, -1};
    for (int i = 0; i < 8; ++i) slots[static_cast<std::size_t>(87 + 2 * i)] = marker[i];
    const BuiltSave built = save.Build();
    const SaveLayout layout = Walk(built.bytes);
    const Placement placement = PlaceRegions(StreamOf(built.bytes), layout, built.faceKeysPos + 8);
    // A marker two slots further on puts the renown 16 bytes after the structure's position, so
    // the renown is refused and that position is named.
    EXPECT_NE(placement.RenownRefusal.find(std::to_string(built.renownPos + 16)), std::string::npos) << placement.RenownRefusal;
    EXPECT_EQ(placement.Disagreements.back(), "renown: at " + std::to_string(built.renownPos + 16) +
                                                  ", the structure's is at " + std::to_string(built.renownPos));
}

TEST(PlacementTest, WithoutTheStructureTheFaceKeyCopyCorrectsTheAnchor) {
    // The tail key also stands at 3000, before the real anchor at 9000.
    testing::LandmarkSave save(12000);
    save.Anchor(9000).Bytes(3000, {testing::LandmarkSave::kKey[0], testing::LandmarkSave::kKey[1], testing::LandmarkSave::kKey[2]});
    // The 8 bytes before the anchor equal the 8 bytes 32 bytes before the end. This face key copy
    // moves the given 3000 to 9000.
    save.Bytes(8992, {1, 2, 3, 4, 5, 6, 7, 8}).Bytes(12000 - 32, {1, 2, 3, 4, 5, 6, 7, 8});
    const SaveStream stream = StreamOf(save.Build());
    const SaveLayout layout = Walk(save.Build());
    ASSERT_FALSE(layout.Exact);
    EXPECT_EQ(PlaceRegions(stream, layout, 3000).AnchorPos, 9000);
    EXPECT_FALSE(PlaceRegions(stream, layout, 3000).ByStructure);
    // 24 bytes are fewer than the 32 a copy needs, so the given anchor 0 is kept.
    EXPECT_EQ(PlaceRegions(StreamOf(std::string(24, 'q')), layout, 0).AnchorPos, 0) << "too short for a copy";
}

// ---- every party record

std::int32_t IntAt(const std::string& bytes, std::int32_t pos) {
    std::int32_t value;
    // The value is read in the host's byte order.
    std::memcpy(&value, bytes.data() + pos, sizeof value);
    return value;
}

std::int64_t Int64At(const std::string& bytes, std::int32_t pos) {
    std::int64_t value;
    std::memcpy(&value, bytes.data() + pos, sizeof value);
    return value;
}

// The demo builder's parties with a faction, a banner and slots of their own.
GameSave PartiesWithFields(std::int32_t version) {
    GameSave save = MixedParty(version);
    demo::PartyFields& town = save.PartyAt(1);
    // ids[2] sets the party's faction, as the walked Faction of 4 shows below.
    town.ids[2] = 4;
    town.tail.bannerMapIcon = 17;
    town.tail.slots = {3, -1, 250, 9};
    demo::PartyFields& lord = save.PartyAt(3);
    lord.ids[2] = 2;
    lord.tail.slots = std::vector<std::int64_t>(130, 0);
    // The lord's relation slot is -12.
    lord.tail.slots[kPartyRelationSlot] = -12;
    return save;
}

class PartyWalkTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(PartyWalkTest, EveryValidPartyRecordIsPlacedWithItsIdAndFields) {
    const BuiltSave built = PartiesWithFields(GetParam()).Build();
    const SaveLayout layout = Walk(built.bytes);
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    ASSERT_EQ(layout.Parties.size(), 4u);  // records 2, 5 and 6 are not valid
    const std::vector<std::int32_t> records = {0, 1, 3, 4};
    const std::vector<std::string> identifiers = {"p_main_party", "p_town_1", "p_lord_3", "p_looters_7"};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PartyLayout& party = layout.Parties[i];
        EXPECT_EQ(party.Record, records[i]);
        EXPECT_EQ(party.Id, records[i]);  // the builder gives each record its index as id
        EXPECT_EQ(party.Identifier, identifiers[i]);
        EXPECT_EQ(layout.Party(party.Id), &party);
        EXPECT_EQ(IntAt(built.bytes, party.NumStacksPos), static_cast<std::int32_t>(party.Stacks.size()));
        EXPECT_EQ(IntAt(built.bytes, party.FactionPos), party.Faction);
        EXPECT_EQ(IntAt(built.bytes, party.BannerPos), party.Banner);
        EXPECT_EQ(IntAt(built.bytes, party.AttachedPos), static_cast<std::int32_t>(party.Attached.size()));
        EXPECT_EQ(IntAt(built.bytes, party.Slots.Pos), party.Slots.Count);
        if (GetParam() > 1011) {
            // Versions after 1011 have an attached-to field. At 1011 its position is -1.
            EXPECT_EQ(IntAt(built.bytes, party.AttachedToPos), party.AttachedTo);
        } else {
            EXPECT_EQ(party.AttachedToPos, -1);
        }
        for (std::size_t k = 0; k < party.Stacks.size(); ++k)
            EXPECT_EQ(party.Stacks[k].Pos, StackPos(party.NumStacksPos, static_cast<std::int32_t>(k)));
    }
    // MainParty is the first walked party, record 0.
    EXPECT_EQ(&layout.MainParty(), &layout.Parties[0]);
    EXPECT_EQ(layout.MainParty().Name, "Ilsa");
    EXPECT_EQ(layout.Party(2), nullptr);
    EXPECT_EQ(layout.Party(7), nullptr);

    const PartyLayout& town = *layout.Party(1);
    EXPECT_EQ(town.Name, "Sargoth");
    EXPECT_EQ(town.Flags, 0x0000'0400'0000'0201u);
    EXPECT_EQ(town.Faction, 4);
    EXPECT_EQ(town.Banner, 17);
    // The town lists the lord's party 3 as attached, and after 1011 the lord's AttachedTo names
    // the town, 1.
    EXPECT_EQ(town.Attached, std::vector<std::int32_t>{3});
    ASSERT_EQ(town.Stacks.size(), 2u);
    EXPECT_EQ(town.Stacks[0].Troop, 14);
    EXPECT_EQ(town.Stacks[0].Count, 40);
    EXPECT_EQ(town.Stacks[0].Wounded, 3);
    EXPECT_EQ(town.Stacks[1].Troop, 15);
    ASSERT_EQ(town.Slots.Count, 4);
    EXPECT_EQ(Int64At(built.bytes, town.Slots.SlotPos(2)), 250);

    const PartyLayout& lord = *layout.Party(3);
    EXPECT_EQ(lord.Name, SystemCodePage().FromUtf8("Лорд Раглав"));
    EXPECT_EQ(lord.Faction, 2);
    ASSERT_TRUE(lord.Slots.Has(kPartyRelationSlot));
    EXPECT_EQ(Int64At(built.bytes, lord.Slots.SlotPos(kPartyRelationSlot)), -12);
    EXPECT_EQ(lord.AttachedTo, GetParam() > 1011 ? 1 : -1);
    // Stack 1 of party 4 has flag 1, a prisoner stack.
    EXPECT_EQ(layout.Party(4)->Stacks[1].Flags, 1);
}

TEST_P(PartyWalkTest, EveryTroopFactionAndTheGlobalVariablesHaveTheirSlotsPlaced) {
    const BuiltSave built = PartiesWithFields(GetParam()).Build();
    const SaveLayout layout = Walk(built.bytes);
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    ASSERT_EQ(layout.TroopSlots.size(), layout.TroopHero.size());
    EXPECT_EQ(layout.TroopSlots[0].Pos, built.troop0Pos);
    for (const SlotsLayout& slots : layout.TroopSlots) EXPECT_EQ(IntAt(built.bytes, slots.Pos), slots.Count);
    for (const HeroTroop& hero : layout.Heroes) {
        // Each hero's slot array starts at its record, and its count is the hero's NumSlots.
        EXPECT_EQ(layout.TroopSlots[static_cast<std::size_t>(hero.Troop)].Pos, hero.RecordPos);
        EXPECT_EQ(layout.TroopSlots[static_cast<std::size_t>(hero.Troop)].Count, hero.NumSlots);
    }
    ASSERT_EQ(layout.Factions.size(), built.factionRelationsPos.size());
    for (std::size_t f = 0; f < layout.Factions.size(); ++f) {
        const SlotsLayout& slots = layout.Factions[f].Slots;
        EXPECT_EQ(IntAt(built.bytes, slots.Pos), slots.Count);
        // SlotPos(Count) is one past the last slot, where the faction's relations begin.
        EXPECT_EQ(slots.SlotPos(slots.Count), built.factionRelationsPos[f]) << "the relations follow the slots";
    }
    EXPECT_EQ(IntAt(built.bytes, layout.GlobalVariables.Pos), layout.GlobalVariables.Count);
    // The face key copy starts 32 bytes before the end, and its first 16 bytes equal the player's
    // face keys.
    EXPECT_EQ(layout.FaceKeysCopyPos, static_cast<std::int32_t>(built.bytes.size()) - 32);
    EXPECT_EQ(built.bytes.substr(static_cast<std::size_t>(layout.FaceKeysCopyPos), 16),
              built.bytes.substr(static_cast<std::size_t>(layout.Player().FaceKeysPos), 16));
}

INSTANTIATE_TEST_SUITE_P(Versions, PartyWalkTest, ::testing::Values(1011, 1100, 1174));

// ---- real saves

std::string RealSave(const char* name) {
    return testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name);
}

TEST(RealSaveLayoutTest, TheNativeSaveWalksAndAgreesWithEveryLandmark) {
    VANTOREL_REQUIRE_REALDATA();
    const std::string bytes = RealSave("sg00.sav");
    const SaveLayout layout = Walk(bytes);
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    EXPECT_EQ(layout.Version, 1168);
    SaveStream stream = StreamOf(bytes);
    // value() throws when no copy is found. Adding 8 gives the anchor in the same form as
    // faceKeysPos + 8 in the built saves.
    const std::int32_t landmarkAnchor = FindFaceKeyCopy(stream).value() + 8;
    const Placement placement = PlaceRegions(stream, layout, landmarkAnchor);
    EXPECT_TRUE(placement.Disagreements.empty()) << placement.Disagreements.front();
    EXPECT_EQ(placement.AnchorPos, 2017097);
    EXPECT_EQ(layout.Stacks().size(), 3u);
    EXPECT_EQ(layout.GlobalVariables.Count, 2048);
    std::int64_t honour;  // player_honor, value 308 in Native
    // Global variables are 8 bytes each, so variable 308 starts 2464 bytes after slot 0.
    std::memcpy(&honour, bytes.data() + layout.GlobalVariables.SlotPos(0) + 8 * 308, sizeof honour);
    EXPECT_EQ(honour, 10);
}

TEST(RealSaveLayoutTest, TheFirstDaySaveHasNoMembers) {
    VANTOREL_REQUIRE_REALDATA();
    const std::string bytes = RealSave("sg01.sav");
    const SaveLayout layout = Walk(bytes);
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    EXPECT_EQ(layout.Version, 1174);
    EXPECT_EQ(layout.NumStacksPos(), 81716);
    EXPECT_EQ(layout.Stacks().size(), 1u);
    EXPECT_EQ(layout.Player().InventoryPos, 1053082);
    // The renown lies 2312 bytes before the inventory: 1053082 − 1050770 = 2312.
    EXPECT_EQ(layout.RenownPos(), 1050770);
    std::int64_t renown;
    std::memcpy(&renown, bytes.data() + layout.RenownPos(), sizeof renown);
    EXPECT_EQ(renown, 20);
    std::uint32_t gold;
    // Gold is read as an unsigned 4-byte value.
    std::memcpy(&gold, bytes.data() + layout.Player().GoldPos, sizeof gold);
    EXPECT_EQ(gold, 430u);
}

// Every party of both real saves: its slots where the walk puts them, the fiefs with
// Native's 512 party slots, and the save's other slot arrays.
class RealPartiesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RealPartiesTest, EveryPartyFiefAndSlotArrayIsPlaced) {
    VANTOREL_REQUIRE_REALDATA();
    const std::string bytes = RealSave(GetParam());
    const SaveLayout layout = Walk(bytes);
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    EXPECT_EQ(layout.MainParty().Identifier, "p_main_party");
    int fiefs = 0;
    for (const PartyLayout& party : layout.Parties) {
        EXPECT_EQ(IntAt(bytes, party.Slots.Pos), party.Slots.Count) << party.Identifier;
        EXPECT_EQ(IntAt(bytes, party.FactionPos), party.Faction) << party.Identifier;
        EXPECT_EQ(layout.Party(party.Id), &party) << party.Identifier;
        const std::string_view id = party.Identifier;
        // Fiefs are recognized by their identifier's prefix, and each must have 512 slots.
        if (id.starts_with("p_town_") || id.starts_with("p_castle_") || id.starts_with("p_village_")) {
            ++fiefs;
            EXPECT_EQ(party.Slots.Count, 512) << party.Identifier;
        }
    }
    // 22 + 48 + 110 gives 180 fiefs in each save.
    EXPECT_EQ(fiefs, 22 + 48 + 110) << "Native's towns, castles and villages";
    for (const SlotsLayout& slots : layout.TroopSlots) EXPECT_EQ(IntAt(bytes, slots.Pos), slots.Count);
    for (const FactionLayout& faction : layout.Factions) EXPECT_EQ(IntAt(bytes, faction.Slots.Pos), faction.Slots.Count);
    EXPECT_EQ(layout.GlobalVariables.Count, 2048);
    EXPECT_EQ(IntAt(bytes, layout.GlobalVariables.Pos), 2048);
    // In real saves too, the face key copy sits 32 bytes before the end.
    EXPECT_EQ(layout.FaceKeysCopyPos, static_cast<std::int32_t>(bytes.size()) - 32);
}

INSTANTIATE_TEST_SUITE_P(NativeSaves, RealPartiesTest, ::testing::Values("sg00.sav", "sg01.sav"));

}  // namespace
}  // namespace vantorel

/*
 * Checks how the save walk finds the troops that carry a hero block, how a hero's character fields
 * are read and written, and which requests are refused with which message. Built saves of two game
 * versions show the walk's hero list and the field positions it records, while the real saves,
 * when present, confirm the count of listed heroes and one party hero's values. The edit test
 * loads a demo save as the load command does, changes several heroes through HeroCharacter, writes
 * the file and checks that only the edited fields' bytes changed. Refusals come from HeroCharacter
 * and CheckCharacterField as EditorError.
 */
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/character.h"
#include "save/region_kinds.h"
#include "save/save_layout.h"
#include "save/save_load.h"
#include "save/save_writer.h"
#include "text/codepage.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace vantorel {
namespace {

using testing::LittleEndian;

const Pump none = [] {};

std::vector<std::int32_t> ListedTroops(const SaveLayout& layout) {
    std::vector<std::int32_t> troops;
    for (const HeroTroop& hero : layout.Heroes) troops.push_back(hero.Troop);
    return troops;
}

// Reads four bytes at the offset in host byte order; memcpy makes an unaligned offset safe to
// read. The offset is not checked against the size.
std::int32_t IntAt(std::string_view bytes, std::int32_t offset) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The save's image, walked and placed, with the player's character read.
SaveData& Load(SaveData& data, std::string_view bytes) {
    data.Stream.LoadFromBytes(bytes);
    data.Layout = WalkSave(data.Stream.Bytes(), none);
    // Placement by structure is allowed only when the walk was exact; the character region then
    // loads from that placement.
    data.RegionPlacement.ByStructure = data.Layout.Exact;
    KindOf(RegionKindId::Character).Load(data, {none});
    return data;
}

std::string Field(const Character& character, std::string_view name) {
    // FindCharacterField gives the field's index into FieldText.
    return character.FieldText[static_cast<std::size_t>(FindCharacterField(name))];
}

// ---- the walk

struct WalkCase {
    const char* name;
    std::int32_t version;
    bool regularTroopsCarryTheBlock;
    const char* savedName;  // as the walk gives it, UTF-8
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class HeroWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(HeroWalkTest, ListsEveryRecordWithTheHeroBlockAndWhereItsFieldsLie) {
    demo::GameSave save(GetParam().version);
    // Troop 5 is made a hero with a faction, gold and a renamed UTF-8 name, so the walk's recorded
    // positions can be read back.
    demo::TroopFields& ymira = save.TroopAt(5);
    ymira.flags = kHeroFlag;
    ymira.factionId = 3;
    ymira.gold = 77;
    ymira.renamed = true;
    ymira.name = ymira.namePlural = "伊米拉";
    const std::string bytes = save.Build().bytes;
    const SaveLayout layout = WalkSave(bytes, none);
    ASSERT_TRUE(layout.Exact);
    std::vector<std::int32_t> carriers;
    // In version 1011 every troop carries the hero block; in 1174 only the player, troop 0, and
    // the flagged troop 5.
    for (std::int32_t troop = 0; troop < static_cast<std::int32_t>(layout.TroopHero.size()); ++troop)
        if (GetParam().regularTroopsCarryTheBlock || troop == 0 || troop == 5) carriers.push_back(troop);
    EXPECT_EQ(ListedTroops(layout), carriers);
    // Troop 7 is a regular troop and has a hero entry only in the version whose regular troops
    // carry the block.
    EXPECT_EQ(layout.Hero(7) != nullptr, GetParam().regularTroopsCarryTheBlock);
    const HeroTroop& hero = *layout.Hero(5);
    EXPECT_EQ(IntAt(bytes, hero.FactionIdPos), 3);
    EXPECT_EQ(IntAt(bytes, hero.GoldPos), 77);
    // The expected name is converted from UTF-8 to the system code page, as the walk gives names
    // in that page.
    EXPECT_EQ(hero.Name, SystemCodePage().FromUtf8(GetParam().savedName));
    // Only records that hold the renamed bool give it a position.
    if (hero.RenamedPos >= 0) {
        EXPECT_EQ(bytes[static_cast<std::size_t>(hero.RenamedPos)], 1) << "the renamed bool";
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, HeroWalkTest, ::testing::Values(
    WalkCase{"OriginalGameKeepsNoNames", 1011, true, ""},
    WalkCase{"Warband", 1174, false, "伊米拉"}),
    testing::CaseName);

// ---- what the real saves hold

TEST(RealHeroTest, EveryTroopWithTheHeroBlockIsListed) {
    VANTOREL_REQUIRE_REALDATA();
    // Each real save with its expected hero count.
    for (const auto& [file, heroes] : {std::pair{"sg00.sav", 726u}, {"sg01.sav", 790u}}) {
        const SaveLayout layout = WalkSave(testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / file), none);
        ASSERT_TRUE(layout.Exact) << file;
        std::vector<std::int32_t> flagged;
        for (std::size_t troop = 0; troop < layout.TroopHero.size(); ++troop)
            if (layout.TroopHero[troop]) flagged.push_back(static_cast<std::int32_t>(troop));
        // The hero list must hold exactly the troops the walk flagged as heroes, in troop order.
        EXPECT_EQ(ListedTroops(layout), flagged) << file;
        EXPECT_EQ(layout.Heroes.size(), heroes) << file;
    }
}

// Troop 336 rides in the player's party of sg00.sav. Its full health is 35 + strength +
// 2 x ironflesh, as the player's is.
TEST(RealHeroTest, APartyHeroReadsAsItsRecordSays) {
    VANTOREL_REQUIRE_REALDATA();
    SaveData data;
    Load(data, testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native/sg00.sav"));
    const Character& hero = HeroCharacter(data, 336, none);
    // Health 67 is 35 + strength 20 + 2 x ironflesh 6.
    for (const auto& [name, value] : {std::pair{"relation", "50"}, {"level", "38"}, {"gold", "1197"}, {"experience", "1258448"},
                                      {"health", "67"}, {"strength", "20"}, {"agility", "20"}, {"intelligence", "20"},
                                      {"charisma", "20"}, {"two_handed", "220"}, {"firearms", "0"}})
        EXPECT_EQ(Field(hero, name), value) << name;
    // One-handed is stored as a float, so it is compared within a tolerance.
    EXPECT_NEAR(std::stod(Field(hero, "one_handed")), 220.033, 0.001);
    EXPECT_EQ(hero.SkillLevel[1], 9) << "leadership";
    EXPECT_EQ(hero.SkillLevel[35], 7) << "power strike";
    EXPECT_EQ(hero.SkillLevel[36], 6) << "ironflesh";
}

// ---- edits

// Borcha's strength, one-handed, leadership and relation, Count Klargus's relation and
// the player's gold, in one save; Marnid is read and left as he is.
TEST(HeroSaveTest, EditsOfSeveralHeroesReachTheFileTogether) {
    const testing::TempDir dir;
    const std::string original = demo::DemoSave().bytes;
    const std::string file = host::ToEditorPath(dir.Write("Native/sg00.sav", original).string());
    SaveData data;
    LoadAndPlace(data, file, none);
    LoadInventory(data.Stream, data.AnchorPos, data.PlayerInventory, none);
    KindOf(RegionKindId::Character).Load(data, {none});
    // The file offset of a named field, taken from a character read before the write.
    const auto at = [](const Character& c, std::string_view name) { return c.FieldPos[static_cast<std::size_t>(FindCharacterField(name))]; };
    // Edits replace the field's text; WriteSave turns that text into bytes.
    const auto set = [](Character& c, std::string_view name, std::string text) {
        c.FieldText[static_cast<std::size_t>(FindCharacterField(name))] = std::move(text);
    };
    set(HeroCharacter(data, demo::kDemoCompanion, none), "strength", "30");
    set(HeroCharacter(data, demo::kDemoCompanion, none), "one_handed", "150.5");
    set(HeroCharacter(data, demo::kDemoCompanion, none), "relation", "-100");
    // Skills are edited through SkillLevel, not through field text.
    HeroCharacter(data, demo::kDemoCompanion, none).SkillLevel[1] = 4;  // leadership, 0 before
    set(HeroCharacter(data, demo::kDemoLord, none), "relation", "40");
    set(HeroCharacter(data, 0, none), "gold", "100000");
    // The second companion is read but not edited, so none of its bytes may change.
    HeroCharacter(data, demo::kDemoSecondCompanion, none);
    // Copies are taken for their field and skill positions.
    const Character borcha = HeroCharacter(data, demo::kDemoCompanion, none);
    const Character klargus = HeroCharacter(data, demo::kDemoLord, none);
    WriteSave(data, file, none);
    // Gold and attributes are written in four bytes, relation in eight, one-handed as the four
    // bytes of the float 150.5.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(dir.Path() / "Native/sg00.sav"),
                                    {{at(borcha, "strength"), LittleEndian(30, 4)},
                                     {at(borcha, "one_handed"), LittleEndian(std::bit_cast<std::uint32_t>(150.5f), 4)},
                                     {at(borcha, "relation"), LittleEndian(-100, 8)},
                                     {borcha.SkillsPos, "\x40"},  // leadership 4, trade 0
                                     {at(klargus, "relation"), LittleEndian(40, 8)},
                                     {at(data.Player, "gold"), LittleEndian(100000, 4)}}),
              "");
}

// ---- refusals

struct RefusalCase {
    const char* name;
    std::string bytes;
    std::int32_t troop;
    const char* relation;  // typed into the hero's relation; nullptr: the hero is only asked for
    const char* error;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class HeroRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(HeroRefusalTest, SaysWhy) {
    const RefusalCase& c = GetParam();
    SaveData data;
    try {
        const Character& hero = HeroCharacter(Load(data, c.bytes), c.troop, none);
        // Without a relation, the refusal must already come from loading the save or asking for
        // the hero.
        if (c.relation) CheckCharacterField(hero, kRelationField, c.relation);
        // Reached only when nothing was refused.
        FAIL() << "accepted";
    } catch (const EditorError& e) {
        EXPECT_STREQ(e.what(), c.error);
    }
}

std::string ShortRecords() {
    demo::GameSave save(1174);
    // Records of only 22 slots, with troop 5 flagged as a hero, so the hero is found but its
    // relation slot is missing.
    save.SlotCount(22).TroopAt(5).flags = kHeroFlag;
    return save.Build().bytes;
}

INSTANTIATE_TEST_SUITE_P(Table, HeroRefusalTest, ::testing::Values(
    RefusalCase{"RelationOfThePlayer", demo::DemoSave().bytes, 0, "5",
                "the player has no relation: relation is offered for the other heroes"},
    RefusalCase{"RelationOfTooFewSlots", ShortRecords(), 5, "0",
                "troop 5 has no relation: its record holds 22 slots, and relation is slot 22"},
    RefusalCase{"ARelationOf101", demo::DemoSave().bytes, demo::kDemoLord, "101", "relation must be from -100 to 100, not 101"},
    RefusalCase{"ARegularTroop", demo::DemoSave().bytes, 7, nullptr, "troop 7 is not a hero: its record has no hero block"},
    RefusalCase{"ATroopTheSaveHasNot", demo::DemoSave().bytes, 40, nullptr, "this save has no troop 40: it holds troops 0 to 39"},
    RefusalCase{"ASaveWithoutItsStructure", std::string(4000, '\0'), demo::kDemoCompanion, nullptr,
                "the structure of this save was not recognised, so its heroes cannot be edited"}),
    testing::CaseName);

}  // namespace
}  // namespace vantorel

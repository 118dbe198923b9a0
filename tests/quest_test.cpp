/*
 * Tests quest reading, quest editing and quest naming on the demo save and, when real data is
 * present, on two Native saves. Each test builds a LoadedSave from a copy written into a temp dir,
 * then reads its Quests, edits them through SetQuestValue and saves. SaveProblems then compares
 * the rewritten file with the original bytes and allows only the listed slot bytes to differ. The
 * refusal cases check that a rejected edit throws EditorError with its reason and leaves Written
 * empty. The name tests parse quest files from the game's folders and match them to the save's
 * quests by index.
 */
#include "catalog/quest_names.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/quests.h"
#include "save/region_kinds.h"
#include "save/save_format.h"
#include "save/save_load.h"
#include "save/save_writer.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"
#include "text/codepage.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {
namespace {

using testing::BytesAt;
using testing::LittleEndian;
using testing::ReadHostFile;
using testing::SaveProblems;

// This is the pump passed to every load, walk and write. It does nothing, so the tests run without
// a message loop.
const Pump kNone = [] {};

// A save file loaded through the placement and every kind of region.
struct LoadedSave {
    // file holds the path in the form from host::ToEditorPath, which LoadAndPlace and WriteSave
    // take. path keeps the host form so that ReadHostFile can read the saved result.
    explicit LoadedSave(const std::filesystem::path& saved) : path(saved), file(host::ToEditorPath(saved.string())) {
        LoadAndPlace(data, file, kNone);
        // The constructor runs all three stages in this order, so callers only ever see a save
        // whose regions have all loaded.
        for (const LoadStage stage : {LoadStage::Placed, LoadStage::BeforeNames, LoadStage::AfterNames})
            LoadRegions(data, stage, {kNone});
    }
    // This returns a reference into data, so edits made through it reach the next Save.
    Quests& quests() { return QuestsOf(data); }
    // The save goes back to the file it was loaded from, so ReadHostFile(path) afterwards reads
    // the edited bytes.
    void Save() { WriteSave(data, file, kNone); }

    std::filesystem::path path;
    std::string file;
    SaveData data;
};

GameFolders FoldersAt(const std::filesystem::path& install) {
    // The install folder gets a trailing backslash. Native, cns, cnt and an empty string follow in
    // GameFolders' field order.
    return {host::ToEditorPath(install.string()) + "\\", "Native", "cns", "cnt", ""};
}

// Slot k of quest q in the image.
BytesAt QuestSlot(const SaveLayout& layout, int q, std::int32_t slot, std::int64_t value) {
    // This is the expected change for one slot: the position SlotPos gives in quest q's slot
    // array, and value as 8 little-endian bytes. For example, 30 becomes the bytes 1E 00 00 00 00
    // 00 00 00.
    return {layout.Quests[static_cast<std::size_t>(q)].Slots.SlotPos(slot), LittleEndian(value, 8)};
}

std::vector<int> ActiveQuests(const Quests& quests) {
    // The Index of each active quest is collected in List order, so the expected vectors are in
    // list order too.
    std::vector<int> active;
    for (const Quest& quest : quests.List)
        if (quest.Active()) active.push_back(quest.Index);
    return active;
}

// ---- the demo's quests

class DemoQuestTest : public ::testing::Test {
protected:
    // original is declared before layout, so it is filled first and the walk reads it. The layout
    // comes from the unedited bytes, so expected positions never depend on an edit.
    DemoQuestTest() : original(demo::DemoSave().bytes), layout(WalkSave(original, kNone)) {}
    // Each call writes a fresh copy as Native/sg00.sav, so edits never touch original.
    std::filesystem::path Write() const { return dir.Write("Native/sg00.sav", original); }

    testing::TempDir dir;
    std::string original;
    SaveLayout layout;
};

TEST_F(DemoQuestTest, TheQuestsAndTheClockAreRead) {
    LoadedSave loaded(Write());
    // The reads below need the quests region, so the test stops here if the load did not offer it.
    ASSERT_TRUE(Offered(loaded.data, RegionKindId::Quests));
    const Quests& quests = loaded.quests();
    ASSERT_EQ(quests.List.size(), static_cast<std::size_t>(demo::kDemoQuestCount));
    EXPECT_EQ(ActiveQuests(quests), (std::vector<int>{demo::kDemoActiveQuest, demo::kDemoShortQuest}));
    const Quest& active = quests.List[demo::kDemoActiveQuest];
    EXPECT_EQ(active.Giver, demo::kDemoLord);
    EXPECT_FLOAT_EQ(active.StartedHours, 150.5f);
    EXPECT_EQ(active.Slot(kQuestXpRewardSlot), 1200);
    EXPECT_EQ(active.Slot(kQuestGoldRewardSlot), 800);
    EXPECT_EQ(QuestValueOf(active, QuestValue::Expiry), demo::kDemoQuestExpiry);
    EXPECT_EQ(QuestValueOf(quests.List[demo::kDemoShortQuest], QuestValue::Expiry), std::nullopt);
    EXPECT_EQ(QuestValueOf(quests.List[demo::kDemoIdleQuest], QuestValue::Cooldown), demo::kDemoQuestCooldown);
    // The concluded quest's flags carry both the active and the concluded bit, and Active() must
    // still report false.
    EXPECT_FALSE(quests.List[demo::kDemoConcludedQuest].Active()) << "0x1600: active and concluded";
    // 221.5 hours gives day 9 and hour 5: 9 × 24 = 216, and 221.5 − 216 = 5.5, of which only the
    // whole hour counts.
    EXPECT_DOUBLE_EQ(quests.Clock.Hours(), 221.5);
    EXPECT_EQ(quests.Clock.Day(), 9);
    EXPECT_EQ(quests.Clock.HourOfDay(), 5);
    EXPECT_EQ(quests.Clock.RestockInHours(), (std::vector<double>{120.5, 120.5, 120.5, 120.5}));
}

TEST_F(DemoQuestTest, BothEditsChangeExactlyTheirSlots) {
    LoadedSave loaded(Write());
    // Two edits on different quests and value kinds go into one save, so the file must differ in
    // exactly these two 8-byte slots.
    SetQuestValue(loaded.quests(), demo::kDemoActiveQuest, QuestValue::Expiry, 30);
    SetQuestValue(loaded.quests(), demo::kDemoIdleQuest, QuestValue::Cooldown, 0);
    loaded.Save();
    // SaveProblems returns an empty string when the only differences from original are the listed
    // bytes.
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path),
                           {QuestSlot(layout, demo::kDemoActiveQuest, kQuestExpirySlot, 30),
                            QuestSlot(layout, demo::kDemoIdleQuest, kQuestCooldownSlot, 0)}),
              "");
}

// name labels the test instance, and says is a piece of text the error message must contain.
struct Refusal {
    const char* name;
    int quest;
    QuestValue value;
    std::int64_t days;
    const char* says;
};

class QuestRefusalTest : public DemoQuestTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(QuestRefusalTest, IsRefusedSayingWhy) {
    LoadedSave loaded(Write());
    const Refusal& r = GetParam();
    try {
        SetQuestValue(loaded.quests(), r.quest, r.value, r.days);
        // Reaching this line means SetQuestValue returned normally, so the edit was accepted.
        FAIL() << "accepted";
    } catch (const EditorError& e) {
        EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
    // A refused edit must leave nothing queued for writing.
    EXPECT_TRUE(loaded.quests().Written.empty());
}

// The short quest holds only 16 slots, so it lacks the expiry slot 23. The concluded quest lacks
// the cooldown slot 25. Days are refused just outside 0 to 365 at both ends, and quest 4 is not in
// the demo save. Each instance is named after Refusal::name.
INSTANTIATE_TEST_SUITE_P(Quests, QuestRefusalTest,
                         ::testing::Values(Refusal{"NoExpirySlot", demo::kDemoShortQuest, QuestValue::Expiry, 5, "holds 16 slots and not slot 23"},
                                           Refusal{"NoCooldownSlot", demo::kDemoConcludedQuest, QuestValue::Cooldown, 5, "not slot 25"},
                                           Refusal{"TooLong", demo::kDemoActiveQuest, QuestValue::Expiry, 366, "from 0 to 365, not 366"},
                                           Refusal{"Negative", demo::kDemoIdleQuest, QuestValue::Cooldown, -1, "from 0 to 365, not -1"},
                                           Refusal{"UnknownQuest", 4, QuestValue::Expiry, 5, "There is no quest 4 in this save"}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- the names

TEST(QuestNames, TheFileTheLanguageAndTheSaveNameTheQuests) {
    // Only the walk's quest layouts are needed for naming, so the save is walked but not loaded.
    const SaveLayout layout = WalkSave(demo::DemoSave().bytes, kNone);
    const std::vector<QuestName> names =
        LoadQuestNames(SystemCodePage(), FoldersAt(testing::DemoDir() / "Mount&Blade Warband"), layout.Quests, kNone);
    std::vector<std::string> identifiers, titles;
    for (const QuestName& name : names) {
        identifiers.push_back(name.Identifier);
        titles.push_back(name.Title);
    }
    EXPECT_EQ(identifiers, (std::vector<std::string>{"qst_deliver_message", "qst_hunt_down_fugitive", "qst_follow_spy", "qst_escort_lady"}));
    std::vector<std::string> expected;
    // The expected titles are written in UTF-8 and converted to the system code page, the form in
    // which LoadQuestNames returns them.
    for (const char* title : {"送 信 给 {s13}", "抓 捕 逃 犯 费 多 尔", "Follow the Spy to Meeting", "护 送 {s13}去 {s14}"})
        expected.push_back(SystemCodePage().FromUtf8(title));
    EXPECT_EQ(titles, expected);
    // FindQuest returns the list index of the identifier, or -1 when no name matches.
    EXPECT_EQ(FindQuest(names, "qst_escort_lady"), 3);
    EXPECT_EQ(FindQuest(names, "qst_nothing"), -1);
}

TEST(QuestNames, AFileOfAnotherCountNamesNothing) {
    // The first file's count line says 2 but it holds one record, and the second file lacks the
    // questsfile header. Both parse to nothing rather than to a partial list.
    EXPECT_EQ(ParseQuestFile("questsfile version 1\r\n2\r\nqst_a A_b 0 {!}x \r\n").size(), 0u);
    EXPECT_EQ(ParseQuestFile("notquests\r\n0\r\n").size(), 0u);
    // When the count matches, the record parses and underscores in the title become blanks, so
    // "Title_of_{s1}" becomes "Title of {s1}".
    const auto one = ParseQuestFile("questsfile version 1\n1\nqst_a Title_of_{s1} 2 {!}x\n");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Title, "Title of {s1}");
    // WithoutMarkup drops the <trp=...> and </> tags and trims the leading blank and the trailing
    // blank and "\r".
    EXPECT_EQ(WithoutMarkup(" 帮 助 <trp=336>苏 诺</>取 得 王 位 \r"), "帮 助 苏 诺取 得 王 位");
}

// ---- the real saves

struct RealQuests {
    // Each case gives the expected values read from one save in Native's Savegames folder.
    const char* file;
    std::vector<int> active;
    std::int32_t giver;       // of the first active quest
    float started;            // its start, in hours
    const char* identifier;   // its identifier in Native's quests file
    double hours;
    std::int64_t day;
    double restock;           // hours until the merchants restock
    bool holdsExpiry;         // some quest's slots hold slot 23
};

class RealQuestTest : public ::testing::TestWithParam<RealQuests> {
protected:
    void SetUp() override {
        // SetUp skips the test when real data is absent. It then requires an exact walk, so that
        // every layout position covers the whole file.
        VANTOREL_REQUIRE_REALDATA();
        original = ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / GetParam().file);
        layout = WalkSave(original, kNone);
        ASSERT_TRUE(layout.Exact);
    }
    std::filesystem::path Write() const { return dir.Write("Native/sg00.sav", original); }

    testing::TempDir dir;
    std::string original;
    SaveLayout layout;
};

TEST_P(RealQuestTest, TheActiveQuestsAndTheClockAgreeWithTheRecords) {
    const RealQuests& expected = GetParam();
    LoadedSave loaded(Write());
    const Quests& quests = loaded.quests();
    // Both Native saves hold 91 quests.
    ASSERT_EQ(quests.List.size(), 91u);
    EXPECT_EQ(ActiveQuests(quests), expected.active);
    const Quest& first = quests.List[static_cast<std::size_t>(expected.active.front())];
    EXPECT_EQ(first.Giver, expected.giver);
    EXPECT_FLOAT_EQ(first.StartedHours, expected.started);
    EXPECT_EQ(first.Slots.Count, 16);
    EXPECT_EQ(first.Slot(6), expected.giver) << "slot 6 holds the giver too";
    EXPECT_NEAR(quests.Clock.Hours(), expected.hours, 1e-6);
    EXPECT_EQ(quests.Clock.Day(), expected.day);
    // NextRestockInHours is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(quests.Clock.NextRestockInHours());
    EXPECT_NEAR(*quests.Clock.NextRestockInHours(), expected.restock, 1e-6);
    const std::vector<QuestName> names =
        LoadQuestNames(SystemCodePage(), FoldersAt(testing::RealDataDir() / "native/Mount&Blade Warband"), layout.Quests, kNone);
    // The names come back in the save's quest order, so the active quest's index also selects its
    // identifier.
    EXPECT_EQ(names[static_cast<std::size_t>(expected.active.front())].Identifier, expected.identifier);
}

// The active quests of both saves hold 16 slots: no expiry to set. A quest that holds
// slot 23 (only sg00 has some) changes in exactly its 8 bytes.
TEST_P(RealQuestTest, AnExpiryChangesExactlyItsSlotWhereTheQuestHoldsIt) {
    LoadedSave loaded(Write());
    Quests& quests = loaded.quests();
    // The first active quest holds 16 slots, so setting its expiry must throw.
    EXPECT_THROW(SetQuestValue(quests, GetParam().active.front(), QuestValue::Expiry, 10), EditorError);
    // This finds the first quest whose slot array reaches the expiry slot, and whether one exists
    // must match holdsExpiry.
    const auto holder = std::ranges::find_if(quests.List, [](const Quest& q) { return q.Slots.Has(kQuestExpirySlot); });
    ASSERT_EQ(holder != quests.List.end(), GetParam().holdsExpiry);
    if (!GetParam().holdsExpiry) return;
    SetQuestValue(quests, holder->Index, QuestValue::Expiry, 77);
    loaded.Save();
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path), {QuestSlot(layout, holder->Index, kQuestExpirySlot, 77)}), "");
}

INSTANTIATE_TEST_SUITE_P(Native, RealQuestTest,
                         ::testing::Values(RealQuests{"sg00.sav", {46}, 336, 293.83078f, "qst_rebel_against_kingdom", 324.90904, 13, 17.09096, true},
                                           RealQuests{"sg01.sav", {86}, 921, 6.f, "qst_collect_men", 6.0, 0, 168.0, false}),
                         [](const auto& test) { return std::string(test.param.file).substr(0, 4); });

}  // namespace
}  // namespace vantorel

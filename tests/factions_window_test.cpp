// The window of the relations between factions on the headless backend, opened from the
// main window over the demo game as a user would: the input waits until the window
// processes it.

#include "app/Unit1.h"
#include "app/windows/factions_window.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/case_name.h"
#include "tests/support/demo_game.h"
#include "tests/support/landmark_save.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;

// The demo's factions: 3 the player, 4 the player's supporters, 5 Swadia, 6 the Vaegirs.
constexpr int kPlayer = 3, kSupporters = 4, kSwadia = 5, kVaegirs = 6;

// The window's rows are in the system code page. Converting them to UTF-8 lets them compare with
// the literals.
std::string Utf8(const std::string& text) { return SystemCodePage().ToUtf8(text); }

class FactionsWindowTest : public ::testing::Test {
protected:
    // Each test gets a fresh demo game and a main window built over it.
    FactionsWindowTest() : window(game) {}
    // The dialog answer is queued before Load, so the open-file dialog that Load raises receives
    // the demo save's path.
    void Load() {
        window.app.AnswerDialog(game.SavePath());
        window.Load();
    }
    // The FactionsWindow that the main form opened. Its lists and fields are read both inside
    // posted input and after Open returns.
    FactionsWindow& form4() { return window.form.Window<FactionsWindow>(); }
    HeadlessApp& app() { return window.app; }
    // Reads the main form's state rather than the window's, so it shows only what a confirm
    // committed.
    int Relation(int a, int b) const { return FactionRelation(window.form.State.Save.Factions, a, b); }
    // Input for the factions window, handled once it is open.
    void Choose(int a, int b) {
        app().Post([this, a, b] {
            UserSelect(app(), form4().factionList, a);
            UserSelect(app(), form4().relationList, b);
        });
    }
    // value is captured by copy because the lambda runs later, inside Open.
    void SetRelation(std::string value) {
        app().Post([this, value] {
            UserType(app(), form4().relationEdit, value);
            UserClick(app(), form4().changeRelation);
        });
    }
    // A pointer to a member lets one helper click either confirm or cancel.
    void Click(Button FactionsWindow::*button) {
        app().Post([this, button] { UserClick(app(), form4().*button); });
    }
    // What the window shows at this point of the input.
    void Note(std::string& row, int r) {
        app().Post([this, &row, r] { row = Utf8(form4().relationList.Items().Row(r)); });
    }
    // The posted steps run during this click. When they run out the window is closed, so
    // expectations written after Open see the outcome.
    void Open() { ASSERT_TRUE(UserClick(app(), window.form.Button10)); }

    DemoGame game;
    DemoWindow window;
};

// This is the full path. Choose the pair, type -60, note Vaegirs' row, confirm, then write the
// save with Button3. The file may differ from the original only at the bytes FactionRelationEdit
// gives for that pair.
TEST_F(FactionsWindowTest, AWarBetweenSwadiaAndTheVaegirsReachesTheFileAndNothingElse) {
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(window.form.Button10.Visible());
    std::string vaegirs;
    Choose(kSwadia, kVaegirs);
    SetRelation("-60");
    // The note is taken before confirm, so the row must already show the typed -60 and its 交战
    // mark.
    Note(vaegirs, kVaegirs);
    Click(&FactionsWindow::confirm);
    Open();
    // Prints the first error when the list is not empty, so a failure shows its message.
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_TRUE(form4().Closed());
    EXPECT_EQ(vaegirs, "fac_kingdom_2|维 吉 亚 王 国   -60  交战");
    EXPECT_EQ(Relation(kSwadia, kVaegirs), -60);
    EXPECT_EQ(Relation(kVaegirs, kSwadia), -60);
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();

    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    testing::FactionRelationEdit(original, kSwadia, kVaegirs, -60)),
              "");
}

// The posted lambda reads the edit box after choosing the player and Swadia, then selects the
// player's own row. The edit box and the change button must then be disabled and the box empty.
TEST_F(FactionsWindowTest, EachFactionsRowsShowItsWarsAndItsOwnRowIsNotOffered) {
    Load();
    std::string supporters, swadia, own, edit;
    // Each flag starts at the opposite of its expected value, so the test fails if the posted
    // lambda never runs.
    bool ownOffered = true, otherOffered = false;
    Choose(kPlayer, kSwadia);
    Note(supporters, kSupporters);
    Note(swadia, kSwadia);
    Note(own, kPlayer);
    app().Post([&] {
        edit = form4().relationEdit.Text();
        otherOffered = form4().relationEdit.Enabled() && form4().changeRelation.Enabled();
        UserSelect(app(), form4().relationList, kPlayer);
        ownOffered = form4().relationEdit.Enabled() || form4().changeRelation.Enabled() || !form4().relationEdit.Text().empty();
    });
    Open();
    EXPECT_TRUE(app().errors.empty());
    ASSERT_EQ(form4().factionList.Items().Count(), 11);
    EXPECT_EQ(Utf8(form4().factionList.Items().Row(kSwadia)), "fac_kingdom_1|斯 瓦 迪 亚 王 国");
    EXPECT_EQ(form4().relationList.Items().Count(), 11);
    // Rows end with the relation and, for the two negative values shown here (-50, -60), with 交战.
    // The values 100 and 90 carry no mark.
    EXPECT_EQ(supporters, "fac_player_supporters_faction|玩 家 支 持 者   100");
    EXPECT_EQ(swadia, "fac_kingdom_1|斯 瓦 迪 亚 王 国   -50  交战");
    EXPECT_EQ(own, "fac_player_faction|玩 家 阵 营   90") << "a faction's relation with itself is shown";
    EXPECT_EQ(edit, "-50");
    EXPECT_TRUE(otherOffered);
    EXPECT_FALSE(ownOffered);
}

// Each invalid entry (101, then "abc") adds one error and leaves the window open. The final -60
// and confirm still commit, so exactly two errors are expected.
TEST_F(FactionsWindowTest, AnErrorIsShownAndTheWindowStaysOpen) {
    Load();
    // stillOpen starts false, so it passes only if the posted check ran and found the window open.
    bool stillOpen = false;
    Choose(kSwadia, kVaegirs);
    SetRelation("101");
    SetRelation("abc");
    app().Post([&] { stillOpen = !form4().Closed(); });
    SetRelation("-60");
    Click(&FactionsWindow::confirm);
    Open();
    ASSERT_EQ(app().errors.size(), 2u);
    EXPECT_EQ(Utf8(app().errors[0]), "fac_kingdom_1|斯 瓦 迪 亚 王 国与fac_kingdom_2|维 吉 亚 王 国的关系值应在 -100 到 100 之间，不能是 101");
    EXPECT_EQ(Utf8(app().errors[1]), "fac_kingdom_1|斯 瓦 迪 亚 王 国与fac_kingdom_2|维 吉 亚 王 国的关系值应是整数，不能是“abc”");
    EXPECT_TRUE(stillOpen);
    // Checks the reverse direction, which the change must also have written.
    EXPECT_EQ(Relation(kVaegirs, kSwadia), -60);
}

// The messages name the value by its caption and the two factions by their rows.
struct MessageCase {
    const char* name;
    int a, b;
    const char* typed;
    const char* message;
};

class FactionsWindowMessageTest : public FactionsWindowTest, public ::testing::WithParamInterface<MessageCase> {};

// The entry is made, then cancelled. The error for the bad value must have been raised exactly
// once before the cancel.
TEST_P(FactionsWindowMessageTest, NamesTheValueAndBothFactions) {
    const MessageCase& c = GetParam();
    Load();
    Choose(c.a, c.b);
    // The typed text is converted to the code page, as the edit box would hold it.
    SetRelation(SystemCodePage().FromUtf8(c.typed));
    Click(&FactionsWindow::cancel);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(Utf8(app().errors[0]), c.message);
}

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Messages, FactionsWindowMessageTest,
    ::testing::Values(MessageCase{"BelowTheLowest", kVaegirs, kSupporters, "-101",
                                  "fac_kingdom_2|维 吉 亚 王 国与fac_player_supporters_faction|玩 家 支 持 者的关系值应在 -100 到 100 之间，不能是 -101"},
                      MessageCase{"ADecimal", kSwadia, kVaegirs, "1.5",
                                  "fac_kingdom_1|斯 瓦 迪 亚 王 国与fac_kingdom_2|维 吉 亚 王 国的关系值应是整数，不能是“1.5”"}),
    [](const ::testing::TestParamInfo<MessageCase>& c) { return c.param.name; });

// The first opening ends with cancel. The second ends with no confirm at all. Neither may change
// the relations, and a third opening must show the stored -50 again.
TEST_F(FactionsWindowTest, CancelAndTheCloseBoxForgetTheEdits) {
    Load();
    Choose(kPlayer, kSwadia);
    SetRelation("0");
    Click(&FactionsWindow::cancel);
    Open();
    Choose(kSwadia, kVaegirs);
    SetRelation("-60");
    Open();  // the input runs out: the user closed the window
    EXPECT_TRUE(app().errors.empty());
    EXPECT_EQ(Relation(kPlayer, kSwadia), -50);
    EXPECT_EQ(Relation(kSwadia, kVaegirs), 0);
    Choose(kPlayer, kSwadia);
    Open();
    EXPECT_EQ(form4().relationEdit.Text(), "-50") << "each opening shows the relations anew";
}

// Swadia renamed: its row and its relation rows show the new name at once with its
// identifier; 确定 and the save write it, and the next load names it so.
TEST_F(FactionsWindowTest, ARenamedKingdomReachesTheNextLoad) {
    // The name field shows the current name without its identifier. After the rename, the faction
    // row and Swadia's own relation row must show the new name at once, before confirm.
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string field, relationRow;
    Choose(kSwadia, kVaegirs);
    app().Post([&] {
        field = Utf8(form4().nameEdit.Text());
        UserType(app(), form4().nameEdit, SystemCodePage().FromUtf8("新斯瓦迪亚"));
        UserClick(app(), form4().renameFaction);
        relationRow = Utf8(form4().relationList.Items().Row(kSwadia));
        UserClick(app(), form4().confirm);
    });
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(field, "斯 瓦 迪 亚 王 国");
    EXPECT_EQ(Utf8(form4().factionList.Items().Row(kSwadia)), "fac_kingdom_1|新 斯 瓦 迪 亚 ");
    EXPECT_EQ(relationRow, "fac_kingdom_1|新 斯 瓦 迪 亚    90") << "Swadia's relation with itself";
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    testing::FactionRenameEdit(original, kSwadia, "新 斯 瓦 迪 亚 ")),
              "");

    // A second main window over the same game reloads the written file. The new name and the
    // Renamed flag must come back from disk.
    DemoWindow again(game);
    again.app.AnswerDialog(game.SavePath());
    again.Load();
    ASSERT_TRUE(again.app.errors.empty()) << again.app.errors.front();
    ASSERT_TRUE(UserClick(again.app, again.form.Button10));
    const FactionsWindow& reopened = again.form.Window<FactionsWindow>();
    EXPECT_EQ(Utf8(reopened.factionList.Items().Row(kSwadia)), "fac_kingdom_1|新 斯 瓦 迪 亚 ");
    EXPECT_TRUE(again.form.State.Save.Layout.Factions[kSwadia].Renamed);
}

// A name the save cannot hold is refused in Chinese; the save written after it is the
// original. 取消 forgets a rename.
TEST_F(FactionsWindowTest, ARefusedOrCancelledRenameChangesNothing) {
    // The empty name is refused with one error and the confirm that follows it changes nothing.
    // The later rename is dropped by cancel. Nothing waits to be resized, and the saved file must
    // equal the original.
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    Choose(kSwadia, kVaegirs);
    app().Post([&] {
        UserType(app(), form4().nameEdit, "");
        UserClick(app(), form4().renameFaction);
        UserClick(app(), form4().confirm);
    });
    Open();
    Choose(kVaegirs, kSwadia);
    app().Post([&] {
        UserType(app(), form4().nameEdit, "Vaegirs");
        UserClick(app(), form4().renameFaction);
        UserClick(app(), form4().cancel);
    });
    Open();
    EXPECT_EQ(app().errors, (std::vector<std::string>{SystemCodePage().FromUtf8("fac_kingdom_1|斯 瓦 迪 亚 王 国的名字不能为空；未作任何修改。")}));
    EXPECT_TRUE(window.form.State.Save.Resized.Empty());
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), {}), "");
}

TEST_F(FactionsWindowTest, ASaveWithoutItsStructureOffersNoRelations) {
    // A LandmarkSave holds only the landmarks given here. The party name still loads, but the
    // faction structure is not found, so the relations button stays hidden and no faction names
    // load.
    testing::LandmarkSave save(24000);
    save.Anchor(15000).PartyName(700).PartyGap(760).Member(1, 0, 1, 0).EndMembers(2);
    game.WriteSave(save.Build());
    Load();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(window.form.Label4.Caption(), "Vantorel");
    EXPECT_FALSE(window.form.Button10.Visible());
    EXPECT_TRUE(window.form.State.FactionNames.empty());
}

// Without the module's factions file (or its names) the load goes on, and the save's
// own names stand in.
struct MissingNames {
    const char* name;
    const char* missing;  // below the install folder
    const char* swadia;   // Swadia's row
    friend void PrintTo(const MissingNames& c, std::ostream* os) { *os << c.name; }
};

class MissingFactionNamesTest : public FactionsWindowTest, public ::testing::WithParamInterface<MissingNames> {};

TEST_P(MissingFactionNamesTest, TheLoadCompletesWithTheSavesNames) {
    // One module file is removed before loading. The load must still complete and offer the
    // relations.
    game.Remove(GetParam().missing);
    Load();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(window.form.State.Load.Outcome, LoadOutcome::Complete);
    EXPECT_EQ(window.form.Label4.Caption(), "Vantorel");
    EXPECT_TRUE(window.form.Button10.Visible());
    Open();
    EXPECT_EQ(Utf8(form4().factionList.Items().Row(kSwadia)), GetParam().swadia);
}

// Without factions.txt, the row is only the save's name. Without the csv, the identifier still
// comes from factions.txt, with the save's English name.
INSTANTIATE_TEST_SUITE_P(Files, MissingFactionNamesTest, ::testing::Values(
    MissingNames{"FactionsTxt", "Modules/Native/factions.txt", "Kingdom of Swadia"},
    MissingNames{"FactionsCsv", "Modules/Native/languages/cns/factions.csv", "fac_kingdom_1|Kingdom of Swadia"}),
    testing::CaseName);

// The 1168 real save with the 1174 module, whose factions file holds one faction more:
// the relations window names the kingdoms in Chinese all the same.
TEST(RealFactionsWindowTest, AnotherVersionsKingdomsAreNamedInChinese) {
    // Runs only with real data. The real save is opened against the module of another version,
    // which yields 33 rows.
    VANTOREL_REQUIRE_REALDATA();
    const DemoGame game(testing::GameCopy::RealNative);
    DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    ASSERT_TRUE(UserClick(window.app, window.form.Button10));
    const RowList& rows = window.form.Window<FactionsWindow>().factionList.Items();
    ASSERT_EQ(rows.Count(), 33);
    EXPECT_EQ(Utf8(rows.Row(15)), "fac_kingdom_1|斯 瓦 迪 亚 王 国");
    EXPECT_EQ(Utf8(rows.Row(16)), "fac_kingdom_2|维 吉 亚 王 国");
    EXPECT_EQ(Utf8(rows.Row(20)), "fac_kingdom_6|萨 兰 德 苏 丹 国");
}

}  // namespace
}  // namespace vantorel

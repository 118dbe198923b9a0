// The global variables window on the headless backend, opened from the main window over
// the demo game as a user would: the input waits until the window processes it.

#include "app/Unit1.h"
#include "app/windows/globals_window.h"
#include "demo/game_save.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/demo_game.h"
#include "tests/support/landmark_save.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;

// The helpers post steps to the headless app and do not run them at once. Open clicks Button12 on
// the main form, and all posted steps run during that opening, in posting order; values noted are
// only filled once Open returns.
class GlobalsWindowTest : public ::testing::Test {
protected:
    GlobalsWindowTest() : window(game) {}
    // Answers the file dialog with the demo save path before window.Load asks for it.
    void Load() {
        window.app.AnswerDialog(game.SavePath());
        window.Load();
    }
    GlobalsWindow& form6() { return window.form.Window<GlobalsWindow>(); }
    HeadlessApp& app() { return window.app; }
    std::int64_t Value(int k) const { return GlobalValue(window.form.State.Save.Globals, k); }
    // Input for the window, handled once it is open.
    void Search(std::string text) {
        app().Post([this, text] {
            UserType(app(), form6().variableSearchEdit, text);
            UserClick(app(), form6().findVariable);
        });
    }
    void SetValue(std::string text) {
        app().Post([this, text] {
            UserType(app(), form6().valueEdit, text);
            UserClick(app(), form6().changeValue);
        });
    }
    void Click(Button GlobalsWindow::*button) {
        app().Post([this, button] { UserClick(app(), form6().*button); });
    }
    // text is captured by reference, so the string must outlive the posted step, which writes it
    // during Open.
    void Note(std::string& text, const std::function<std::string()>& what) {
        app().Post([&text, what] { text = what(); });
    }
    // The text of the list row that is currently selected.
    std::string Chosen() { return form6().variableList.Items().Row(form6().variableList.ItemIndex()); }
    void Open() { ASSERT_TRUE(UserClick(app(), window.form.Button12)); }

    DemoGame game;
    DemoWindow window;
};

// The search lands on honour showing 37. Setting the value updates the row, and confirm closes the
// window and keeps the value. Button3 then saves, and SaveProblems compares the old and new files,
// allowing only the 8 bytes at the honour slot to differ.
TEST_F(GlobalsWindowTest, TheHonourFoundBySearchReachesTheFileAndNothingElse) {
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(window.form.Button12.Visible());
    std::string found, shown, row;
    Search("honor");
    Note(found, [this] { return Chosen(); });
    Note(shown, [this] { return form6().valueEdit.Text(); });
    SetValue("-9000000000");
    Note(row, [this] { return Chosen(); });
    Click(&GlobalsWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_TRUE(form6().Closed());
    EXPECT_EQ(found, "player_honor = 37");
    EXPECT_EQ(shown, "37");
    EXPECT_EQ(row, "player_honor = -9000000000");
    EXPECT_EQ(Value(demo::kDemoHonor), -9'000'000'000);
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();

    const std::int32_t honour = window.form.State.Save.Layout.GlobalVariables.SlotPos(0) + 8 * demo::kDemoHonor;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{honour, testing::LittleEndian(-9'000'000'000, 8)}}),
              "");
}

// The search picks the first row containing "player", and each further find click moves to the
// next such row. That gives four hits, which skip the rows without it. All 12 values are listed,
// and a value the module does not name is listed by its index.
TEST_F(GlobalsWindowTest, ListsEveryValueOfTheSaveByTheModulesNamesAndTheSearchStepsThroughThem) {
    Load();
    std::vector<std::string> hits;
    Search("player");
    app().Post([&] { hits.push_back(Chosen()); });
    for (int i = 0; i < 3; ++i) {
        Click(&GlobalsWindow::findVariable);
        app().Post([&] { hits.push_back(Chosen()); });
    }
    Open();
    EXPECT_TRUE(app().errors.empty());
    const RowList& rows = form6().variableList.Items();
    ASSERT_EQ(rows.Count(), demo::kDemoVariableCount) << "every value of the save, the unnamed ones too";
    EXPECT_EQ(rows.Row(0), "cheat_mode = 0");
    EXPECT_EQ(rows.Row(8), "g_encountered_party = -1");
    EXPECT_EQ(rows.Row(9), "g_last_rest_time = 5400000000");
    EXPECT_EQ(rows.Row(10), "10 = 0") << "a value the module names not is shown by its index";
    EXPECT_EQ(hits, (std::vector<std::string>{"player_right_to_rule = 15", "player_honor = 37", "players_kingdom = 0",
                                              "g_player_debt_to_party_members = 120"}));
}

// Each refused value adds one code page error naming g_player_luck and leaves the window open. The
// third value, hex INT64_MAX, is accepted and then confirmed.
TEST_F(GlobalsWindowTest, AValueThatIsNoIntegerIsShownAndTheWindowStaysOpen) {
    Load();
    bool stillOpen = false;
    app().Post([this] { UserSelect(app(), form6().variableList, demo::kDemoLuck); });
    SetValue("9223372036854775808");
    SetValue("lucky");
    app().Post([&] { stillOpen = !form6().Closed(); });
    SetValue("0x7FFFFFFFFFFFFFFF");
    Click(&GlobalsWindow::confirm);
    Open();
    ASSERT_EQ(app().errors.size(), 2u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]),
              "g_player_luck的数值应是 -9223372036854775808 到 9223372036854775807 之间的整数，不能是“9223372036854775808”");
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[1]),
              "g_player_luck的数值应是 -9223372036854775808 到 9223372036854775807 之间的整数，不能是“lucky”");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Value(demo::kDemoLuck), INT64_MAX);
}

// The messages name the value by its caption and the variable by its name.
struct MessageCase {
    const char* name;
    int k;
    const char* typed;
    const char* message;
};

// Runs the fixture once per MessageCase.
class GlobalsWindowMessageTest : public GlobalsWindowTest, public ::testing::WithParamInterface<MessageCase> {};

// The typed text is converted to the code page first. Its refusal raises the error, and cancel
// then closes the window without keeping anything.
TEST_P(GlobalsWindowMessageTest, NamesTheValueAndTheVariable) {
    const MessageCase& c = GetParam();
    Load();
    app().Post([this, &c] { UserSelect(app(), form6().variableList, c.k); });
    SetValue(SystemCodePage().FromUtf8(c.typed));
    Click(&GlobalsWindow::cancel);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, GlobalsWindowMessageTest,
    ::testing::Values(MessageCase{"Empty", demo::kDemoRightToRule, "",
                                  "player_right_to_rule的数值应是 -9223372036854775808 到 9223372036854775807 之间的整数，不能是“”"},
                      MessageCase{"InChinese", demo::kDemoHonor, "三十",
                                  "player_honor的数值应是 -9223372036854775808 到 9223372036854775807 之间的整数，不能是“三十”"}),
    [](const ::testing::TestParamInfo<MessageCase>& c) { return c.param.name; });

// The first opening is cancelled. In the second, the posted input runs out, which closes the
// window. Neither edit is kept. The third opening posts nothing and shows the stored values again.
TEST_F(GlobalsWindowTest, CancelAndTheCloseBoxForgetTheEdits) {
    Load();
    app().Post([this] { UserSelect(app(), form6().variableList, demo::kDemoHonor); });
    SetValue("100");
    Click(&GlobalsWindow::cancel);
    Open();
    app().Post([this] { UserSelect(app(), form6().variableList, demo::kDemoRightToRule); });
    SetValue("100");
    Open();  // the input runs out: the user closed the window
    EXPECT_TRUE(app().errors.empty());
    EXPECT_EQ(Value(demo::kDemoHonor), 37);
    EXPECT_EQ(Value(demo::kDemoRightToRule), 15);
    Open();
    EXPECT_EQ(form6().variableList.Items().Row(demo::kDemoHonor), "player_honor = 37") << "each opening shows the values anew";
    EXPECT_EQ(form6().valueEdit.Text(), "0") << "the first value is chosen";
}

// The button needs the module's names and a save whose structure was recognised.
TEST_F(GlobalsWindowTest, WithoutTheModulesNamesTheWindowIsNotOffered) {
    // With variables.txt gone, Button12 is hidden although Offered stays true, because
    // VariableNames is empty.
    game.Remove("Modules/Native/variables.txt");
    Load();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(window.form.Label4.Caption(), "Vantorel");
    EXPECT_FALSE(window.form.Button12.Visible());
    EXPECT_TRUE(window.form.State.Save.Globals.Offered);
    EXPECT_TRUE(window.form.State.VariableNames.empty());
}

TEST_F(GlobalsWindowTest, ASaveWithoutItsStructureOffersNoGlobalVariables) {
    // A save built only from landmarks loads without error, but its globals are not offered and
    // the button stays hidden.
    testing::LandmarkSave save(24000);
    save.Anchor(15000).PartyName(700).PartyGap(760).Member(1, 0, 1, 0).EndMembers(2);
    game.WriteSave(save.Build());
    Load();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_FALSE(window.form.Button12.Visible());
    EXPECT_FALSE(window.form.State.Save.Globals.Offered);
    EXPECT_TRUE(window.form.State.VariableNames.empty());
}

}  // namespace
}  // namespace vantorel

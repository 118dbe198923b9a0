// The character window on the headless backend, opened from the main window over the
// demo game as a user would: the input waits until the window processes it.

#include "app/Unit1.h"
#include "app/windows/character_window.h"
#include "demo/game_save.h"
#include "save/character.h"
#include "save/names.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/case_name.h"
#include "tests/support/demo_game.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>


namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;

class CharacterWindowTest : public ::testing::Test {
protected:
    // The dialog answer is queued before Load so that the file dialog Load shows gets the demo
    // save's path; each test therefore starts with the demo save already read into
    // window.form.State.
    CharacterWindowTest() : window(game) {
        window.app.AnswerDialog(game.SavePath());
        window.Load();
    }
    // Reaches the character window through the main form, so it is only used inside posted actions
    // or after Open has shown the window.
    CharacterWindow& form2() { return window.form.Window<CharacterWindow>(); }
    HeadlessApp& app() { return window.app; }
    // The player as the main form's state holds him; tests read it after the window has closed to
    // see what 确定 stored.
    const Character& player() const { return window.form.State.Save.Player; }
    // Input for the character window, handled once it is open.
    void Type(int field, std::string text) {
        // field and text are captured by value because the action runs later, once Open shows the
        // window, after Type has returned.
        app().Post([this, field, text] { UserType(app(), form2().FieldEdit(field), text); });
    }
    // The list leaves reserved skills out, so a row number need not equal the skill number; the
    // loop selects the row whose skill matches, then types the level and applies it. If no row
    // matches, the level goes to whatever row was already selected.
    void SetSkill(int skill, std::string level) {
        app().Post([this, skill, level] {
            for (int row = 0; row < form2().skillList.Items().Count(); ++row)
                if (form2().SkillOfRow(row) == skill) UserSelect(app(), form2().skillList, row);
            UserType(app(), form2().skillLevelEdit, level);
            UserClick(app(), form2().applySkill);
        });
    }
    void Click(Button CharacterWindow::*button) {
        // The button is passed as a member pointer so it is resolved with .* on the window that
        // exists when the action runs, not on one that exists when Click is called.
        app().Post([this, button] { UserClick(app(), form2().*button); });
    }
    // Clicking Button9 opens the character window, and the actions posted so far run there in
    // order; once they run out the window is closed as by its close box. ASSERT_TRUE ends the test
    // if the click is not taken.
    void Open() { ASSERT_TRUE(UserClick(app(), window.form.Button9)); }
    void Pick(std::int32_t troop) {
        // The row comes from RowOfHero, so the test does not depend on the list's order.
        app().Post([this, troop] { UserSelect(app(), form2().heroList, form2().RowOfHero(troop)); });
    }
    // Dereferences the layout's hero without a check, so troop must be a hero of the loaded save;
    // the byte positions it gives build the expected file changes.
    const HeroTroop& Hero(std::int32_t troop) const { return *window.form.State.Save.Layout.Hero(troop); }

    // game is declared before window, and members are built in declaration order, so game exists
    // when window(game) runs; swapping the two lines would hand window an unbuilt game.
    DemoGame game;
    DemoWindow window;
};

// kGold, kLevel and kStrength index FieldEdit and FieldText; kLeadership is a skill number for
// SetSkill and SkillLevel, not a field.
constexpr int kGold = 0, kLevel = 3, kStrength = 7, kLeadership = 1;

TEST_F(CharacterWindowTest, GoldAndLeadershipReachTheFileAndNothingElse) {
    // The file is read before any edit, as the baseline that SaveProblems compares the written
    // file against.
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(window.form.Button9.Visible());
    Type(kGold, "100000");
    SetSkill(kLeadership, "7");
    Click(&CharacterWindow::confirm);
    Open();
    // The streamed front() is only evaluated when the assertion fails, that is when errors has at
    // least one entry.
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_TRUE(form2().Closed());
    EXPECT_EQ(player().FieldText[kGold], "100000");
    EXPECT_EQ(player().SkillLevel[kLeadership], 7);
    // Button3 writes the save; SaveProblems then returns an empty string only if the written file
    // differs from the original by exactly the expected gold and leadership edit.
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();

    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), testing::GoldAndLeadershipEdit(original)), "");
}

TEST_F(CharacterWindowTest, TheFirstErrorIsShownAndTheWindowStaysOpen) {
    // Both fields are wrong, but only the gold error is reported on the first 确定; the level error
    // appears only after gold is fixed, which makes exactly two errors, in that order.
    Type(kLevel, "64");
    Type(kGold, "abc");
    Click(&CharacterWindow::confirm);
    bool stillOpen = false;
    // stillOpen is read after the first 确定 is refused; the reference capture is sound because Open
    // runs every posted action before this test returns.
    app().Post([&] { stillOpen = !form2().Closed(); });
    Type(kGold, "5");
    Click(&CharacterWindow::confirm);
    Type(kLevel, "63");
    Click(&CharacterWindow::confirm);
    Open();
    ASSERT_EQ(app().errors.size(), 2u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), "金钱应是整数，不能是“abc”");
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[1]), "等级应在 1 到 63 之间，不能是 64");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(player().FieldText[kGold], "5");
    EXPECT_EQ(player().FieldText[kLevel], "63");
}

TEST_F(CharacterWindowTest, SkillsGoUpToTheirMaximumAndReservedOnesAreNotOffered) {
    // 10 is leadership's maximum and is taken; 11 is refused with the 0 to 10 range, so the level
    // stays 10.
    SetSkill(kLeadership, "10");
    bool accepted = false;
    app().Post([&] { accepted = app().errors.empty(); });
    SetSkill(kLeadership, "11");
    Click(&CharacterWindow::confirm);
    Open();
    EXPECT_TRUE(accepted);
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), "skl_leadership|统 御的技能等级应在 0 到 10 之间，不能是 11");
    EXPECT_EQ(player().SkillLevel[kLeadership], 10);
    // 42 minus 18 reserved skills leaves 24 rows; skill 3 is reserved, so no row may map to it,
    // and its level 5 must come through untouched.
    EXPECT_EQ(form2().skillList.Items().Count(), 24) << "Native's 42 skills less its 18 reserved ones";
    for (int row = 0; row < form2().skillList.Items().Count(); ++row) EXPECT_NE(form2().SkillOfRow(row), 3);
    EXPECT_EQ(player().SkillLevel[3], 5) << "the reserved skill keeps its level";
    // A row shows the skill's name followed by its level over its maximum, here 10/10.
    EXPECT_EQ(SystemCodePage().ToUtf8(form2().skillList.Items().Row(1)), "skl_leadership|统 御   10/10");
}

TEST_F(CharacterWindowTest, CancelAndTheCloseBoxLeaveTheCharacterAsItWas) {
    // Cancel discards the first edits; the second opening discards gold 8 through the close box;
    // 1830 and 3 are the demo's values.
    Type(kGold, "7");
    SetSkill(kLeadership, "9");
    Click(&CharacterWindow::cancel);
    Open();
    Type(kGold, "8");
    Open();  // the input runs out: the user closed the window
    EXPECT_TRUE(app().errors.empty());
    EXPECT_EQ(player().FieldText[kGold], "1830");
    EXPECT_EQ(player().SkillLevel[kLeadership], 3);
    // No action is queued, so this opening closes at once, and its gold field still shows the
    // value read anew.
    Open();
    EXPECT_EQ(form2().FieldEdit(kGold).Text(), "1830") << "each opening shows the character anew";
}

// The player first, then the party's heroes in party order (Marnid rides after the
// regular stacks), then the lord who is not in the party.
TEST_F(CharacterWindowTest, ListsEveryHeroAndShowsTheRelationOfAllButThePlayer) {
    // Each flag starts at the value its expectation rejects, so a posted read that never ran fails
    // the test.
    bool relationShown[2] = {true, false};
    app().Post([&] { relationShown[0] = form2().relationEdit.Visible(); });
    Pick(demo::kDemoLord);
    app().Post([&] { relationShown[1] = form2().relationEdit.Visible(); });
    Open();
    ASSERT_EQ(form2().heroList.Items().Count(), 4);
    // Troop 0 is the player, who heads the list.
    const std::vector<std::int32_t> order = {0, demo::kDemoCompanion, demo::kDemoSecondCompanion, demo::kDemoLord};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(form2().HeroOfRow(row), order[static_cast<std::size_t>(row)]);
    EXPECT_EQ(SystemCodePage().ToUtf8(form2().heroList.Items().Row(1)), "trp_npc1|波 尔 查");
    EXPECT_FALSE(relationShown[0]) << "the player has no relation";
    EXPECT_TRUE(relationShown[1]);
    // The last hero picked was the lord, so the field still holds his relation after the window
    // closes.
    EXPECT_EQ(form2().FieldEdit(kRelationField).Text(), "-12");
}

TEST_F(CharacterWindowTest, EditsOfTwoHeroesReachTheFileAndNothingElse) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // The companion's edits are still there after the lord is picked, so a single 确定 stores the
    // edits of both heroes.
    Pick(demo::kDemoCompanion);
    Type(kStrength, "20");
    Type(kRelationField, "-40");
    Pick(demo::kDemoLord);
    Type(kLevel, "42");
    Click(&CharacterWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // Strength is 4 bytes at AttributesPos, the relation an 8-byte slot and the level 4 bytes at
    // LevelPos; every other byte must match the original.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{Hero(demo::kDemoCompanion).AttributesPos, testing::LittleEndian(20, 4)},
                                     {Hero(demo::kDemoCompanion).SlotPos(kRelationSlot), testing::LittleEndian(-40, 8)},
                                     {Hero(demo::kDemoLord).LevelPos, testing::LittleEndian(42, 4)}}),
              "");
}

// The face codes typed for the player and a companion: a code of another form is refused
// with the form it must have; 确定 and the save write the player's face in both its places
// and the companion's in its record, and each field shows the code as read.
TEST_F(CharacterWindowTest, FaceCodesTypedForTwoHeroesReachTheFile) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string shown[2];
    app().Post([&] { shown[0] = form2().FieldEdit(kFaceField).Text(); });
    Pick(demo::kDemoCompanion);
    app().Post([&] { shown[1] = form2().FieldEdit(kFaceField).Text(); });
    // 63 digits, one short, so 确定 refuses the companion's code and the window stays on him; the
    // next Type reaches the companion without a new Pick.
    Type(kFaceField, "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDE");
    Click(&CharacterWindow::confirm);
    Type(kFaceField, "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF");
    Pick(0);
    // Split into 16 digits each, this code gives the four words 0x180000001, 0x36db6db6db6db6db,
    // 0x1db6db and 0, which FaceEdit below expects for the player.
    Type(kFaceField, "0x000000018000000136db6db6db6db6db00000000001db6db0000000000000000");
    Click(&CharacterWindow::confirm);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]),
              "trp_npc1|波 尔 查的脸型代码应是游戏脸型编辑器显示的脸型代码：64 位十六进制数字（0-9、a-f，大小写均可），"
              "前面可带 0x，不能是“0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDE”；未作任何修改。");
    // The field shows the code as read, lowercase and prefixed with 0x, whatever case was typed.
    EXPECT_EQ(shown[0], "0x123456789abcdef00fedcba9876543212468ace013579bdf0f1e2d3c4b5a6978");
    EXPECT_EQ(shown[1], "0x" + std::string(64, '0')) << "the demo's companion has a face of zeros";
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    // The save adds no error to the one refused code.
    ASSERT_EQ(app().errors.size(), 1u) << app().errors.back();
    std::vector<testing::BytesAt> changes =
        testing::FaceEdit(original, 0, {0x180000001, 0x36db6db6db6db6db, 0x1db6db, 0});
    // The companion's 64 digits repeat 0123456789ABCDEF, so all four of his words are equal.
    for (const testing::BytesAt& change : testing::FaceEdit(
             original, demo::kDemoCompanion, {0x0123456789abcdef, 0x0123456789abcdef, 0x0123456789abcdef, 0x0123456789abcdef}))
        changes.push_back(change);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), changes), "");
}

// OK checks every hero shown; the first error names its hero, whom the window then shows.
TEST_F(CharacterWindowTest, AnErrorOfAnotherHeroKeepsTheWindowOpenOnThatHero) {
    Pick(demo::kDemoLord);
    Type(kRelationField, "101");
    Pick(demo::kDemoCompanion);
    Type(kStrength, "30");
    Click(&CharacterWindow::confirm);
    std::int32_t shownAfterError = -1;
    // -2 marks a closed window, so it differs from every hero number and from the -1 that means
    // the action never ran.
    app().Post([&] { shownAfterError = form2().Closed() ? -2 : form2().ShownHero(); });
    // After the error the window shows the lord, so this relation goes to him.
    Type(kRelationField, "50");
    Click(&CharacterWindow::confirm);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), "trp_knight_1_1|克 拉 格 斯 伯 爵的关系应在 -100 到 100 之间，不能是 101");
    EXPECT_EQ(shownAfterError, demo::kDemoLord);
    // at throws if a hero has no entry, which fails the test rather than reading a default.
    const auto& heroes = window.form.State.Save.OtherHeroes;
    EXPECT_EQ(heroes.at(demo::kDemoLord).FieldText[kRelationField], "50");
    EXPECT_EQ(heroes.at(demo::kDemoCompanion).FieldText[kStrength], "30");
}

// ---- names

std::string CodePage(std::string_view utf8) { return SystemCodePage().FromUtf8(utf8); }
// Utf8 and CodePage convert between the system code page and UTF-8, so expectations can be written
// as UTF-8 literals.
std::string Utf8(std::string_view text) { return SystemCodePage().ToUtf8(text); }

// The player and a companion renamed in the window: the list and the name field show the
// new names at once; 确定 and the save write them, and the next load shows them.
TEST_F(CharacterWindowTest, RenamesOfThePlayerAndACompanionReachTheNextLoad) {
    std::string shown[2], companionRow;
    // Every step is one posted action, so the reads fall between the rename clicks, before 确定
    // closes the window.
    app().Post([&] {
        shown[0] = Utf8(form2().nameEdit.Text());
        UserType(app(), form2().nameEdit, CodePage("伊尔莎"));
        UserClick(app(), form2().renameHero);
        shown[1] = Utf8(form2().nameEdit.Text());
        UserSelect(app(), form2().heroList, form2().RowOfHero(demo::kDemoCompanion));
        companionRow = Utf8(form2().nameEdit.Text());
        UserType(app(), form2().nameEdit, "Borcha the Bold");
        UserClick(app(), form2().renameHero);
        UserClick(app(), form2().confirm);
    });
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(shown[0], "Vantorel") << "the header's name";
    EXPECT_EQ(Utf8(form2().heroList.Items().Row(0)), "trp_player|伊 尔 莎 ") << "the player by his own name";
    // The field shows the name as the save writes it: 伊尔莎 comes back as 伊 尔 莎 with a space after
    // each character.
    EXPECT_EQ(shown[1], "伊 尔 莎 ") << "as the save writes it";
    EXPECT_EQ(companionRow, "波 尔 查") << "a hero the save names not: the name of his row";
    // After the rename, the companion's row holds the bare new name, with no identifier before a
    // bar.
    EXPECT_EQ(Utf8(form2().heroList.Items().Row(form2().RowOfHero(demo::kDemoCompanion))), "Borcha the Bold");
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    ASSERT_FALSE(window.form.Button9.Enabled()) << "after the save the window takes no edit";

    // A second window over the same game reads the file the save just wrote, so the names are
    // checked after a real reload.
    DemoWindow again(game);
    again.app.AnswerDialog(game.SavePath());
    again.Load();
    ASSERT_TRUE(again.app.errors.empty()) << again.app.errors.front();
    EXPECT_EQ(PlayerNameOf(again.form.State.Save), "伊 尔 莎 ");
    EXPECT_EQ(again.form.State.Save.Layout.Hero(demo::kDemoCompanion)->Name, "Borcha the Bold");
    ASSERT_TRUE(UserClick(again.app, again.form.Button9));
    const CharacterWindow& reopened = again.form.Window<CharacterWindow>();
    EXPECT_EQ(Utf8(reopened.nameEdit.Text()), "伊 尔 莎 ");
    EXPECT_EQ(reopened.heroList.Items().Row(reopened.RowOfHero(demo::kDemoCompanion)), "Borcha the Bold");
}

// The player's rename is written where the save holds his name, byte for byte, and the
// file walks to its end.
TEST_F(CharacterWindowTest, ThePlayersRenameChangesOnlyHisNames) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    app().Post([&] {
        UserType(app(), form2().nameEdit, CodePage("伊尔莎"));
        UserClick(app(), form2().renameHero);
        UserClick(app(), form2().confirm);
    });
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // PlayerRenameEdit gives the bytes expected where the save holds the player's name; every
    // other byte must match the original.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), testing::PlayerRenameEdit(original, "伊 尔 莎 ")),
              "");
}

TEST_F(CharacterWindowTest, CancelForgetsARename) {
    app().Post([&] {
        UserType(app(), form2().nameEdit, "Ilsa");
        UserClick(app(), form2().renameHero);
        UserClick(app(), form2().cancel);
    });
    Open();
    // Cancel leaves nothing in Resized, and the next opening shows the name as loaded.
    EXPECT_TRUE(window.form.State.Save.Resized.Empty());
    Open();
    EXPECT_EQ(form2().nameEdit.Text(), "Vantorel") << "each opening shows the names anew";
}

// A name the save cannot hold, for the player or a companion: the error names the field
// in Chinese, and the save written after it is the original.
struct RefusedName {
    // The case name, which CaseName uses to name the test.
    const char* name;
    std::int32_t troop;
    // Converted to the system code page before it is typed.
    std::string typed;  // UTF-8
    const char* error;
};

class RefusedNameTest : public CharacterWindowTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNameTest, NothingChanges) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string rowBefore, rowAfter, fieldAfter;
    Pick(GetParam().troop);
    app().Post([&] {
        // The row is read before and after the refused rename to show that the list keeps the old
        // name.
        const int row = form2().RowOfHero(GetParam().troop);
        rowBefore = form2().heroList.Items().Row(row);
        UserType(app(), form2().nameEdit, CodePage(GetParam().typed));
        UserClick(app(), form2().renameHero);
        rowAfter = form2().heroList.Items().Row(row);
        UserClick(app(), form2().confirm);
    });
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(Utf8(app().errors[0]), GetParam().error);
    EXPECT_EQ(rowAfter, rowBefore);
    EXPECT_TRUE(window.form.State.Save.Resized.Empty());
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    // No expected changes: a refused rename followed by 确定 and a save writes the original bytes.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), {}), "");
}

// The tab follows three bytes, so it is byte 3 counted from zero. The last case is counted in the
// form the save writes, with a space after each character, which makes it longer than the typed
// text.
INSTANTIATE_TEST_SUITE_P(Names, RefusedNameTest, ::testing::Values(
    RefusedName{"EmptyForThePlayer", 0, "", "名字不能为空；未作任何修改。"},
    RefusedName{"ControlCharacter", demo::kDemoCompanion, "Bor\tcha", "trp_npc1|波 尔 查的名字不能含控制字符（第 3 字节）；未作任何修改。"},
    RefusedName{"TooLong", 0, std::string(129, 'x'), "名字按存档的写法有 129 字节，最多 128 字节；未作任何修改。"},
    RefusedName{"TooLongAsWritten", demo::kDemoLord, std::string(30, 'x') + "伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊伊",
                "trp_knight_1_1|克 拉 格 斯 伯 爵的名字按存档的写法有 130 字节，最多 128 字节；未作任何修改。"}),
    testing::CaseName);

// ---- the player's honour and right to rule, global variables the module names

TEST_F(CharacterWindowTest, ThePlayersHonourAndRightToRuleAreEditedAndSavedWithTheCharacter) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::vector<std::string> shown;
    bool shownForACompanion = true;
    app().Post([&] {
        // PlayerVariableEdit(0) is honour and (1) is right to rule, as typed and checked below;
        // the demo holds 37 and 15.
        shown = {form2().PlayerVariableEdit(0).Text(), form2().PlayerVariableEdit(1).Text()};
        EXPECT_TRUE(form2().honourLabel.Visible() && form2().honourEdit.Visible() && form2().rightToRuleLabel.Visible() && form2().rightToRuleEdit.Visible());
        UserType(app(), form2().PlayerVariableEdit(0), "-12");
        UserSelect(app(), form2().heroList, form2().RowOfHero(demo::kDemoCompanion));
        // Read while the companion is picked: any one of these controls visible makes it true.
        shownForACompanion = form2().honourEdit.Visible() || form2().rightToRuleEdit.Visible() || form2().honourLabel.Visible();
        UserSelect(app(), form2().heroList, form2().RowOfHero(0));
        UserType(app(), form2().PlayerVariableEdit(1), "40");
    });
    Type(kGold, "100000");
    Click(&CharacterWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(shown, (std::vector<std::string>{"37", "15"}));
    EXPECT_FALSE(shownForACompanion) << "only the player has them";
    // The window has as many controls as its design lists.
    EXPECT_EQ(form2().Design().controls.size(), form2().Controls().size());
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();

    // Global variables are 8-byte slots from SlotPos(0), so variable n starts at 8 × n bytes past
    // it.
    const std::int32_t globals = window.form.State.Save.Layout.GlobalVariables.SlotPos(0);
    std::vector<testing::BytesAt> changes = {{globals + 8 * demo::kDemoHonor, testing::LittleEndian(-12, 8)},
                                             {globals + 8 * demo::kDemoRightToRule, testing::LittleEndian(40, 8)},
                                             {Hero(0).GoldPos, testing::LittleEndian(100000, 4)}};
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), changes), "");
}

TEST_F(CharacterWindowTest, AnHonourThatIsNoIntegerIsShownAndNothingIsStored) {
    app().Post([&] {
        UserType(app(), form2().PlayerVariableEdit(0), "12.5");
        UserType(app(), form2().PlayerVariableEdit(1), "30");
    });
    Click(&CharacterWindow::confirm);
    bool stillOpen = false;
    app().Post([&] { stillOpen = !form2().Closed(); });
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    // The range in the message is that of a signed 64-bit integer, the width of a global
    // variable's slot.
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), "荣誉应是 -9223372036854775808 到 9223372036854775807 之间的整数，不能是“12.5”");
    EXPECT_TRUE(stillOpen);
    const GlobalVariables& globals = window.form.State.Save.Globals;
    EXPECT_EQ(GlobalValue(globals, demo::kDemoHonor), 37);
    // One bad value keeps both from being stored.
    EXPECT_EQ(GlobalValue(globals, demo::kDemoRightToRule), 15) << "neither is stored while one is wrong";
}

// ---- the window's messages: the field by its caption, a hero other than the player by
// the name the list shows

constexpr int kHealth = 2, kOneHanded = 11, kSkillLevel = -1, kRightToRule = -2;

struct MessageCase {
    const char* name;
    std::int32_t hero;
    // kSkillLevel and kRightToRule are this test's own markers; the test branches on them to reach
    // the skill list or the right-to-rule field instead of FieldEdit.
    int field;  // a field of FieldEdit, kSkillLevel (leadership's) or kRightToRule
    const char* typed;
    const char* message;
};

class CharacterWindowMessageTest : public CharacterWindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(CharacterWindowMessageTest, NamesTheFieldByItsCaptionAndTheHeroByHisName) {
    const MessageCase& c = GetParam();
    const std::string typed = SystemCodePage().FromUtf8(c.typed);
    Pick(c.hero);
    // A skill level is refused on applySkill, so no 确定 is clicked; the other fields are checked on
    // 确定.
    if (c.field == kSkillLevel) {
        SetSkill(kLeadership, typed);
    } else {
        // c is captured by reference: it refers to the test's parameter, which outlives every
        // posted action.
        app().Post([this, &c, typed] {
            UserType(app(), c.field == kRightToRule ? form2().PlayerVariableEdit(1) : form2().FieldEdit(c.field), typed);
        });
        Click(&CharacterWindow::confirm);
    }
    // The refused value leaves the window open, so cancel closes it and lets Open return.
    Click(&CharacterWindow::cancel);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), c.message);
}

// Each case takes its name field as its test name.
INSTANTIATE_TEST_SUITE_P(
    Messages, CharacterWindowMessageTest,
    ::testing::Values(
        MessageCase{"GoldInChinese", 0, kGold, "10万", "金钱应是整数，不能是“10万”"},
        MessageCase{"HealthNotAboveZero", 0, kHealth, "0", "生命值应大于 0 且不超过 100000，不能是 0"},
        MessageCase{"ProficiencyNoDecimal", 0, kOneHanded, "1,5", "单手武器应是数字（可带小数点），不能是“1,5”"},
        MessageCase{"CompanionsStrength", demo::kDemoCompanion, kStrength, "-1",
                    "trp_npc1|波 尔 查的力量应在 0 到 2147483647 之间，不能是 -1"},
        MessageCase{"LordsFace", demo::kDemoLord, kFaceField, "0xabc",
                    "trp_knight_1_1|克 拉 格 斯 伯 爵的脸型代码应是游戏脸型编辑器显示的脸型代码：64 位十六进制数字（0-9、a-f，"
                    "大小写均可），前面可带 0x，不能是“0xabc”；未作任何修改。"},
        MessageCase{"SkillLevelNoInteger", 0, kSkillLevel, "abc", "skl_leadership|统 御的技能等级应是整数，不能是“abc”"},
        MessageCase{"RightToRule", 0, kRightToRule, "high",
                    "统治权应是 -9223372036854775808 到 9223372036854775807 之间的整数，不能是“high”"}),
    [](const ::testing::TestParamInfo<MessageCase>& c) { return c.param.name; });

TEST(CharacterWindowVariables, WithoutTheModulesNamesTheWindowHasNoHonour) {
    DemoGame game;
    // Without this file the window shows no honour or right to rule, Button12 is hidden, and
    // honour keeps 37 after 确定.
    game.Remove("Modules/Native/variables.txt");
    DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    // 确定 is queued before the window opens, so it runs on the unedited character.
    window.app.Post([&] { UserClick(window.app, window.form.Window<CharacterWindow>().confirm); });
    ASSERT_TRUE(UserClick(window.app, window.form.Button9));
    EXPECT_TRUE(window.app.errors.empty());
    EXPECT_FALSE(window.form.Window<CharacterWindow>().honourEdit.Visible());
    EXPECT_FALSE(window.form.Window<CharacterWindow>().rightToRuleEdit.Visible());
    EXPECT_FALSE(window.form.Button12.Visible());
    EXPECT_EQ(GlobalValue(window.form.State.Save.Globals, demo::kDemoHonor), 37);
}

// The real Native save's 726 heroes: the player, the party's companions, then the
// companions away, the kings, lords and ladies, and the module's own troops only after
// them; every hero by a name.
TEST(RealCharacterWindowTest, ThePeopleAPlayerLooksForComeFirst) {
    VANTOREL_REQUIRE_REALDATA();
    const DemoGame game(testing::GameCopy::RealNative);
    DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    ASSERT_TRUE(UserClick(window.app, window.form.Button9));
    const CharacterWindow& form2 = window.form.Window<CharacterWindow>();
    const RowList& rows = form2.heroList.Items();
    ASSERT_EQ(rows.Count(), 726);
    std::vector<std::string> identifiers;
    // The identifier is the text before the bar; a row without one yields the whole row, because
    // find returns npos and substr(0, npos) takes everything.
    for (int r = 0; r < rows.Count(); ++r) identifiers.push_back(rows.Row(r).substr(0, rows.Row(r).find('|')));
    EXPECT_EQ(std::vector(identifiers.begin(), identifiers.begin() + 5),
              (std::vector<std::string>{"trp_player", "trp_npc5", "trp_kingdom_1_pretender", "trp_npc12", "trp_kingdom_1_lord"}))
        << "the party's heroes in party order, then the companion away, then the kings";
    // An identifier not found gives the list's size, so two missing identifiers compare equal and
    // EXPECT_LT fails.
    const auto at = [&](const char* identifier) { return std::ranges::find(identifiers, identifier) - identifiers.begin(); };
    EXPECT_LT(at("trp_kingdom_1_lord"), at("trp_knight_1_1")) << "the kings before the lords";
    EXPECT_LT(at("trp_knight_1_1"), at("trp_kingdom_1_lady_1")) << "the lords before the ladies";
    EXPECT_LT(at("trp_kingdom_1_lady_1"), at("trp_temp_troop")) << "the module's own troops last";
}

}  // namespace
}  // namespace vantorel

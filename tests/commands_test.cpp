/*
 * Drives the main form's party, renown and search controls through simulated user input over a
 * demo game, then checks the form's text, the parsed save and, where a test saves, the written
 * bytes. PartyTest builds a save from stack fields, writes it into the demo game, pre-answers the
 * open dialog with its path and loads it, requiring no errors. Parameterised suites run typed text
 * or prisoner flags through one test body each. SearchTest types only when the search text
 * changes, because any change restarts a search at the top.
 */
#include "app/Unit1.h"
#include "app/ui_texts.h"
#include "demo/game_save.h"
#include "tests/support/landmark_save.h"
#include "tests/support/saved_bytes.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/case_name.h"
#include "tests/support/demo_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;

// Error texts and captions come back in the system code page; converting them lets the tests
// compare against UTF-8 literals.
std::string Utf8(const std::string& text) { return SystemCodePage().ToUtf8(text); }

// The demo with a party of members whose prisoner flags are given; member k is troop
// k + 1 with k men.
class PartyTest : public ::testing::Test {
protected:
    // game is declared before window, so it is constructed first and is ready when window is built
    // from it.
    PartyTest() : window(game) {}
    // The default gives four members, only the last a prisoner: flags {0, 0, 0, 1} become stacks
    // {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 3, 0, 0} and {5, 4, 0, 1}, each troop, count, no wounded and
    // flag.
    void Load(const std::vector<int>& flags = {0, 0, 0, 1}) {
        std::vector<demo::StackFields> stacks;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            const int k = static_cast<int>(i) + 1;
            stacks.push_back({k + 1, k, 0, flags[i]});
        }
        LoadStacks(stacks);
    }
    // Stacks follow the demo player's own in the given order, so the first one given becomes
    // member 1.
    void LoadStacks(const std::vector<demo::StackFields>& stacks) {
        demo::GameSave save = demo::DemoPlayer();
        for (const demo::StackFields& stack : stacks) save.Stack(stack);
        LoadBytes(save.Build().bytes);
    }
    // The answered dialog lets window.Load open this save without a prompt; front() in the message
    // is only evaluated when the check fails, that is when errors has an entry.
    void LoadBytes(const std::string& bytes) {
        game.WriteSave(bytes);
        window.app.AnswerDialog(game.SavePath());
        window.Load();
        ASSERT_TRUE(window.app.errors.empty()) << window.app.errors.front();
    }
    TForm1& form() { return window.form; }
    HeadlessApp& app() { return window.app; }
    const Party& Members() const { return window.form.State.Save.Members; }
    // Tables are indexed from 1 by member, so the column lists members 1 to MemberCount, matching
    // list rows 0 onwards.
    std::vector<std::string> Column(const TextTable<50>& table) const {
        std::vector<std::string> column;
        for (int k = 1; k <= Members().MemberCount; ++k) column.push_back(table[k]);
        return column;
    }

    DemoGame game;
    DemoWindow window;
};

// Row 3 is member 4, the default's prisoner, with 4 men; row 1 is member 2 with 2 men and no flag,
// so the caption changes.
TEST_F(PartyTest, ShowingAMemberShowsItsCountAndPrisonerCaption) {
    Load();
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 3));
    EXPECT_EQ(form().Edit4.Text(), "4");
    EXPECT_EQ(form().Button5.Caption(), Texts().takePrisoner);
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 1));
    EXPECT_EQ(form().Edit4.Text(), "2");
    EXPECT_EQ(form().Button5.Caption(), Texts().makePrisoner);
}

struct CountCase {
    const char* name;
    const char* typed;
    std::optional<std::string> stored;  // nullopt: the conversion error, nothing changes
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class HeadCountTest : public PartyTest, public ::testing::WithParamInterface<CountCase> {};

// Row 1 is member 2 (troop 3, 2 men); troop 20 and the typed count are applied together. A number
// outside 1 to 65534 that still converts is stored as 65534, accepted text is kept as typed, and a
// failed conversion quotes the text and changes neither count nor troop.
TEST_P(HeadCountTest, KeepsCountsFrom1To65534AsTyped) {
    Load();
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 1));
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, 20));
    ASSERT_TRUE(UserType(app(), form().Edit4, GetParam().typed));
    ASSERT_TRUE(UserClick(app(), form().Button4));
    if (GetParam().stored) {
        EXPECT_TRUE(app().errors.empty());
        EXPECT_EQ(form().Edit4.Text(), *GetParam().stored);
        EXPECT_EQ(Members().MemberNumber[2], *GetParam().stored);
        EXPECT_EQ(Members().MemberTroop[2], "20");
        EXPECT_EQ(form().ListBox4.Items().Row(1), form().ListBox5.Items().Row(20));
    } else {
        EXPECT_EQ(app().errors, (std::vector<std::string>{"'" + std::string(GetParam().typed) + "' is not a valid integer value"}));
        EXPECT_EQ(Members().MemberNumber[2], "2");
        EXPECT_EQ(Members().MemberTroop[2], "3");
    }
}

// E.g. "2147483647" converts and becomes 65534, while "2147483648" exceeds a 32-bit integer and
// fails; "$10" converts and stays "$10"; a leading blank passes, a trailing one fails.
INSTANTIATE_TEST_SUITE_P(Bounds, HeadCountTest, ::testing::Values(
    CountCase{"Zero", "0", "65534"}, CountCase{"Negative", "-7", "65534"}, CountCase{"JustAbove", "65535", "65534"},
    CountCase{"Large", "2147483647", "65534"}, CountCase{"Highest", "65534", "65534"}, CountCase{"One", "1", "1"},
    CountCase{"LeadingBlank", " 25", " 25"}, CountCase{"Hex", "$10", "$10"},
    CountCase{"Empty", "", std::nullopt}, CountCase{"Letters", "abc", std::nullopt},
    CountCase{"TrailingBlank", "25 ", std::nullopt}, CountCase{"OutOfRange", "2147483648", std::nullopt}),
    testing::CaseName);

TEST_F(PartyTest, APrisonerGivenAnotherTroopStaysAPrisoner) {
    Load();
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 3));
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, 30));
    ASSERT_TRUE(UserClick(app(), form().Button4));
    EXPECT_EQ(form().ListBox4.Items().Row(3), Texts().prisonerMark + form().ListBox5.Items().Row(30));
    EXPECT_EQ(Members().MemberPrisoner[4], "1");
    EXPECT_EQ(form().Button5.Caption(), Texts().takePrisoner);
}

// Member 1 is the demo companion, member 2 a regular troop 7. Each pass tries to turn one into the
// other's kind; errors is cleared first so each refusal is counted alone.
TEST_F(PartyTest, AMemberCannotChangeBetweenAHeroAndARegularTroop) {
    LoadStacks({{demo::kDemoCompanion, 1}, {7, 5}});
    for (const auto& [row, troop] : {std::pair{0, 7}, std::pair{1, demo::kDemoCompanion}}) {
        app().errors.clear();
        ASSERT_TRUE(UserSelect(app(), form().ListBox4, row));
        ASSERT_TRUE(UserSelect(app(), form().ListBox5, troop));
        ASSERT_TRUE(UserClick(app(), form().Button4));
        ASSERT_EQ(app().errors.size(), 1u);
        const std::string error = Utf8(app().errors[0]);
        EXPECT_NE(error.find("波 尔 查"), std::string::npos) << error;
        EXPECT_NE(error.find("(troop 7) is a regular troop"), std::string::npos) << error;
    }
    EXPECT_EQ(Members().MemberTroop[1], "36");
    EXPECT_EQ(Members().MemberTroop[2], "7");
    // Row 1 is still selected from the last pass, so this moves member 2 between two regular
    // troops, which is allowed.
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, 9));
    ASSERT_TRUE(UserClick(app(), form().Button4));
    EXPECT_EQ(Members().MemberTroop[2], "9") << "regular to regular";
}

// Troop 7 with 10 men, 6 wounded: a count of 8 keeps all 6 wounded, a count of 4 is below them and
// lowers the wounded to 4.
TEST_F(PartyTest, AHeadCountBelowTheWoundedLowersThem) {
    LoadStacks({{7, 10, 6}});
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 0));
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, 7));
    ASSERT_TRUE(UserType(app(), form().Edit4, "8"));
    ASSERT_TRUE(UserClick(app(), form().Button4));
    EXPECT_EQ(Members().MemberWounded[1], "6");
    ASSERT_TRUE(UserType(app(), form().Edit4, "4"));
    ASSERT_TRUE(UserClick(app(), form().Button4));
    EXPECT_EQ(Members().MemberWounded[1], "4");
}

// Landmarks at fixed offsets in 20000 bytes load one member, yet the editor does not know this
// save's layout, so apply and the prisoner toggle are refused with the same message and the flag
// stays 0.
TEST_F(PartyTest, ASaveWithoutItsStructureRefusesPartyEdits) {
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).Member(1, 7, 3, 0).EndMembers(2);
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    LoadBytes(save.Build());
    ASSERT_EQ(Members().MemberCount, 1);
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 0));
    ASSERT_TRUE(UserClick(app(), form().Button4));
    ASSERT_TRUE(UserClick(app(), form().Button5));
    ASSERT_EQ(app().errors.size(), 2u);
    EXPECT_NE(app().errors[0].find("structure of this save was not recognised"), std::string::npos) << app().errors[0];
    EXPECT_EQ(app().errors[1], app().errors[0]);
    EXPECT_EQ(Members().MemberPrisoner[1], "0");
}

// 添加人员 and 删除人员 change the file's length, which only the save's structure lets the
// editor write anew.
TEST_F(PartyTest, ASaveWithoutItsStructureGetsNoStackAndLosesNone) {
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).Member(1, 7, 3, 0).EndMembers(2);
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    LoadBytes(save.Build());
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 0));
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, 4));
    ASSERT_TRUE(UserClick(app(), form().Button13));
    ASSERT_TRUE(UserClick(app(), form().Button14));
    ASSERT_EQ(app().errors.size(), 2u);
    for (const std::string& error : app().errors) EXPECT_NE(error.find("structure of this save was not recognised"), std::string::npos) << error;
    EXPECT_TRUE(form().State.Save.Resized.MainStacks.empty());
    EXPECT_EQ(form().ListBox4.Items().Count(), 1);
}

// 33 members of troop 7, none a prisoner. Toggling member 2 is refused with the 32nd-stack
// message; member 33, which stays last, can still be flagged.
TEST_F(PartyTest, AReorderAcrossTheThirtySecondStackIsRefused) {
    std::vector<demo::StackFields> stacks(33, demo::StackFields{7, 1});
    LoadStacks(stacks);
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 1));
    ASSERT_TRUE(UserClick(app(), form().Button5));
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_NE(app().errors[0].find("32nd stack"), std::string::npos) << app().errors[0];
    EXPECT_EQ(Members().MemberPrisoner[2], "0") << "nothing changed";
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 32));
    ASSERT_TRUE(UserClick(app(), form().Button5));
    EXPECT_EQ(Members().MemberPrisoner[33], "1") << "the last member stays in place";
}

// Toggling moves whole stacks, and their stack records with them: the saved file still
// walks to its end, and each stack keeps its wounded and its record.
TEST_F(PartyTest, APrisonerToggleMovesWholeStacksAndTheirRecords) {
    // The demo player's entry comes first, so the companion is entry 1 and troop 7, selected as
    // row 1, is entry 2; troop 27 is the only prisoner.
    demo::GameSave save = demo::DemoPlayer();
    for (const demo::StackFields& stack : {demo::StackFields{demo::kDemoCompanion, 1}, demo::StackFields{7, 5, 2},
                                         demo::StackFields{10, 12, 4}, demo::StackFields{27, 7, 0, 1}})
        save.Stack(stack);
    const demo::BuiltSave built = save.Build();
    LoadBytes(built.bytes);
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 1));
    ASSERT_TRUE(UserClick(app(), form().Button5));
    ASSERT_TRUE(UserClick(app(), form().Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // The knights, made prisoners, move below the archers with their wounded and their
    // stack record; the archers' record moves up.
    const auto stack = [&](int k) { return built.bytes.substr(static_cast<std::size_t>(built.numStacksPos + 4 + 16 * k), 16); };
    const auto record = [&](int k) {
        return built.bytes.substr(static_cast<std::size_t>(built.stackRecordPos[static_cast<std::size_t>(k)]), 136);
    };
    std::string knights = stack(2);
    knights[12] = 1;
    // Only entries 2 and 3 (offset +32) and the records from record 2's position may differ,
    // holding the swapped pairs with the knights' byte 12 set to 1; the empty string means nothing
    // else changed.
    EXPECT_EQ(testing::SaveProblems(built.bytes, testing::ReadHostFile(game.SaveFile()),
                                    {{built.numStacksPos + 4 + 32, stack(3) + knights},
                                     {built.stackRecordPos[2], record(3) + record(2)}}),
              "");
}

struct ToggleCase {
    const char* name;
    std::vector<int> flags;
    int row;
    std::vector<std::string> flagsAfter;
    std::vector<std::string> troopsAfter;  // troop k + 1 is member k
    std::string caption;                   // UTF-8
    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class PrisonerToggleTest : public PartyTest, public ::testing::WithParamInterface<ToggleCase> {};

// The expected columns match one bubble pass: flagging a member swaps each flagged one down past
// an unflagged follower from row 1 on, taking one in swaps from the end upward. E.g. 1,0,0,1,0
// with row 1 flagged is 1,1,0,1,0; swapping rows 1-2 and 3-4 gives 1,0,1,0,1 and troops 2,4,3,6,5.
TEST_P(PrisonerToggleTest, RunsOneBubblePass) {
    const ToggleCase& c = GetParam();
    Load(c.flags);
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, c.row));
    const std::string countShown = form().Edit4.Text();
    ASSERT_TRUE(UserClick(app(), form().Button5));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(Column(Members().MemberPrisoner), c.flagsAfter);
    EXPECT_EQ(Column(Members().MemberTroop), c.troopsAfter);
    EXPECT_EQ(Utf8(form().Button5.Caption()), c.caption);
    EXPECT_EQ(form().Edit4.Text(), countShown) << "the count shown is not touched";
    // The selection stays on the row number even when its member moved, and the caption follows
    // whoever now sits on that row.
    EXPECT_EQ(form().ListBox4.ItemIndex(), c.row);
    for (int k = 1; k <= Members().MemberCount; ++k) EXPECT_EQ(form().ListBox4.Items().Row(k - 1), form().MemberRowText(k));
}

// E.g. PrisonerMovesToTheLastMember: 0,0,1,1,1 with row 4 taken in is 0,0,1,1,0; swapping rows 3-4
// then 2-3 leaves troop 6 at row 2, the last member. Row 0 is never swapped.
INSTANTIATE_TEST_SUITE_P(Passes, PrisonerToggleTest, ::testing::Values(
    ToggleCase{"MemberMovesToTheFirstPrisoner", {0, 0, 0, 0, 1}, 2, {"0", "0", "0", "1", "1"}, {"2", "3", "5", "4", "6"}, "降为俘虏"},
    ToggleCase{"PrisonerMovesToTheLastMember", {0, 0, 1, 1, 1}, 4, {"0", "0", "0", "1", "1"}, {"2", "3", "6", "4", "5"}, "俘虏收编"},
    ToggleCase{"PairsWithoutTheMemberMoveToo", {1, 0, 0, 1, 0}, 1, {"1", "0", "1", "0", "1"}, {"2", "4", "3", "6", "5"}, "降为俘虏"},
    ToggleCase{"FirstRowStaysWhenMadePrisoner", {0, 0, 0}, 0, {"1", "0", "0"}, {"2", "3", "4"}, "俘虏收编"},
    ToggleCase{"LastMemberMadePrisoner", {0, 0, 0}, 2, {"0", "0", "1"}, {"2", "3", "4"}, "俘虏收编"},
    ToggleCase{"FirstRowTakenIntoTheParty", {1, 0}, 0, {"0", "0"}, {"2", "3"}, "降为俘虏"},
    ToggleCase{"OtherFlagsChangeNothing", {0, 2, 0}, 1, {"0", "2", "0"}, {"2", "3", "4"}, "降为俘虏"}),
    testing::CaseName);

TEST_F(PartyTest, AnEmptyFirstRowLeavesTheApplyButtonDisabled) {
    // Troop 0 of a module without a name line for it and an empty identifier row.
    game.Remove("Modules/Native/troops.txt");
    // Binary mode keeps the CRLF endings as written; the temporary stream closes at the end of
    // this statement, before the load below.
    std::ofstream(game.Install() / "Modules/Native/troops.txt", std::ios::binary) << "trp_\r\ntrp_a A\r\ntrp_b B\r\ntrp_c C\r\ntrp_d D\r\ntrp_e E\r\n";
    LoadStacks({{0, 1}});
    EXPECT_FALSE(form().Button4.Enabled());
    EXPECT_TRUE(form().Button5.Visible());
    EXPECT_TRUE(form().Button5.Enabled());
}

// ---- the renown

struct RenownCase {
    const char* name;
    const char* typed;
    std::optional<std::string> stored;
    friend void PrintTo(const RenownCase& c, std::ostream* os) { *os << c.name; }
};

class RenownEditTest : public PartyTest, public ::testing::WithParamInterface<RenownCase> {};

// 1 to 2147483646 is kept as typed; any other value that converts, down to the lowest 32-bit
// integer, is stored as 2147483646. A failed conversion leaves the typed text shown and the demo's
// renown of 1250.
TEST_P(RenownEditTest, KeepsRenownFrom1To2147483646AsTyped) {
    Load();
    ASSERT_TRUE(UserType(app(), form().Edit5, GetParam().typed));
    ASSERT_TRUE(UserClick(app(), form().Button6));
    if (GetParam().stored) {
        EXPECT_TRUE(app().errors.empty());
        EXPECT_EQ(form().Edit5.Text(), *GetParam().stored);
        EXPECT_EQ(form().State.Save.PlayerRenown.RenownText, *GetParam().stored);
    } else {
        EXPECT_EQ(app().errors.size(), 1u);
        EXPECT_EQ(form().Edit5.Text(), GetParam().typed);
        EXPECT_EQ(form().State.Save.PlayerRenown.RenownText, "1250");
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RenownEditTest, ::testing::Values(
    RenownCase{"Zero", "0", "2147483646"}, RenownCase{"MinusOne", "-1", "2147483646"},
    RenownCase{"Lowest", "-2147483648", "2147483646"}, RenownCase{"Highest32Bit", "2147483647", "2147483646"},
    RenownCase{"Limit", "2147483646", "2147483646"}, RenownCase{"One", "1", "1"}, RenownCase{"LeadingBlank", " 500", " 500"},
    RenownCase{"TooLarge", "2147483648", std::nullopt}, RenownCase{"Letters", "x", std::nullopt}),
    testing::CaseName);

// The file is read before the edit; the typed " 500" writes 500 as 8 little-endian bytes at the
// renown's position and no other byte may change.
TEST_F(PartyTest, AnEditedRenownIsWrittenByTheSave) {
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(UserType(app(), form().Edit5, " 500"));
    ASSERT_TRUE(UserClick(app(), form().Button6));
    ASSERT_TRUE(UserClick(app(), form().Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{form().State.Save.Layout.RenownPos(), testing::LittleEndian(500, 8)}}),
              "");
}

// ---- the searches

class SearchTest : public PartyTest {
protected:
    // Replaces the troop list's rows, then searches it as a user would.
    void Troops(std::vector<std::string> rows) { form().ListBox5.Items().Assign(std::move(rows)); }
    // Typing only on a change keeps TroopSearchPos between calls; the result is the troop list's
    // selection after the click.
    int Search(const std::string& text) {
        if (form().Edit6.Text() != text) UserType(app(), form().Edit6, text);
        UserClick(app(), form().Button7);
        return form().ListBox5.ItemIndex();
    }
};

// Each click stops at the first hit from the position and moves past it: row 0 hits, position 1;
// row 2 hits and, being last, the position returns to 0.
TEST_F(SearchTest, OneHitPerClickFromThePosition) {
    Load();
    Troops({"ab 1", "x", "ab 2"});
    EXPECT_EQ(Search("ab"), 0);
    EXPECT_EQ(form().State.TroopSearchPos, 1);
    EXPECT_EQ(Search("ab"), 2);
    EXPECT_EQ(form().State.TroopSearchPos, 0) << "the last row was the hit";
    EXPECT_EQ(Search("ab"), 0);
}

// Moving the selection does not rewind the search: from position 2 only row 2 is examined, the
// selection stays 0 and the position returns to 0.
TEST_F(SearchTest, AClickNeverWrapsAround) {
    Load();
    Troops({"x", "ab", "x"});
    EXPECT_EQ(Search("ab"), 1);
    EXPECT_EQ(form().State.TroopSearchPos, 2);
    form().ListBox5.SetItemIndex(0);
    EXPECT_EQ(Search("ab"), 0) << "row 2 alone was examined: no hit, no new selection";
    EXPECT_EQ(form().State.TroopSearchPos, 0);
    EXPECT_EQ(Search("ab"), 1);
}

// Typing "a" then "ab" again is a change, so the search restarts and hits row 0, not row 1;
// matching is case-sensitive.
TEST_F(SearchTest, AnyChangeOfTheTextStartsAgainAtTheTop) {
    Load();
    Troops({"ab", "ab", "ab"});
    EXPECT_EQ(Search("ab"), 0);
    UserType(app(), form().Edit6, "a");
    EXPECT_EQ(Search("ab"), 0);
    EXPECT_EQ(Search("AB"), 0) << "capitals find nothing; the selection stays";
    EXPECT_EQ(form().State.TroopSearchPos, 0);
}

TEST_F(SearchTest, DoubleByteCharactersAreSpacedAsInTheGamesFiles) {
    Load();
    EXPECT_EQ(Search(CodePageText("海寇")), 31);
    EXPECT_EQ(form().ListBox5.Items().Row(31), CodePageText("trp_sea_raider|海 寇"));
}

// An empty Edit6 searches with the selected member's row: member 3 finds troop 4's row; member 4's
// row starts with the prisoner mark, which no troop row holds.
TEST_F(SearchTest, AnEmptySearchTextUsesTheSelectedMembersRow) {
    Load();
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 2));  // member 3, troop 4
    EXPECT_EQ(Search(""), 4);
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 3));  // member 4, a prisoner of troop 5
    form().ListBox5.SetItemIndex(0);
    EXPECT_EQ(Search(""), 0) << "the prisoner mark is in no troop row";
    Troops({"x", CodePageText("俘 虏") + form().ListBox5.Items().Row(5)});
    EXPECT_EQ(Search(""), 1) << "the mark is searched with its space";
}

// With slot 3 selected the click falls back to the shown item and selects row 14; the next click
// finds no later row and the position returns to 0.
TEST_F(SearchTest, TheItemSearchFallsBackToTheShownItem) {
    Load();
    ASSERT_TRUE(UserSelect(app(), form().ListBox2, 2));  // slot 3: arrows
    UserClick(app(), form().Button8);
    EXPECT_EQ(form().ListBox1.ItemIndex(), 14);
    UserClick(app(), form().Button8);
    EXPECT_EQ(form().State.ItemSearchPos, 0) << "no later row: the pass ends at the last row";
}

// No member is selected, so the troop fallback indexes row -1 and the list's bounds error is
// reported.
TEST_F(SearchTest, WithoutMembersTheTroopFallbackFails) {
    Load({});
    ASSERT_FALSE(form().ListBox4.Visible());
    UserClick(app(), form().Button7);
    EXPECT_EQ(app().errors, (std::vector<std::string>{"List index out of bounds (-1)"}));
    UserClick(app(), form().Button8);  // Edit2 is empty: nothing matches
    EXPECT_EQ(form().ListBox1.ItemIndex(), 0);
    EXPECT_EQ(form().State.ItemSearchPos, 0);
}

// A search that finds nothing says so; one that finds nothing after the position says
// that the next one starts from the top.
TEST_F(SearchTest, ASearchThatFindsNothingSaysSo) {
    Load();
    Troops({"x", "ab", "x"});
    EXPECT_EQ(Search("zz"), 0);
    EXPECT_EQ(app().errors, (std::vector<std::string>{CodePageText("没有找到“zz”")}));
    EXPECT_EQ(Search("ab"), 1);
    EXPECT_EQ(Search("ab"), 1);
    EXPECT_EQ(app().errors.back(), CodePageText("后面没有“ab”了，再查一次从头找起"));
    EXPECT_EQ(form().State.TroopSearchPos, 0);
    EXPECT_EQ(app().errors.size(), 2u);
}

// An empty list returns -1 and reports nothing, not even the not-found message.
TEST_F(SearchTest, AnEmptyListIsNotSearched) {
    Load();
    Troops({});
    EXPECT_EQ(Search("a"), -1);
    EXPECT_TRUE(app().errors.empty());
}

}  // namespace
}  // namespace vantorel

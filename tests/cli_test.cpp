/*
 * Exercises the vantorel-cli command line from end to end, against a demo game and, where real
 * data is present, against real Native saves. Most tests call RunCommandLine inside this process
 * through Cli, which returns the exit status and the text written to each stream; a few start the
 * built program with popen to see its real exit status. The CliTest fixture owns a DemoGame, and
 * its Show and EditWith build the show and edit argument lists with --game and --json. An edit is
 * judged twice: first by SaveProblems, which compares the written file with the original and a
 * list of expected byte changes, then by a second show. Usage errors are listed as cases in
 * parameterised suites.
 */
#include "app/cli_actions.h"
#include "app/command_line.h"
#include "app/Unit1.h"
#include "catalog/variable_names.h"
#include "demo/game_save.h"
#include "save/character.h"
#include "save/save_format.h"
#include "save/save_layout.h"
#include "tests/support/landmark_save.h"
#include "tests/support/saved_bytes.h"
#include "text/codepage.h"
#include "tests/support/demo_game.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// The outcome of one in-process run: the status RunCommandLine returned and everything it wrote to
// standard output and to standard error, kept apart so a test can tell the report from the
// messages.
struct Result {
    int status;
    std::string out, err;
};

// Runs the command line inside the test process, passing "/nonexistent" as RunCommandLine's second
// argument, and collects both streams into strings so that nothing reaches the terminal.
Result Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunCommandLine(args, "/nonexistent", out, err);
    return {status, out.str(), err.str()};
}

// True when part occurs anywhere in text; the tests match messages by substring, so the wording
// around the part they check may vary.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using Json = nlohmann::json;

// The command's standard output read as one JSON document; a failure when it is none.
Json Parsed(const Result& r) {
    // With no callback and exceptions turned off, malformed output becomes a discarded value
    // instead of a throw, so a bad document fails the expectation below and the test goes on with
    // a discarded Json rather than stopping.
    Json document = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << "not JSON: " << r.out;
    return document;
}

// What a slot or member holds, as the window shows it.
Json Slot(int slot, int item, int modifier, const std::string& itemText, const std::string& modifierText, int amount) {
    // nlohmann::json keeps object keys in a sorted map, so comparing against this object does not
    // depend on the order in which show writes its keys. The slot number starts at 1, while the
    // JSON array index starts at 0.
    return {{"slot", slot}, {"item", item}, {"modifier", modifier}, {"item_text", itemText}, {"modifier_text", modifierText},
            {"amount", amount}};
}
// prisoner is a bool so that the object compares with the JSON true or false that show writes; a
// caller that passes 0 or 1 has it converted here.
Json Member(int row, int troop, int count, bool prisoner, int wounded, bool hero, const std::string& text) {
    return {{"row", row}, {"troop", troop}, {"count", count}, {"prisoner", prisoner}, {"wounded", wounded}, {"hero", hero},
            {"text", text}};
}

// Fixture for the tests against the demo game; gtest builds a new instance for each test, and with
// it a new DemoGame, so one test's writes never reach another.
class CliTest : public ::testing::Test {
protected:
    // Passing false leaves out --json, so out holds the table form, which the tests search by
    // substring.
    Result Show(bool json = true) {
        std::vector<std::string> args = {"show", game.SaveFile().string(), "--game", game.Install().string()};
        if (json) args.push_back("--json");
        return Cli(args);
    }
    // --json comes before the actions, so the output of every edit can be parsed, and the actions
    // stay last, in the order the test gives them.
    Result EditWith(std::vector<std::string> actions) {
        std::vector<std::string> args = {"edit", game.SaveFile().string(), "--game", game.Install().string(), "--json"};
        args.insert(args.end(), actions.begin(), actions.end());
        return Cli(args);
    }
    testing::DemoGame game;
};

// Checks the report in three ways: against fixed values of the demo save, slot by slot and member
// by member against a window loaded from the same save, and through a few lines of the table form.
TEST_F(CliTest, ShowPrintsWhatTheLoadPutInTheWindow) {
    const Result r = Show();
    ASSERT_EQ(r.status, 0) << r.err;
    const Json shown = Parsed(r);
    EXPECT_EQ(shown["load"], "complete");
    EXPECT_EQ(shown["caption"], "Vantorel");
    EXPECT_TRUE(shown["error"].is_null());
    // An exact structure at version 1174 means the walk recognised the whole save; that is when
    // placement reads "structure" rather than "landmarks", as the landmark tests further down
    // show.
    EXPECT_EQ(shown["structure"], Json({{"exact", true}, {"version", 1174}}));
    EXPECT_EQ(shown["placement"], "structure");
    EXPECT_EQ(shown["disagreements"], Json::array());
    EXPECT_TRUE(shown["renown_refused"].is_null());
    EXPECT_EQ(shown["renown"], 1250);
    ASSERT_EQ(shown["slots"].size(), 96u);
    // Index 0 is slot 1 and index 8 is slot 9. The item text joins identifier and name with '|',
    // while the modifier text joins them with a space.
    EXPECT_EQ(shown["slots"][0], Slot(1, 4, 10, "itm_long_sword|长 剑", "imod_balanced 平 衡 的 %s", 0));
    EXPECT_EQ(shown["slots"][8], Slot(9, 28, 15, "itm_charger|战 马", "imod_lordly 王 者 的 %s", 120));
    EXPECT_EQ(shown["slots"][95]["item_text"], "itm_no_item|无 效 物 品");
    EXPECT_EQ(shown["members"][0], Member(1, 36, 1, 0, 0, true, "trp_npc1|波 尔 查"));
    // Row 6 is a stack of 7 looters held as prisoners; its text carries a prefix before the
    // identifier, which the other rows do not have.
    EXPECT_EQ(shown["members"][5], Member(6, 27, 7, 1, 0, false, "俘虏trp_looter|劫 匪"));
    // party_stacks must equal the number of member rows that show lists.
    EXPECT_EQ(shown["party_stacks"], shown["members"].size());
    // show never writes, so its report has no saved key; only an edit adds one.
    EXPECT_FALSE(shown.contains("saved"));
    // Every slot and member as the window holds them after the same load.
    testing::DemoWindow window(game);
    // AnswerDialog is given the save's path before Load, so the window reads the same file the
    // command just read.
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    const EditorState& state = window.form.State;
    // The window's arrays are indexed from 1 and hold their numbers as text, hence stoi; slot k is
    // element k - 1 of the JSON array.
    for (int k = 1; k <= 96; ++k) {
        const Json& slot = shown["slots"][static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(slot["item"], std::stoi(state.Save.PlayerInventory.SlotItem[k])) << k;
        EXPECT_EQ(slot["modifier"], std::stoi(state.Save.PlayerInventory.SlotModifier[k])) << k;
    }
    const Party& party = state.Save.Members;
    ASSERT_EQ(shown["members"].size(), static_cast<std::size_t>(party.MemberCount));
    // Each member row is rebuilt from the window: troop, count, prisoner (any nonzero value means
    // true), wounded, whether the layout calls the troop a hero, and the list box's row k - 1
    // converted from the system code page to UTF-8.
    for (int k = 1; k <= party.MemberCount; ++k) {
        const int troop = std::stoi(party.MemberTroop[k]);
        EXPECT_EQ(shown["members"][static_cast<std::size_t>(k - 1)],
                  Member(k, troop, std::stoi(party.MemberNumber[k]), std::stoi(party.MemberPrisoner[k]) != 0,
                         std::stoi(party.MemberWounded[k]), state.Save.Layout.IsHero(troop),
                         SystemCodePage().ToUtf8(window.form.ListBox4.Items().Row(k - 1))));
    }
    // The table form: the summary lines appear in a fixed order, and a stack shows its count and
    // its wounded before the identifier.
    const Result table = Show(false);
    EXPECT_TRUE(Has(table.out, "structure: exact (version 1174)\nplacement: structure\nrenown: 1250"));
    EXPECT_TRUE(Has(table.out, "x5 (2 wounded)  trp_swadian_knight"));
    EXPECT_TRUE(Has(table.out, "itm_charger|战 马"));
}

TEST_F(CliTest, EditAppliesEachActionThroughTheWindowAndSaves) {
    // Kept for a byte-by-byte comparison after the edit; throughout this file an empty string from
    // SaveProblems is what counts as agreement with the listed changes.
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Four actions of three kinds in one edit: slot 12's item and modifier, member row 2's troop
    // and count, row 1 made a prisoner, and the renown.
    const Result r = EditWith({"--slot", "12=28:15", "--member", "2=9:40", "--prisoner", "1", "--renown", "777"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Parsed(r)["saved"], true);
    // Slot 12 a lordly charger; Borcha (stack 1) a prisoner, in place; the knights of
    // stack 2 become 40 of troop 9, their 2 wounded and their stack record kept.
    const demo::BuiltSave layout = demo::DemoSave();
    // Slots are 8 bytes each, so slot 12 starts at inventoryPos + 11 × 8 = 88. Stack records
    // follow a 4-byte count and take 16 bytes each (troop, count, wounded, flags, as stackAt
    // writes them further down), so + 4 + 16 + 12 is the flags of stack 1 and + 4 + 32 the troop
    // and count of stack 2. The renown takes 8 bytes.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{layout.inventoryPos + 88, std::string("\x1C\0\0\0\0\0\0\x0F", 8)},
                                     {layout.numStacksPos + 4 + 16 + 12, testing::LittleEndian(1, 4)},
                                     {layout.numStacksPos + 4 + 32, testing::LittleEndian(9, 4) + testing::LittleEndian(40, 4)},
                                     {layout.renownPos, testing::LittleEndian(777, 8)}}),
              "");
    // A second show reads the written file back; slot 12 is array index 11.
    const Json again = Parsed(Show());
    EXPECT_EQ(again["renown"], 777);
    EXPECT_EQ(again["slots"][11]["item"], 28);
    EXPECT_EQ(again["slots"][11]["modifier"], 15);
    // Member 1 made a prisoner stays first; member 2 got troop 9 and 40 men.
    EXPECT_EQ(again["members"][0]["troop"], 36);
    EXPECT_EQ(again["members"][0]["prisoner"], true);
    EXPECT_EQ(again["members"][1]["troop"], 9);
    EXPECT_EQ(again["members"][1]["count"], 40);
    EXPECT_EQ(again["members"][1]["prisoner"], false);
    // Saving leaves the previous file beside the save, with ".bak" added to its name.
    EXPECT_TRUE(fs::exists(game.SaveFile().string() + ".bak"));
}

// An identifier names the same row as its number: both edits give the same file.
TEST_F(CliTest, IdentifiersNameTheSameRowsAsNumbers) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Each edit first writes the original back, so both runs start from the same bytes whatever
    // the first run wrote.
    const auto edited = [&](std::vector<std::string> actions) {
        game.WriteSave(original);
        const Result r = EditWith(std::move(actions));
        EXPECT_EQ(r.status, 0) << r.err;
        return testing::ReadHostFile(game.SaveFile());
    };
    // Each kind of row given by number: slot 3, member row 2 with troop 7, skill 1, and the
    // relation of faction 3 with faction 5.
    const std::string byRows = edited({"--slot", "3=4:10", "--member", "2=7:10", "--skill", "1=4", "--faction-relation", "3:5=-60"});
    // The same rows given by identifier; the two runs must produce byte-identical files.
    const std::string byIds =
        edited({"--slot", "3=itm_long_sword:imod_balanced", "--member", "2=trp_swadian_knight:10", "--skill", "skl_leadership=4",
                "--faction-relation", "fac_player_faction:fac_kingdom_1=-60"});
    // Guards against both edits changing nothing, in which case equal files would prove nothing.
    EXPECT_NE(byRows, original);
    EXPECT_EQ(byIds, byRows);
}

// One refused edit: name labels the case through PrintTo and CaseName, and the actions follow the
// fixed edit arguments that EditWith supplies.
struct UsageCase {
    const char* name;
    std::vector<std::string> actions;
    const char* named;  // what the message must name
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

// Deriving from CliTest gives each case its own DemoGame, so a case never sees what another case
// wrote.
class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

// Every case must exit with status 2, name its culprit in standard error next to the usage text,
// and leave the save byte for byte as it was.
TEST_P(CliUsageTest, BadArgumentsNameThemselvesAndWriteNothing) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result r = EditWith(GetParam().actions);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, GetParam().named)) << r.err;
    EXPECT_TRUE(Has(r.err, "usage: vantorel-cli"));
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

// Slots run from 1 to 96, so 0 and 97 are refused; item 32, modifier 16 and troop 39 lie past the
// demo's catalogues, and the demo party has no member row 8. LaterBadAction shows that every
// action is checked before anything is written: a valid --renown given first does not let the bad
// slot through.
INSTANTIATE_TEST_SUITE_P(Arguments, CliUsageTest, ::testing::Values(
    UsageCase{"SlotZero", {"--slot", "0=1"}, "--slot 0=1"}, UsageCase{"Slot97", {"--slot", "97=1"}, "--slot 97=1"},
    UsageCase{"NoSuchItem", {"--slot", "1=32"}, "item 32 does not exist"},
    UsageCase{"NoSuchModifier", {"--slot", "1=1:16"}, "modifier 16 does not exist"},
    UsageCase{"UnknownItemId", {"--slot", "1=itm_flying_carpet"}, "item itm_flying_carpet does not exist"},
    UsageCase{"UnknownModifierId", {"--slot", "1=itm_long_sword:imod_cursed"}, "modifier imod_cursed does not exist"},
    UsageCase{"UnknownTroopId", {"--member", "2=trp_dragon:5"}, "troop trp_dragon does not exist"},
    UsageCase{"NoSuchMember", {"--member", "8=1"}, "member row 8"}, UsageCase{"NoSuchTroop", {"--member", "1=39"}, "troop 39 does not exist"},
    UsageCase{"NoSuchPrisoner", {"--prisoner", "0"}, "member row 0"}, UsageCase{"NotANumber", {"--slot", "x=1"}, "'x'"},
    UsageCase{"NoForm", {"--member", "1"}, "K=VALUE"}, UsageCase{"LaterBadAction", {"--renown", "5", "--slot", "1=99"}, "item 99 does not exist"},
    UsageCase{"Unknown", {"--colour", "red"}, "--colour"}, UsageCase{"NoAction", {}, "at least one action"}),
    testing::CaseName);

// A whole command line that is wrong as given, before anything is checked against the save.
struct ArgumentCase {
    std::string name;
    std::vector<std::string> args;  // after the command, the save and --game
    std::string command;
    std::string named;  // what the message must name
};

// Unknown flags, a flag without its value (last, or followed by another flag) and an
// action given to show, each flag of the table once.
std::vector<ArgumentCase> BadArgumentLists() {
    // Fixed cases for an unknown flag in each position, and for --game and --hero, which take
    // values but are not actions; the loop below adds the table's actions.
    std::vector<ArgumentCase> cases = {
        {"UnknownForShow", {"--foo"}, "show", "unknown option '--foo'"},
        {"UnknownForEdit", {"--renown", "5", "--foo", "1"}, "edit", "unknown option '--foo'"},
        {"UnknownBeforeTheActions", {"--colour", "--renown", "5"}, "edit", "unknown option '--colour'"},
        {"GameWithoutItsFolderForShow", {"--game"}, "show", "'--game' needs a value"},
        {"GameWithoutItsFolderForEdit", {"--renown", "5", "--game"}, "edit", "'--game' needs a value"},
        {"HeroWithoutItsTroopForShow", {"--hero"}, "show", "'--hero' needs a value"},
    };
    // For every table entry, the flag given last and the flag followed by another flag must both
    // read "needs a value", so the next flag is never taken as the value. An entry not marked for
    // show gets, under show, the message that it belongs to edit.
    for (const CliAction& entry : CliActions()) {
        const std::string flag(entry.flag);
        cases.push_back({flag + "Last", {"--renown", "5", flag}, "edit", "'" + flag + "' needs a value"});
        cases.push_back({flag + "BeforeAFlag", {flag, "--json", "--renown", "5"}, "edit", "'" + flag + "' needs a value"});
        if (!entry.show) cases.push_back({flag + "ForShow", {flag, "1=1"}, "show",
                                          "'" + flag + "' is an action of edit: show takes only --hero, --party"});
    }
    return cases;
}

// Runs each case of BadArgumentLists in turn against the same save; SCOPED_TRACE names the case in
// any failure.
TEST_F(CliTest, BadArgumentListsAreUsageErrorsThatNameTheFlagAndWriteNothing) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    for (const ArgumentCase& c : BadArgumentLists()) {
        SCOPED_TRACE(c.name);
        // The command, the save and --game come first, then the case's own arguments, which is the
        // order ArgumentCase's args field expects.
        std::vector<std::string> args = {c.command, game.SaveFile().string(), "--game", game.Install().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Cli(args);
        EXPECT_EQ(r.status, kExitUsage);
        // Each message is one line that starts with "vantorel-cli: " and ends with a newline, and
        // the usage text follows it. Only the BeforeAFlag cases carry --json; their whole standard
        // output is then the error object.
        EXPECT_TRUE(Has(r.err, "vantorel-cli: " + c.named + "\n")) << r.err;
        EXPECT_TRUE(Has(r.err, "usage: vantorel-cli")) << r.err;
        // With --json anywhere in the list, the error is the one object of the output.
        if (std::ranges::find(c.args, "--json") != c.args.end())
            EXPECT_EQ(Parsed(r), Json({{"error", c.named}, {"exit", kExitUsage}}));
        else EXPECT_EQ(r.out, "");
        // Neither the save nor a backup of it is touched when the arguments are refused.
        EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
        EXPECT_FALSE(fs::exists(game.SaveFile().string() + ".bak"));
    }
    // The program itself ends with the usage status.
    const std::string command = std::string("\"") + VANTOREL_CLI + "\" edit \"" + game.SaveFile().string() + "\" --game \"" +
                                game.Install().string() + "\" --slot 1=5 --foo 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // A 4 KiB buffer; the loop after it appends only the bytes each read returned, and stops when
    // fread returns 0 at end of file.
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    // pclose returns the shell's wait status; WIFEXITED and WEXITSTATUS take the exit code out of
    // it.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitUsage);
    EXPECT_TRUE(Has(output, "unknown option '--foo'")) << output;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

// Each entry is a subject-starting flag or an action, with its value and help; the help
// gives each of them, and every action line of the help is an entry.
TEST(CliActionTable, EveryEntryIsWholeAndInTheHelp) {
    // The help is produced in-process; every check below looks for text in its standard output.
    const Result help = Cli({"--help"});
    std::set<std::string_view> flags;
    for (const CliAction& entry : CliActions()) {
        SCOPED_TRACE(entry.flag);
        // The second member of insert's result is false for a duplicate, so each flag names at
        // most one entry.
        EXPECT_TRUE(flags.insert(entry.flag).second) << "one entry a flag";
        EXPECT_TRUE(entry.flag.starts_with("--"));
        // Exactly one of start and check is set: an entry either starts a subject or is an action
        // checked against a subject.
        EXPECT_NE(entry.start == nullptr, entry.check == nullptr) << "a subject-starting flag or an action";
        if (entry.start) {
            EXPECT_EQ(entry.subjects, kNoSubject) << "a subject-starting flag is for no subject";
        }
        // takes lists the actions that a subject-starting flag accepts; each must name an existing
        // action entry and carry a check of its own.
        EXPECT_TRUE(entry.start != nullptr || entry.takes.empty()) << "only a subject takes other entries' actions";
        for (const SubjectCheck& taken : entry.takes) {
            const CliAction* action = FindCliAction(taken.flag);
            ASSERT_NE(action, nullptr) << taken.flag;
            EXPECT_NE(action->check, nullptr) << taken.flag << " is an action";
            EXPECT_NE(taken.check, nullptr) << taken.flag;
        }
        EXPECT_FALSE(entry.syntax.empty());
        // FindCliAction must return this very entry, not another entry with the same flag.
        EXPECT_EQ(FindCliAction(entry.flag), &entry);
        // An entry's help line starts on a new line with two spaces, then the flag, a space, the
        // syntax and another space; the first line of the entry's help text must follow after it.
        const std::string line = "\n  " + std::string(entry.flag) + " " + std::string(entry.syntax) + " ";
        const std::string firstHelpLine(entry.help.substr(0, entry.help.find('\n')));
        ASSERT_TRUE(Has(help.out, line)) << help.out;
        EXPECT_TRUE(Has(help.out.substr(help.out.find(line)), firstHelpLine + "\n")) << help.out;
    }
    // Each help line that starts with two spaces and "--" must name an entry, and their count must
    // equal the table's size, so the help has no action line that the table lacks.
    std::istringstream lines(help.out);
    std::size_t actionLines = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  --")) {
            ++actionLines;
            EXPECT_NE(FindCliAction(line.substr(2, line.find(' ', 2) - 2)), nullptr) << line;
        }
    EXPECT_EQ(actionLines, CliActions().size());
    EXPECT_TRUE(help.out.starts_with("usage: vantorel-cli show SAVE [--game DIR] [--lang CODE] [--json] [--hero TROOP] [--party P]\n")) << help.out;
    // --game is handled as an option of both commands and has no table entry.
    EXPECT_EQ(FindCliAction("--game"), nullptr) << "an option of both commands, not an action";
}

// An action of a kind of subject that the current one is not names both; an action
// without a subject takes any.
TEST_F(CliTest, AnActionUnderASubjectItIsNotForNamesBoth) {
    // The form is loaded from the demo save first, because ApplyActions works on a loaded form.
    testing::DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    // A kind of subject that no real entry starts, so an entry of this kind fits no subject the
    // command line can produce.
    constexpr SubjectKinds kOtherKind{"other"};
    // A made-up action whose check does nothing; only its subjects matter here.
    const CliAction notForHeroes{.flag = "--other",
                                 .syntax = "X",
                                 .help = "",
                                 .subjects = kOtherKind,
                                 .check = [](TForm1&, const Subject&, const std::string&, const std::string&) { return Action(); }};
    const CliAction* hero = FindCliAction("--hero");
    const CliAction* renown = FindCliAction("--renown");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(renown, nullptr);
    // Returns the text of the CliUsageError that ApplyActions throws, or an empty string when it
    // accepts the list; the callback that receives each action does nothing.
    const auto message = [&](std::vector<GivenAction> given) {
        try {
            ApplyActions(window.form, given, [](const Action&) {});
        } catch (const CliUsageError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // With no subject-starting flag before it, an action applies to the player, and the message
    // names the player.
    EXPECT_EQ(message({{&notForHeroes, "x"}}), "'--other x' does not apply to the player");
    // --renown is accepted under the player. --hero then makes the hero the subject, and the
    // message quotes that flag together with its value.
    EXPECT_EQ(message({{renown, "5"}, {hero, "trp_npc1"}, {&notForHeroes, "x"}}),
              "'--other x' does not apply to '--hero trp_npc1'");
    int applied = 0;
    // Only --renown reaches the callback, once; --hero starts a subject and is not applied as an
    // action. The returned subject is the one the last flag started: a hero, troop 36, trp_npc1.
    const Subject subject = ApplyActions(window.form, {{hero, "trp_npc1"}, {renown, "5"}}, [&](const Action&) { ++applied; });
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(subject.kind, kHeroSubject);
    EXPECT_EQ(subject.troop, 36);
}

// Troop 5 passes the checks, but the window refuses "abc" as a count.
TEST_F(CliTest, AFailedLoadOrActionIsReportedAndNothingSaved) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // A value the window refuses is a usage error, as one the checks refuse.
    const Result bad = EditWith({"--member", "1=5:abc"});
    EXPECT_EQ(bad.status, kExitUsage);
    // The message is the window's text alone, with no "vantorel-cli: " prefix and no usage text,
    // and the report still parses, with saved false.
    EXPECT_EQ(bad.err, "'abc' is not a valid integer value\n");
    EXPECT_EQ(Parsed(bad)["saved"], false);
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

// The window ends the load quietly when a names file is missing or is no regular file;
// the command line says which file and where the load looked for it.
// Without a names file in the language folders (none, a FIFO, a folder) the module's own
// names stand in, and the command line says which file was missing.
TEST_F(CliTest, AMissingNamesFileLeavesTheModulesNames) {
    // The demo's Chinese item names file; the loop replaces it with nothing, then a FIFO, then a
    // folder.
    const fs::path names = game.Install() / "Modules/Native/languages/cns/item_kinds.csv";
    for (const char* kind : {"missing", "fifo", "folder"}) {
        // remove_all clears whatever the previous round left, a folder included, before the next
        // kind is made.
        fs::remove_all(names);
        if (std::string(kind) == "fifo") {
            // If the load opened this FIFO for reading it would wait for a writer, so the show
            // returns only if the load first sees that it is no regular file.
            ASSERT_EQ(::mkfifo(names.c_str(), 0644), 0);
        }
        if (std::string(kind) == "folder") fs::create_directory(names);
        const Result shown = Show();
        // A missing names file is a warning: status 0, the message on standard error and a changed
        // caption.
        EXPECT_EQ(shown.status, 0) << kind << ": " << shown.err;
        EXPECT_TRUE(Has(shown.err, "no item_kinds.csv in the language folders cns or cnt of the module or Native: its names are the module's own"))
            << kind << ": " << shown.err;
        const Json document = Parsed(shown);
        EXPECT_EQ(document["load"], "complete") << kind;
        EXPECT_EQ(document["caption"], "Vantorel：没有所选语言的名称文件，名称取自模块文件") << kind;
        // Slot 12 falls back to the module's own name, "Honey", after the identifier.
        EXPECT_EQ(document["slots"][11]["item_text"], "itm_honey|Honey") << kind;
    }
}

// --lang takes the names from any language folder of the module (or Native) instead.
TEST_F(CliTest, ALanguageFolderGivesTheNames) {
    // Removing cns leaves only the de folder written below, so every name must come from it.
    game.Remove("Modules/Native/languages/cns");
    const fs::path de = game.Install() / "Modules/Native/languages/de";
    fs::create_directories(de);
    // The file starts with a UTF-8 byte order mark, which must not become part of the first
    // identifier.
    std::ofstream(de / "item_kinds.csv") << "\xEF\xBB\xBFitm_honey|Honig\n";
    // A CRLF line end; the name is expected without the carriage return.
    std::ofstream(de / "item_modifiers.csv") << "imod_plain|Einfach %s\r\n";
    std::ofstream(de / "troops.csv") << "trp_npc1|Borcha der Krieger\n";
    std::ofstream(de / "factions.csv") << "fac_kingdom_1|Reich Swadien\n";
    std::vector<std::string> args = {"show", game.SaveFile().string(), "--game", game.Install().string(), "--lang", "de", "--json"};
    const Result shown = Cli(args);
    ASSERT_EQ(shown.status, 0) << shown.err;
    // No warning: all four names files exist in de.
    EXPECT_EQ(shown.err, "") << "every names file found";
    const Json document = Parsed(shown);
    EXPECT_EQ(document["caption"], "Vantorel");
    EXPECT_EQ(document["slots"][11]["item_text"], "itm_honey|Honig");
    // A modifier's identifier and name are joined with a space, not with '|'.
    EXPECT_EQ(document["slots"][11]["modifier_text"], "imod_plain Einfach %s");
    // The hero is found by the identifier projected from each element of heroes.
    const auto hero = std::ranges::find(document["heroes"], Json("trp_npc1"), [](const Json& h) { return h["identifier"]; });
    ASSERT_NE(hero, document["heroes"].end());
    EXPECT_EQ((*hero)["name"], "trp_npc1|Borcha der Krieger");
    // A faction's name is shown without its identifier.
    EXPECT_EQ(document["factions"][5]["name"], "Reich Swadien");
    // pop_back removes --json, and the appended --lang then ends the list without its code, which
    // is a usage error.
    args.pop_back();
    args.insert(args.end(), {"--lang"});
    EXPECT_EQ(Cli(args).status, 2) << "--lang without its code";
}

// A save cut short anywhere: its show and its edit never give the image's or the lists'
// internal errors; the edit fails and writes nothing.
TEST_F(CliTest, ACutSaveGivesNoInternalErrorAndIsNotWritten) {
    // The whole demo save; each round writes a prefix of it over the save.
    const std::string whole = testing::ReadHostFile(game.SaveFile());
    // Cuts start at 300 bytes and step by a twenty-third of the size, so there are about 23
    // prefixes, all shorter than the whole file.
    for (std::size_t cut = 300; cut < whole.size(); cut += whole.size() / 23) {
        game.WriteSave(whole.substr(0, cut));
        const Result shown = Show();
        // The edit must fail on every prefix; the show may succeed or fail, but neither may let
        // one of the internal texts through.
        const Result edited = EditWith({"--slot", "5=3:2"});
        EXPECT_NE(edited.status, 0) << cut;
        for (const Result* r : {&shown, &edited})
            for (const char* internal : {"Stream read error", "Stream write error", "List index out of bounds"})
                EXPECT_FALSE(Has(r->out + r->err, internal)) << cut << ": " << r->out << r->err;
        // The edit leaves the cut file exactly as it was written.
        EXPECT_TRUE(testing::ReadHostFile(game.SaveFile()) == whole.substr(0, cut)) << cut;
    }
}

// The cuts of a save the sweeps make: at every 1/40 of it, and from the smallest save's
// size to 4,096 bytes.
std::vector<std::size_t> SweptCuts(std::size_t size) {
    // Example: a 40,000-byte save gives 1,000, 2,000 and so on up to 39,000, then kSmallestSave,
    // kSmallestSave + 97 and so on while the cut is at most 4,096 and still short of the size.
    std::vector<std::size_t> cuts;
    for (std::size_t part = 1; part < 40; ++part) cuts.push_back(size * part / 40);
    for (std::size_t cut = kSmallestSave; cut <= 4096 && cut < size; cut += 97) cuts.push_back(cut);
    return cuts;
}

// Each cut of the save: show names the byte where the file ends as a cut, and nothing
// else (no internal text, no slot read by the landmarks); the edit is refused and writes
// nothing.
void ExpectEveryCutShownAsCut(const std::string& name, const std::string& whole, const fs::path& save, const std::string& game) {
    // Each cut writes the prefix over the save, then runs show in table form and an edit against
    // it.
    for (const std::size_t cut : SweptCuts(whole.size())) {
        // The prefix is written in a block of its own, so the stream is closed and flushed before
        // the commands read the file.
        const std::string bytes = whole.substr(0, cut);
        { std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes; }
        const std::string at = name + " cut at " + std::to_string(cut);
        const Result shown = Cli({"show", save.string(), "--game", game});
        const Result edited = Cli({"edit", save.string(), "--game", game, "--slot", "5=3:2"});
        // The report must give the exact byte where the file ends, which is the cut itself.
        EXPECT_TRUE(Has(shown.out, "error: The save \"" + save.string() + "\" ends at byte " + std::to_string(cut) +
                                       ", where its structure expects more: it may be cut short."))
            << at << ": " << shown.out << shown.err;
        // No slot is shown, so nothing was read at landmark positions from a cut file.
        EXPECT_TRUE(Has(shown.out, "  (96 empty)\n")) << at << ": no slot is shown";
        EXPECT_NE(edited.status, 0) << at;
        for (const Result* r : {&shown, &edited})
            for (const char* internal : {"Stream read error", "List index out of bounds", "has no byte"})
                EXPECT_FALSE(Has(r->out + r->err, internal)) << at << ": " << r->out << r->err;
        // The refused edit leaves the prefix exactly as written.
        EXPECT_TRUE(testing::ReadHostFile(save) == bytes) << at << ": the save is unchanged";
    }
}

TEST_F(CliTest, EveryCutOfEachVersionIsShownAsACut) {
    // The demo save first, then the first-day save built for each of seven versions, each written
    // in turn to the demo's save path.
    ExpectEveryCutShownAsCut("the demo save", testing::ReadHostFile(game.SaveFile()), game.SaveFile(), game.Install().string());
    for (const std::int32_t version : {1011, 1100, 1140, 1143, 1144, 1168, 1174})
        ExpectEveryCutShownAsCut("version " + std::to_string(version), demo::FirstDaySave(version).bytes, game.SaveFile(),
                                 game.Install().string());
}

TEST(CliRealCutTest, EveryCutOfBothRealSavesIsShownAsACut) {
    VANTOREL_REQUIRE_REALDATA();
    testing::TempDir dir;
    // One save path in a temporary folder serves both real saves, and each cut overwrites it.
    const fs::path save = dir.Write("Native/sg00.sav", "");
    for (const char* name : {"sg00.sav", "sg01.sav"})
        ExpectEveryCutShownAsCut(name, testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name), save,
                                 (testing::RealDataDir() / "native/Mount&Blade Warband").string());
}

// A save that is not there is named as the host names it, and nothing is loaded.
TEST_F(CliTest, AMissingSaveIsNamedByItsHostPath) {
    // A file name next to the save that the demo does not create.
    const fs::path missing = game.SaveFile().parent_path() / "sg09.sav";
    const Result r = Cli({"show", missing.string(), "--game", game.Install().string(), "--json"});
    EXPECT_EQ(r.status, 1);
    // The host's error text follows the quoted path; the JSON error is the same line without its
    // newline, with exit 1.
    EXPECT_EQ(r.err, "Cannot open file \"" + missing.string() + "\". No such file or directory\n");
    EXPECT_EQ(Parsed(r), Json({{"error", "Cannot open file \"" + missing.string() + "\". No such file or directory"}, {"exit", 1}}));
}

// With --json every run prints one JSON object, an error too, with the run's status: a
// usage error is 2 wherever it is met, a failure to load 1. SAVE, GAME and FOLDER stand for
// the demo's save, its game folder and the save's folder.
struct JsonErrorCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* named;       // what the error must name
    bool report;             // the error is the report's (the save was loaded), not {"error", "exit"}
    friend void PrintTo(const JsonErrorCase& c, std::ostream* os) { *os << c.name; }
};

class CliJsonErrorTest : public CliTest, public ::testing::WithParamInterface<JsonErrorCase> {};

// Replaces SAVE, GAME and FOLDER in the case's arguments, runs them, and requires one line of JSON
// with a string error and the case's status.
TEST_P(CliJsonErrorTest, IsOneObjectWithTheStatus) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::vector<std::string> args;
    // Any other argument passes through unchanged.
    for (const std::string& arg : GetParam().args)
        args.push_back(arg == "SAVE"     ? game.SaveFile().string()
                       : arg == "GAME"   ? game.Install().string()
                       : arg == "FOLDER" ? game.SaveFile().parent_path().string()
                                         : arg);
    const Result r = Cli(args);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    // Exactly one newline: the object is printed on one line, and nothing else appears on standard
    // output.
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    const Json printed = Parsed(r);
    ASSERT_TRUE(printed["error"].is_string()) << r.out;
    EXPECT_TRUE(Has(printed["error"], GetParam().named)) << printed["error"];
    // When the save was loaded, the error sits in the full report, which then says saved false;
    // otherwise the object holds only error and exit.
    if (GetParam().report) EXPECT_EQ(printed["saved"], false);
    else EXPECT_EQ(printed, Json({{"error", printed["error"]}, {"exit", GetParam().status}}));
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

// A failed load gives 1 and a bad argument gives 2; a missing file given to check or to diff gives
// 2, where show gives 1.
INSTANTIATE_TEST_SUITE_P(Runs, CliJsonErrorTest, ::testing::Values(
    JsonErrorCase{"AMissingSave", {"show", "FOLDER/sg09.sav", "--game", "GAME", "--json"}, 1, "No such file or directory", false},
    JsonErrorCase{"AFolder", {"show", "FOLDER", "--game", "GAME", "--json"}, 1, "It is not a regular file", false},
    JsonErrorCase{"NoSave", {"show", "--json"}, 2, "the save file is missing", false},
    JsonErrorCase{"NoCommand", {"--json"}, 2, "a command, show, edit, check or diff, comes first", false},
    JsonErrorCase{"AnUnknownOption", {"edit", "SAVE", "--game", "GAME", "--json", "--colour", "red"}, 2, "unknown option '--colour'", false},
    JsonErrorCase{"ARenownThatIsNoNumber", {"edit", "SAVE", "--game", "GAME", "--json", "--renown", "abc"}, 2, "'abc'", true},
    JsonErrorCase{"AHeroMadeARegularInTheMainParty", {"edit", "SAVE", "--game", "GAME", "--json", "--member", "1=1"}, 2,
                  "a member cannot change between a hero and a regular troop", false},
    JsonErrorCase{"AHeroMadeARegularInAGarrison", {"edit", "SAVE", "--game", "GAME", "--json", "--party", "p_castle_2", "--member", "2=trp_npc1:1"}, 2,
                  "a member cannot change between a hero and a regular troop", false},
    JsonErrorCase{"CheckOfAMissingFile", {"check", "FOLDER/sg09.sav", "--json"}, 2, "No such file or directory", false},
    JsonErrorCase{"DiffOfAMissingFile", {"diff", "SAVE", "FOLDER/sg09.sav", "--game", "GAME", "--json"}, 2, "No such file or directory", false}),
    testing::CaseName);

// An error shown after the load button was disabled still fails the load: with no
// modifiers, the first slot's modifier 10 has no row to show.
TEST_F(CliTest, AnErrorLateInTheLoadFailsIt) {
    // Emptying the module's modifiers file leaves no modifier rows, while the first slot asks for
    // modifier 10.
    fs::resize_file(game.Install() / "Data/item_modifiers.txt", 0);
    const Result r = Show();
    EXPECT_EQ(r.status, 1);
    // The message names the index that failed, 10; the load is reported as failed, with status 1.
    EXPECT_EQ(r.err, "List index out of bounds (10)\n");
    const Json shown = Parsed(r);
    EXPECT_EQ(shown["load"], "failed");
    EXPECT_EQ(shown["caption"], "Vantorel");
    EXPECT_EQ(shown["error"], "List index out of bounds (10)");
}

// A FIFO in place of a catalogue is refused at once; the load does not wait for a writer.
TEST_F(CliTest, ACatalogueThatIsNoRegularFileFailsTheLoad) {
    // The module's item file is replaced by a FIFO that has no writer.
    const fs::path items = game.Install() / "Modules/Native/item_kinds1.txt";
    fs::remove(items);
    ASSERT_EQ(::mkfifo(items.c_str(), 0644), 0);
    const Result r = Show();
    EXPECT_EQ(r.status, 1);
    // The message names the path and says it is not a regular file; the show returns instead of
    // blocking on the FIFO.
    EXPECT_EQ(r.err, "Cannot open file \"" + items.string() + "\". It is not a regular file.\n");
}

// The factions are read before their names: a names file that fails leaves them without
// names, and the report then gives no factions rather than reading names it has not.
TEST_F(CliTest, AFactionsFileThatFailsLeavesTheFactionsOutOfTheReport) {
    // The test relies on /proc/self/mem being a file that exists but whose read fails here; a host
    // without it skips the test.
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no unreadable file on this host";
    const fs::path factions = game.Install() / "Modules/Native/factions.txt";
    fs::remove(factions);
    // The symlink puts that file where the module's factions file belongs.
    fs::create_symlink("/proc/self/mem", factions);
    const Result r = Show();
    EXPECT_EQ(r.status, 1);
    // The message names the factions path, and factions is null rather than a list of unnamed
    // rows.
    EXPECT_TRUE(Has(r.err, factions.string())) << r.err;
    const Json shown = Parsed(r);
    EXPECT_EQ(shown["load"], "failed");
    EXPECT_TRUE(shown["factions"].is_null());
}

TEST_F(CliTest, DotAndDotDotAreResolvedBeforeTheModuleIsNamed) {
    // The working directory is changed so that "." given as --game names the install; it is
    // restored before any check, so a failure cannot affect later tests.
    const fs::path before = fs::current_path();
    fs::current_path(game.Install());
    // The path climbs out of the save folder with ".." and comes back in through "Native/.", so it
    // reaches the real file only once both are resolved.
    const std::string save = (game.SaveFile().parent_path() / "../Native/./sg00.sav").string();
    const Result r = Cli({"show", save, "--game", ".", "--json"});
    fs::current_path(before);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Parsed(r)["load"], "complete");
}

TEST_F(CliTest, HelpAndVersionPrintOnStandardOutput) {
    // Both spellings print the help on standard output, with status 0 and nothing on standard
    // error.
    for (const char* flag : {"--help", "-h"}) {
        const Result r = Cli({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with("usage: vantorel-cli show SAVE")) << r.out;
        EXPECT_EQ(r.err, "");
    }
    const Result version = Cli({"--version"});
    EXPECT_EQ(version.status, 0);
    // VANTOREL_VERSION is a string literal macro, joined to the text at compile time.
    EXPECT_EQ(version.out, "vantorel-cli " VANTOREL_VERSION "\n");
}

TEST_F(CliTest, ASlotWithoutAModifierKeepsItsOwn) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Only the item is given for slot 1; no modifier follows it.
    const Result r = EditWith({"--slot", "1=5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Slot 1 starts at inventoryPos itself. The expected 8 bytes put item 5 first and keep the
    // slot's last byte as modifier 10, the value show reported before the edit.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{demo::DemoSave().inventoryPos, std::string("\x05\0\0\0\0\0\0\x0A", 8)}}),
              "");
    EXPECT_EQ(Parsed(Show())["slots"][0]["item"], 5);
    EXPECT_EQ(Parsed(Show())["slots"][0]["modifier"], 10);
}

TEST_F(CliTest, ASaveWithoutItsStructureSaysWhereTheWalkStoppedAndRefusesPartyEdits) {
    // A 20,000-byte file built from landmarks alone: an anchor, the renown, the party name and
    // gap, one member and the end of the members, at the positions LaterSave's builder takes.
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).Member(1, 7, 3, 0).EndMembers(2);
    // Every one of the 96 slots gets the same 8 bytes.
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    game.WriteSave(save.Build());
    const Result shown = Show();
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The walk stops at offset 0, on the magic, so no version is known and placement falls back to
    // the landmarks.
    EXPECT_EQ(Parsed(shown)["structure"],
              Json({{"exact", false}, {"version", 0}, {"stopped_at", 0}, {"stopped_field", "magic (not WRDR)"}}));
    EXPECT_EQ(Parsed(shown)["placement"], "landmarks");
    // Without the structure the number of stacks is unknown, so party_stacks is null.
    EXPECT_TRUE(Parsed(shown)["party_stacks"].is_null()) << "without the structure the stacks are not known";
    EXPECT_TRUE(Has(Show(false).out, "structure: not recognised (version 0), the walk stopped at 0: magic (not WRDR)\n"
                                     "placement: landmarks\n"));
    // Refused as the checks refuse a party edit of a save whose structure is not known.
    const Result edited = EditWith({"--slot", "1=5", "--member", "1=9"});
    // The slot edit given in the same command is refused along with the member edit, and the file
    // stays exactly as built.
    EXPECT_EQ(edited.status, kExitUsage);
    EXPECT_TRUE(Has(edited.err, "its party cannot be edited safely")) << edited.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), save.Build()) << "nothing written";
}

TEST_F(CliTest, ARenownTheMarkerPutsElsewhereIsNotOffered) {
    // The demo save, with troop 0's slots changed before it is built.
    demo::GameSave save = demo::DemoPlayer();
    auto& slots = save.TroopAt(0).slots;
    const std::int64_t marker[] = {-1, -1, -1, 0, 0, 0, 0, -1};  // first bytes of slots 87, 89, ...
    // The eight marker values go into every second slot from 87, that is slots 87, 89 and so on up
    // to 101.
    for (int i = 0; i < 8; ++i) slots[static_cast<std::size_t>(87 + 2 * i)] = marker[i];
    game.WriteSave(save.Build().bytes);
    const Result shown = Show(false);
    EXPECT_TRUE(Has(shown.out, "landmark disagreed: renown:")) << shown.out;
    // The landmark and the structure disagree about the renown, so the report offers no renown and
    // names the offset the marker points to; an edit of the renown is then a usage error.
    EXPECT_TRUE(Has(shown.out, "renown: (not offered: the renown marker points to offset")) << shown.out;
    const Result edited = EditWith({"--renown", "5"});
    EXPECT_EQ(edited.status, 2);
    EXPECT_TRUE(Has(edited.err, "the renown is not offered: the renown marker points")) << edited.err;
}

TEST_F(CliTest, ShowsAndEditsTheCharacter) {
    const Result shown = Show();
    ASSERT_EQ(shown.status, 0) << shown.err;
    const Json character = Parsed(shown)["character"];
    EXPECT_EQ(character["gold"], 1830);
    EXPECT_EQ(character["experience"], 24150);
    EXPECT_EQ(character["health"], 47.5);
    EXPECT_EQ(character["level"], 9);
    EXPECT_EQ(character["proficiency_points"], 5);
    EXPECT_EQ(character["attributes"], Json({{"strength", 14}, {"agility", 9}, {"intelligence", 7}, {"charisma", 8}}));
    EXPECT_EQ(character["proficiencies"], Json({{"one_handed", 112.25}, {"two_handed", 68.5}, {"polearms", 71.75},
                                                {"archery", 59.125}, {"crossbows", 40}, {"throwing", 45.5}, {"firearms", 23}}));
    // Every field of the character once, in its group.
    std::size_t fields = 0;
    // Attributes and proficiencies count each of their members, skills count nothing, and every
    // other key counts one; the total must match kCharacterFields, so no field is missing and none
    // appears twice.
    for (const auto& [name, value] : character.items())
        fields += name == "attributes" || name == "proficiencies" ? value.size() : name == "skills" ? 0 : 1;
    EXPECT_EQ(fields, static_cast<std::size_t>(kCharacterFields));
    // The names file's blank after the name is trimmed.
    EXPECT_EQ(character["skills"][1], Json({{"id", 1}, {"name", "skl_leadership|统 御"}, {"level", 3}, {"max", 10}}));
    // skills is indexed by skill id; a reserved, inactive skill appears as well, with the name
    // from the names file.
    EXPECT_EQ(character["skills"][3], Json({{"id", 3}, {"name", "skl_reserved_1|Reserved Skill 1"}, {"level", 5}, {"max", 10}}))
        << "inactive skills are listed too";
    EXPECT_TRUE(Has(Show(false).out, "character:\n  gold                1830\n"));

    // Gold and health are set with --set; leadership is given by identifier and skill 36 by
    // number, raised to its maximum of 10.
    const Result edited = EditWith({"--set", "gold=100000", "--skill", "skl_leadership=7", "--skill", "36=10",
                                    "--set", "health=80.5"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    const Json again = Parsed(Show())["character"];
    EXPECT_EQ(again["gold"], 100000);
    EXPECT_EQ(again["health"], 80.5);
    EXPECT_EQ(again["skills"][1]["level"], 7);
    // Skill 36 now stands at 10, its maximum, under its Chinese name.
    EXPECT_EQ(again["skills"][36], Json({{"id", 36}, {"name", "skl_ironflesh|铁 骨"}, {"level", 10}, {"max", 10}}));
}

// A health that is not a number has no JSON form: null, and the table shows it as read.
// A text that is not valid in the code page comes out with the replacement character.
TEST_F(CliTest, TextsAndNumbersThatJsonCannotHoldStillGiveAValidDocument) {
    demo::GameSave save = demo::DemoPlayer();
    // A NaN health; nlohmann::json writes a NaN float as null, which keeps the document valid.
    save.TroopAt(0).health = std::numeric_limits<float>::quiet_NaN();
    game.WriteSave(save.Build().bytes);
    const Result shown = Show();
    ASSERT_EQ(shown.status, 0) << shown.err;
    const Json document = Parsed(shown);
    EXPECT_TRUE(document["character"]["health"].is_null());
    // The table prints the value as it was read, "nan".
    EXPECT_TRUE(Has(Show(false).out, "  health              nan\n"));

    // An identifier with bytes that are no GBK text: the row shows it as the file has it.
    const fs::path items = game.Install() / "Modules/Native/item_kinds1.txt";
    std::string ids = testing::ReadHostFile(items);
    // Replaces " itm_long_sword " (16 characters, blanks included) with the same identifier
    // followed by two 0xFF bytes, which no GBK text holds.
    ids.replace(ids.find(" itm_long_sword "), 16, " itm_long_sword\xFF\xFF ");
    std::ofstream(items, std::ios::binary) << ids;
    const Json garbled = Parsed(Show());
    // Each invalid byte becomes U+FFFD, whose UTF-8 form is EF BF BD, so the text stays valid
    // JSON.
    EXPECT_TRUE(garbled["slots"][0]["item_text"].get<std::string>().starts_with("itm_long_sword\xEF\xBF\xBD\xEF\xBF\xBD"))
        << garbled["slots"][0]["item_text"];
}

// Hero usage errors: troop 7 is no hero, a relation runs from -100 to 100, the player has no
// relation, and --hero alone is no action.
INSTANTIATE_TEST_SUITE_P(Heroes, CliUsageTest, ::testing::Values(
    UsageCase{"NotAHero", {"--hero", "7", "--set", "strength=5"}, "troop 7 is not a hero"},
    UsageCase{"NoSuchHero", {"--hero", "trp_dragon", "--set", "strength=5"}, "troop trp_dragon does not exist"},
    UsageCase{"RelationOutOfRange", {"--hero", "trp_npc1", "--set", "relation=101"}, "relation must be from -100 to 100, not 101"},
    UsageCase{"RelationOfThePlayer", {"--set", "relation=5"}, "the player has no relation"},
    UsageCase{"HeroWithoutAction", {"--hero", "trp_npc1"}, "at least one action besides --hero"}),
    testing::CaseName);

// Every hero in the JSON; the actions after --hero edit that hero and nothing else.
TEST_F(CliTest, ShowsAndEditsEveryHero) {
    // Four heroes; the player comes first with a null relation, since the player has none, and
    // trp_npc1 is troop 36.
    const Json shown = Parsed(Show());
    ASSERT_EQ(shown["heroes"].size(), 4u);
    EXPECT_EQ(shown["heroes"][0]["troop"], 0);
    EXPECT_TRUE(shown["heroes"][0]["relation"].is_null());
    EXPECT_EQ(shown["heroes"][1], Json({{"troop", 36}, {"identifier", "trp_npc1"}, {"name", "trp_npc1|波 尔 查"},
                                        {"in_party", true}, {"level", 3}, {"relation", 5}}));
    // Hero 3 is out of the party, with relation -12.
    EXPECT_EQ(shown["heroes"][3]["in_party"], false);
    EXPECT_EQ(shown["heroes"][3]["relation"], -12);

    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Three subjects in one command: trp_npc1 by identifier, troop 38 by number, and "0", the
    // player; each --set applies to the subject named before it.
    const Result edited = EditWith({"--hero", "trp_npc1", "--set", "strength=12", "--set", "relation=-100", "--hero",
                                    "38", "--set", "level=42", "--hero", "0", "--set", "gold=7"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    // The edit's own report already shows hero 3's new level.
    EXPECT_EQ(Parsed(edited)["heroes"][3]["level"], 42);
    // The written file is loaded in a window to find where each hero's fields lie.
    testing::DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    const SaveLayout& layout = window.form.State.Save.Layout;
    // Strength is the first 4 bytes at AttributesPos, the relation is hero slot 22 in 8 bytes, the
    // level takes 4 bytes, and the player's gold takes 4.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{layout.Hero(36)->AttributesPos, testing::LittleEndian(12, 4)},
                                     {layout.Hero(36)->SlotPos(22), testing::LittleEndian(-100, 8)},
                                     {layout.Hero(38)->LevelPos, testing::LittleEndian(42, 4)},
                                     {layout.Player().GoldPos, testing::LittleEndian(7, 4)}}),
              "");
    // Show with --hero puts that hero's fields under character.
    const Json borcha = Parsed(Cli({"show", game.SaveFile().string(), "--game", game.Install().string(), "--json", "--hero",
                                    "trp_npc1"}))["character"];
    EXPECT_EQ(borcha["attributes"]["strength"], 12);
    EXPECT_EQ(borcha["relation"], -100);
}

// The demo's items: 3 an arming sword (a weapon), 17 a mail shirt (body armour), 27 a courser.
INSTANTIATE_TEST_SUITE_P(Equipment, CliUsageTest, ::testing::Values(
    UsageCase{"SwordOnTheHead", {"--hero", "trp_npc1", "--equip", "5=itm_arming_sword"}, "does not fit equipped slot 5 (head)"},
    UsageCase{"HorseInAWeaponSlot", {"--equip", "1=itm_courser"}, "does not fit equipped slot 1 (weapon)"},
    UsageCase{"ArmourOnTheHorse", {"--hero", "38", "--equip", "9=17"}, "does not fit equipped slot 9 (horse)"},
    UsageCase{"TheTenthSlot", {"--equip", "10=0"}, "slot 10 is not from 1 to 9"},
    UsageCase{"CarriedSlot97", {"--hero", "trp_npc1", "--carry", "97=1"}, "slot 97 is not from 1 to 96"}),
    testing::CaseName);

// The equipment in the JSON; --equip and --carry of two heroes change exactly those slots.
TEST_F(CliTest, ShowsAndEditsTheEquipmentOfEveryHero) {
    // Ten equipped slots; index 8 is slot 9, the horse.
    const Json player = Parsed(Show());
    ASSERT_EQ(player["equipment"].size(), 10u);
    EXPECT_EQ(player["equipment"][8]["kind"], "horse");
    // The player has no carried array: the player's carried items are the 96 slots the report
    // already lists.
    EXPECT_FALSE(player.contains("carried")) << "the player's carried slots are the slots";
    const Json borcha = Parsed(Cli({"show", game.SaveFile().string(), "--game", game.Install().string(), "--json", "--hero",
                                    "trp_npc1"}));
    // A companion's report carries its 96 carried slots.
    EXPECT_EQ(borcha["carried"].size(), 96u);

    const std::string original = testing::ReadHostFile(game.SaveFile());
    // trp_npc1 gets a horse in slot 9 and item 17 carried in slot 3; then "--hero 0", the player,
    // gets body armour in slot 6 and item 27 in carried slot 12.
    const Result edited = EditWith({"--hero", "trp_npc1", "--equip", "9=itm_courser", "--carry", "3=17:0", "--hero", "0",
                                    "--equip", "6=itm_mail_shirt:imod_plain", "--carry", "12=27"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    // The edit's report shows equipment slot 6, index 5, holding item 17.
    EXPECT_EQ(Parsed(edited)["equipment"][5]["item"], 17);
    testing::DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    const SaveLayout& layout = window.form.State.Save.Layout;
    // A hero's record holds 96 carried slots and then the equipped ones, 8 bytes each: carried
    // slot 3 is index 2, and equipped slot 9 is index 96 + 8.
    const auto slot = [&](std::int32_t troop, int index) { return layout.Hero(troop)->InventoryPos + 8 * index; };
    // The item's 4 bytes followed by 4 zero bytes, as the first three expected changes below
    // require.
    const auto fresh = [](int item) { return testing::LittleEndian(item, 4) + std::string(4, '\0'); };
    // For the player's carried slot 12, only the item and the three bytes after it are pinned; the
    // last byte is read from the written file, so this check accepts whatever it holds.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{slot(36, 96 + 8), fresh(27)}, {slot(36, 2), fresh(17)}, {slot(0, 96 + 5), fresh(17)},
                                     {slot(0, 11), testing::LittleEndian(27, 4) + std::string("\0\0\0", 3) +
                                                       testing::ReadHostFile(game.SaveFile()).substr(
                                                           static_cast<std::size_t>(slot(0, 11) + 7), 1)}}),
              "");
}

// Character usage errors: an unknown field, a level outside 1 to 63, text for a float, a skill
// past its maximum of 10, an unknown skill and a reserved one.
INSTANTIATE_TEST_SUITE_P(Character, CliUsageTest, ::testing::Values(
    UsageCase{"UnknownField", {"--set", "wealth=5"}, "no character field 'wealth'"},
    UsageCase{"FieldOutOfRange", {"--set", "level=64"}, "level must be from 1 to 63, not 64"},
    UsageCase{"FieldNotANumber", {"--set", "health=lots"}, "'lots' is not a valid floating point value"},
    UsageCase{"SkillPastItsMaximum", {"--skill", "skl_leadership=11"}, "must be from 0 to 10"},
    UsageCase{"NoSuchSkill", {"--skill", "skl_flying=1"}, "skill skl_flying does not exist"},
    UsageCase{"ReservedSkill", {"--skill", "3=1"}, "reserved by the game"}),
    testing::CaseName);

// ---- the face code: 64 hexadecimal digits, in either case, with or without 0x

constexpr const char* kFaceForm = "64 hexadecimal digits (0-9, a-f, in either case), with or without 0x before them";
// 64 digits, the length every good face code has.
constexpr const char* kDigits = "000000018000000136db6db6db6db6db00000000001db6db0000000000000000";  // a new player's face

// Each malformed code is refused with the same description of the form: empty, the prefix alone,
// 63 and 65 digits, 66 digits without a prefix, a non-hex digit, two prefixes, x alone, blanks,
// decimal and negative numbers. A short code under --hero names the action itself, and a valid
// --set before it does not let it through.
INSTANTIATE_TEST_SUITE_P(Face, CliUsageTest, ::testing::Values(
    UsageCase{"FaceEmpty", {"--set", "face="}, kFaceForm},
    UsageCase{"FacePrefixAlone", {"--set", "face=0x"}, kFaceForm},
    UsageCase{"Face63Digits", {"--set", std::string("face=0x") + std::string(kDigits).substr(1)}, kFaceForm},
    UsageCase{"Face65Digits", {"--set", std::string("face=0x0") + kDigits}, kFaceForm},
    UsageCase{"Face66DigitsWithoutPrefix", {"--set", std::string("face=00") + kDigits}, kFaceForm},
    UsageCase{"FaceNotHex", {"--set", "face=0x" + std::string(kDigits).replace(5, 1, "g")}, kFaceForm},
    UsageCase{"FaceTwoPrefixes", {"--set", std::string("face=0x0x") + std::string(kDigits).substr(2)}, kFaceForm},
    UsageCase{"FaceXWithoutZero", {"--set", std::string("face=x") + kDigits}, kFaceForm},
    UsageCase{"FaceTrailingBlank", {"--set", std::string("face=0x") + kDigits + " "}, kFaceForm},
    UsageCase{"FaceBlankInside", {"--set", "face=0x" + std::string(kDigits).replace(16, 1, " ")}, kFaceForm},
    UsageCase{"FaceDecimal", {"--set", "face=12345"}, kFaceForm},
    UsageCase{"FaceNegative", {"--set", "face=-1"}, kFaceForm},
    UsageCase{"FaceOfACompanion", {"--hero", "trp_npc1", "--set", "face=0x1"}, "'--set face=0x1': face must be a face code"},
    UsageCase{"FaceAfterAGoodEdit", {"--set", "gold=5", "--set", "face=0x1"}, kFaceForm}),
    testing::CaseName);

// A good code and the four 64-bit words it must write. The 64 digits split into four groups of 16,
// in order, so "0123456789abcdef" at the head of the mixed-case code becomes its first word.
struct FaceCase {
    const char* name;
    std::string code;  // as given
    FaceWords words;   // as written
    friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
};

class CliFaceTest : public CliTest, public ::testing::WithParamInterface<FaceCase> {};

// The player's face is written in its record and in the copy at the file's end, a
// companion's in its record; both show as "0x" and lowercase digits, in the JSON and in
// the table.
TEST_P(CliFaceTest, AGoodCodeWritesExactlyTheFacesBytes) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // First the player, troop 0, then the demo's companion, each starting from the original.
    for (const std::int32_t troop : {0, demo::kDemoCompanion}) {
        SCOPED_TRACE(troop);
        game.WriteSave(original);
        const std::vector<std::string> hero = {"--hero", std::to_string(troop)};
        // The player needs no --hero; the companion is named by its number.
        std::vector<std::string> actions = troop == 0 ? std::vector<std::string>{} : hero;
        actions.insert(actions.end(), {"--set", "face=" + GetParam().code});
        const Result edited = EditWith(actions);
        ASSERT_EQ(edited.status, 0) << edited.err;
        // FaceEdit gives the bytes the four words occupy: two places for the player and one for a
        // companion, as the comment above says.
        EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                        testing::FaceEdit(original, troop, GetParam().words)),
                  "");
        std::vector<std::string> show = {"show", game.SaveFile().string(), "--game", game.Install().string()};
        if (troop != 0) show.insert(show.end(), hero.begin(), hero.end());
        const Result table = Cli(show);
        show.push_back("--json");
        // FaceCodeText is the form that is shown, so both the JSON value and the table line must
        // match it.
        EXPECT_EQ(Parsed(Cli(show))["character"]["face"], FaceCodeText(GetParam().words));
        EXPECT_TRUE(Has(table.out, "\n  face                " + FaceCodeText(GetParam().words) + "\n")) << table.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, CliFaceTest, ::testing::Values(
    FaceCase{"Lowercase", std::string("0x") + kDigits, {0x180000001, 0x36db6db6db6db6db, 0x1db6db, 0}},
    FaceCase{"UppercaseWithoutPrefix", "000000018000000136DB6DB6DB6DB6DB00000000001DB6DB0000000000000000",
             {0x180000001, 0x36db6db6db6db6db, 0x1db6db, 0}},
    FaceCase{"MixedCaseWithUppercasePrefix", "0X0123456789abcdefFEDCBA98765432100000000000000000000000000000001F",
             {0x0123456789abcdef, 0xfedcba9876543210, 0, 0x1f}},
    FaceCase{"AllOnes", "0x" + std::string(64, 'f'), {~0ull, ~0ull, ~0ull, ~0ull}},
    FaceCase{"AllZeros", std::string(64, '0'), {0, 0, 0, 0}}),
    testing::CaseName);

TEST_F(CliTest, ASaveWithoutItsStructureHasNoCharacter) {
    // The landmark save again, this time without a member; without the structure there is no
    // character, and a --set is refused with status 2 and nothing written.
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).EndMembers(1);
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    game.WriteSave(save.Build());
    EXPECT_TRUE(Parsed(Show())["character"].is_null());
    const Result edited = EditWith({"--set", "gold=5"});
    EXPECT_EQ(edited.status, 2);
    EXPECT_TRUE(Has(edited.err, "the structure of this save was not recognised")) << edited.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), save.Build());
}

TEST_F(CliTest, ShowsTheFactionsAndEndsAWar) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Faction 3 is the player's, and each of the 11 factions lists its relation to all 11, itself
    // included.
    const Json shown = Parsed(Show());
    EXPECT_EQ(shown["player_faction"], 3);
    ASSERT_EQ(shown["factions"].size(), 11u);
    // Faction 5 lists -50 toward faction 3, the player's faction, which the table marks as war.
    EXPECT_EQ(shown["factions"][5], Json({{"faction", 5}, {"identifier", "fac_kingdom_1"}, {"name", "斯 瓦 迪 亚 王 国"},
                                          {"relations", {0, 0, -5, -50, -50, 90, 0, -40, 0, 20, 0}}}));
    for (std::size_t f = 0; f < 11; ++f) {
        EXPECT_EQ(shown["factions"][f]["faction"], f);
        EXPECT_EQ(shown["factions"][f]["relations"].size(), 11u);
    }
    const std::string table = Show(false).out;
    // The table lists each faction's relation with the player's faction and marks war below 0;
    // faction 0, at 0, is not at war.
    EXPECT_TRUE(Has(table, "factions: the player's faction 3 fac_player_faction|玩 家 阵 营, at war below 0:\n"
                           "    0     0       fac_no_faction|No Faction\n")) << table;
    EXPECT_TRUE(Has(table, "    5   -50  war  fac_kingdom_1|斯 瓦 迪 亚 王 国\n")) << table;
    // No row is shown for faction 3 itself.
    EXPECT_FALSE(Has(table, "    3    90")) << "the player's faction is not listed with itself";

    // Setting the relation of 3 with 5 to 0 ends the war; FactionRelationEdit gives the expected
    // bytes, and the next show has 0 in both directions.
    const Result edited = EditWith({"--faction-relation", "fac_player_faction:fac_kingdom_1=0"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(Parsed(edited)["saved"], true);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), testing::FactionRelationEdit(original, 3, 5, 0)), "");
    const Json again = Parsed(Show());
    EXPECT_EQ(again["factions"][3]["relations"][5], 0);
    EXPECT_EQ(again["factions"][5]["relations"][3], 0);
    EXPECT_TRUE(Has(Show(false).out, "    5     0       fac_kingdom_1|斯 瓦 迪 亚 王 国\n"));
}

// Without the module's factions file the save names its factions: rows still name them.
TEST_F(CliTest, WithoutTheModulesFactionsTheSaveNamesThem) {
    // Without factions.txt the rows have no identifiers and take their names from the save, so an
    // identifier in --faction-relation is refused while numbers still work.
    game.Remove("Modules/Native/factions.txt");
    const Json shown = Parsed(Show());
    EXPECT_EQ(shown["load"], "complete");
    EXPECT_TRUE(shown["factions"][5]["identifier"].is_null());
    EXPECT_EQ(shown["factions"][5]["name"], "Kingdom of Swadia");
    EXPECT_TRUE(Has(Show(false).out, "    5   -50  war  Kingdom of Swadia\n"));
    EXPECT_EQ(EditWith({"--faction-relation", "fac_kingdom_1:3=0"}).status, 2);
    ASSERT_EQ(EditWith({"--faction-relation", "5:3=0"}).status, 0);
    EXPECT_EQ(Parsed(Show())["factions"][3]["relations"][5], 0);
}

TEST_F(CliTest, ASaveWithoutItsStructureHasNoFactions) {
    // The landmark save: factions and player_faction are null, the table says why, and the edit is
    // refused with nothing written.
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).EndMembers(1);
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    game.WriteSave(save.Build());
    const Json shown = Parsed(Show());
    EXPECT_TRUE(shown["factions"].is_null());
    EXPECT_TRUE(shown["player_faction"].is_null());
    EXPECT_TRUE(Has(Show(false).out, "factions: (not offered: the save's structure was not recognised)\n"));
    const Result edited = EditWith({"--faction-relation", "0:1=0"});
    EXPECT_EQ(edited.status, 2);
    EXPECT_TRUE(Has(edited.err, "so its factions cannot be edited")) << edited.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), save.Build());
}

// Faction usage errors: a faction with itself, a value above 100, an unknown identifier, row 11
// past rows 0 to 10, no pair given, and a refusal that follows a valid action.
INSTANTIATE_TEST_SUITE_P(Factions, CliUsageTest, ::testing::Values(
    UsageCase{"WithItself", {"--faction-relation", "fac_kingdom_1:5=0"}, "no relation with itself to set: faction 5"},
    UsageCase{"Above100", {"--faction-relation", "3:5=101"}, "must be from -100 to 100, not 101"},
    UsageCase{"UnknownIdentifier", {"--faction-relation", "fac_kingdom_9:5=0"}, "faction fac_kingdom_9 does not exist"},
    UsageCase{"NoSuchRow", {"--faction-relation", "3:11=0"}, "faction 11 does not exist"},
    UsageCase{"NoPair", {"--faction-relation", "3=5"}, "A:B=VALUE"},
    UsageCase{"AfterAnEdit", {"--renown", "5", "--faction-relation", "3:3=0"}, "no relation with itself"}),
    testing::CaseName);

// The built program runs show on the demo save and must exit 0 with the summary line "load:
// complete (Vantorel)".
TEST(CliProgram, RunsAsAProgramWithItsExitStatus) {
    const std::string command = std::string("\"") + VANTOREL_CLI + "\" show \"" + (testing::DemoDir() / "Savegames/Native/sg00.sav").string() +
                                "\" --game \"" + (testing::DemoDir() / "Mount&Blade Warband").string() + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_TRUE(Has(output, "load: complete (Vantorel)")) << output;
    std::ostringstream out, err;
    // An unknown command exits with the usage status, 2.
    EXPECT_EQ(RunCommandLine({"look"}, "", out, err), 2);
}

// Every text of the JSON without blanks or full-width blanks at its ends (the module's
// troops.txt leaves one after "trp_npc5"), the flags as booleans, and no caption where the
// window hides it: after the load of the first-day save, whose party has no members.
TEST(CliRealSave, TextsAreTrimmedFlagsAreBooleansAndAHiddenCaptionIsNull) {
    VANTOREL_REQUIRE_REALDATA();
    // Real data: sg01 shown with a town's party, and sg00 shown alone.
    const std::string game = (testing::RealDataDir() / "native/Mount&Blade Warband").string();
    const fs::path saves = testing::RealDataDir() / "native/Savegames/Native";
    const Json first = Parsed(Cli({"show", (saves / "sg01.sav").string(), "--game", game, "--json", "--party", "p_town_1"}));
    EXPECT_EQ(first["load"], "complete");
    // After this load the window hides its caption, so the JSON gives null instead of text.
    EXPECT_TRUE(first["caption"].is_null());
    // trp_npc5 is looked up by identifier to check his name, which comes without a trailing blank.
    const auto npc5 = std::ranges::find_if(first["heroes"], [](const Json& h) { return h["identifier"] == "trp_npc5"; });
    ASSERT_NE(npc5, first["heroes"].end());
    EXPECT_EQ((*npc5)["name"], "trp_npc5|Baheshtur") << "the Chinese file does not name him: the module's own name";
    // Every prisoner flag is a JSON boolean, not 0 or 1.
    for (const Json& stack : first["party"]["stacks"]) EXPECT_TRUE(stack["prisoner"].is_boolean()) << stack;
    const Json other = Parsed(Cli({"show", (saves / "sg00.sav").string(), "--game", game, "--json"}));
    EXPECT_EQ(other["caption"], "Vantorel");
    for (const Json& member : other["members"]) EXPECT_TRUE(member["prisoner"].is_boolean()) << member;
    std::size_t texts = 0;
    // A generic lambda cannot name itself, so it takes itself as self to recurse into arrays and
    // objects; each string it finds is counted and checked.
    const auto check = [&texts](const auto& self, const Json& value) -> void {
        if (value.is_structured())
            for (const Json& inner : value) self(self, inner);
        if (!value.is_string()) return;
        const std::string text = value;
        ++texts;
        // "\xE3\x80\x80" is the UTF-8 form of the full-width blank.
        EXPECT_FALSE(text.starts_with(' ') || text.ends_with(' ') || text.starts_with("\xE3\x80\x80") || text.ends_with("\xE3\x80\x80"))
            << "\"" << text << "\"";
    };
    check(check, first);
    check(check, other);
    // More than 5,000 texts shows the walk reached the bulk of both reports and did not pass over
    // a nearly empty document.
    EXPECT_GT(texts, 5000u);
}

TEST(CliRealSave, ShowsAndEditsTheRealNativeSave) {
    VANTOREL_REQUIRE_REALDATA();
    testing::TempDir dir;
    // A copy in a temporary folder, so the real file itself is never edited.
    const fs::path save = dir.Write("Native/sg00.sav", testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native/sg00.sav"));
    const std::string game = (testing::RealDataDir() / "native/Mount&Blade Warband").string();
    const Result shown = Cli({"show", save.string(), "--game", game, "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const Json before = Parsed(shown);
    // Renown 310 and two members of one man each, troops 198 and 336, before the edit.
    EXPECT_EQ(before["renown"], 310);
    ASSERT_EQ(before["members"].size(), 2u);
    EXPECT_EQ(before["party_stacks"], 2);
    for (const auto& [index, troop] : {std::pair{0, 198}, std::pair{1, 336}}) {
        EXPECT_EQ(before["members"][index]["troop"], troop);
        EXPECT_EQ(before["members"][index]["count"], 1);
        EXPECT_EQ(before["members"][index]["prisoner"], false);
    }
    EXPECT_EQ(before["character"]["attributes"].size(), 4u);
    EXPECT_EQ(before["character"]["proficiencies"].size(), 7u);

    const std::string original = testing::ReadHostFile(save);
    // Member 2, the pretender, becomes Borcha (troop 194), a companion in no party: a hero
    // stands alone in his stack, so its count stays 1.
    const Result edited = Cli({"edit", save.string(), "--game", game, "--slot", "1=120:3", "--member", "2=194:1",
                               "--prisoner", "2", "--renown", "5000"});
    // The edit must succeed on the copy.
    ASSERT_EQ(edited.status, 0) << edited.err;
    // Slot 1 keeps its cattle meat and its state, modifier 3; member 2 (stack 2, a hero)
    // becomes Borcha and is made a prisoner in place; the renown slot 5000.
    const std::int32_t anchor = 2017097, member2 = 218766, renown = anchor + 16 * 92 - 4640;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(save),
                                    {{anchor - 856 + 7, std::string(1, '\x03')},
                                     {member2, testing::LittleEndian(194, 4)},
                                     {member2 + 12, testing::LittleEndian(1, 4)},
                                     {renown, testing::LittleEndian(5000, 8)}}),
              "");
    const Json again = Parsed(Cli({"show", save.string(), "--game", game, "--json"}));
    EXPECT_EQ(again["renown"], 5000);
    EXPECT_EQ(again["members"][1]["troop"], 194);
    EXPECT_EQ(again["members"][1]["count"], 1);
    EXPECT_EQ(again["members"][1]["prisoner"], true);
    EXPECT_EQ(again["slots"][0]["item"], 120);
    EXPECT_EQ(again["slots"][0]["modifier"], 3);
}

// The real Native save in a game without any language folder: every list named by the
// module's own files, the companions by their names ("Borcha"), the load complete.
TEST(CliRealSave, AGameWithoutLanguagesShowsTheModulesNames) {
    VANTOREL_REQUIRE_REALDATA();
    // A copy of the real Native game; removing languages leaves only the module's own names.
    const testing::DemoGame game(testing::GameCopy::RealNative);
    game.Remove("Modules/Native/languages");
    const Result shown = Cli({"show", game.SaveFile().string(), "--game", game.Install().string(), "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const Json document = Parsed(shown);
    EXPECT_EQ(document["load"], "complete");
    EXPECT_EQ(document["caption"], "Vantorel：没有所选语言的名称文件，名称取自模块文件");
    // The warning names troops.csv as missing.
    EXPECT_TRUE(Has(shown.err, "no troops.csv in the language folders cns or cnt")) << shown.err;
    const auto hero = std::ranges::find(document["heroes"], Json("trp_npc1"), [](const Json& h) { return h["identifier"]; });
    ASSERT_NE(hero, document["heroes"].end());
    EXPECT_EQ((*hero)["name"], "trp_npc1|Borcha");
    // Counts the heroes shown as their identifier followed by a blank and nothing more; there must
    // be none.
    const auto bare = std::ranges::count_if(document["heroes"], [](const Json& h) {
        return h["name"].get<std::string>() == h["identifier"].get<std::string>() + " ";
    });
    EXPECT_EQ(bare, 0) << "no hero shown by his identifier alone";
    // Faction 15 is named from the module's files.
    EXPECT_EQ(document["factions"][15]["name"], "Kingdom of Swadia");
}

// The 1168 save with the 1174 module, whose factions file holds one faction more: the
// kingdoms are known by the save's names, and named by the module's Chinese file.
TEST(CliRealSave, AnotherVersionsFactionsGetTheirChineseNames) {
    VANTOREL_REQUIRE_REALDATA();
    const testing::DemoGame game(testing::GameCopy::RealNative);
    // 33 factions: faction 15 is fac_kingdom_1 with its Chinese name, and faction 14 has no
    // identifier.
    const Json document = Parsed(Cli({"show", game.SaveFile().string(), "--game", game.Install().string(), "--json"}));
    ASSERT_EQ(document["factions"].size(), 33u);
    EXPECT_EQ(document["factions"][15]["identifier"], "fac_kingdom_1");
    EXPECT_EQ(document["factions"][15]["name"], "斯 瓦 迪 亚 王 国");
    EXPECT_EQ(document["factions"][20]["name"], "萨 兰 德 苏 丹 国");
    EXPECT_EQ(document["factions"][14]["identifier"], nullptr) << "renamed in the game";
}

// A companion's relation, horse, first carried slot and face and the player's body armour
// and face, on each real save: the file is the original with exactly those bytes (the
// player's face in both its places), and it walks.
class CliRealHeroEdit : public ::testing::TestWithParam<const char*> {
protected:
    // Each real-data case checks in SetUp that the data is present.
    void SetUp() override { VANTOREL_REQUIRE_REALDATA(); }
};

TEST_P(CliRealHeroEdit, ChangesExactlyTheHerosBytes) {
    constexpr std::int32_t kCompanion = 336;  // a hero of the player's party in both saves
    testing::TempDir dir;
    const std::string name = GetParam();
    const fs::path save = dir.Write("Native/" + name, testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name));
    const std::string game = (testing::RealDataDir() / "native/Mount&Blade Warband").string();
    const std::string original = testing::ReadHostFile(save);
    // --equip comes first and so applies to the player. --hero 336 then takes the relation, the
    // horse, the first carried slot and a face of 64 'A's (uppercase, no prefix); --hero 0 gives
    // the player a face of 64 '5's with 0x.
    const Result edited = Cli({"edit", save.string(), "--game", game, "--equip", "6=itm_mail_shirt:imod_plain", "--hero",
                               std::to_string(kCompanion), "--set", "relation=60", "--equip", "9=itm_courser:imod_plain",
                               "--carry", "1=itm_bread:imod_plain", "--set", "face=" + std::string(64, 'A'), "--hero", "0",
                               "--set", "face=0x" + std::string(64, '5'), "--json"});
    ASSERT_EQ(edited.status, 0) << edited.err;

    // The items' rows, as the saved file's companion and player show them by name.
    const Json companion = Parsed(Cli({"show", save.string(), "--game", game, "--hero", std::to_string(kCompanion), "--json"}));
    const Json player = Parsed(Cli({"show", save.string(), "--game", game, "--json"}));
    // ASSERT ends the test if the items were not found, since their numbers feed the expected
    // bytes below.
    ASSERT_TRUE(companion["equipment"][8]["item_text"].get<std::string>().starts_with("itm_courser"));
    ASSERT_TRUE(companion["carried"][0]["item_text"].get<std::string>().starts_with("itm_bread"));
    ASSERT_TRUE(player["equipment"][5]["item_text"].get<std::string>().starts_with("itm_mail_shirt"));
    EXPECT_EQ(companion["character"]["relation"], 60);
    // The item numbers come from the edited file's report, so the expected bytes need no item
    // table.
    const int courser = companion["equipment"][8]["item"], bread = companion["carried"][0]["item"];
    const int mailShirt = player["equipment"][5]["item"];

    // The walk of the original gives the positions, and Exact must hold for them to mean anything.
    const SaveLayout layout = WalkSave(original, [] {});
    ASSERT_TRUE(layout.Exact);
    const HeroTroop& hero = *layout.Hero(kCompanion);
    // The expected changes: the horse and the mail shirt through EquippedItemEdit, the relation
    // slot's 8 bytes, the bread with 4 zero bytes in carried slot 1, and both faces.
    std::vector<testing::BytesAt> changes = testing::EquippedItemEdit(original, kCompanion, 9, courser);
    for (const testing::BytesAt& change : testing::EquippedItemEdit(original, 0, 6, mailShirt)) changes.push_back(change);
    changes.push_back({hero.SlotPos(kRelationSlot), testing::LittleEndian(60, 8)});
    changes.push_back({hero.InventoryPos, testing::LittleEndian(bread, 4) + std::string(4, '\0')});
    // 64 'A's give four words of 0xA digits throughout, and 64 '5's four words of 0x5 digits, the
    // same word in each position.
    for (const auto& [troop, word] : {std::pair{kCompanion, 0xAAAAAAAAAAAAAAAAull}, std::pair{0, 0x5555555555555555ull}})
        for (const testing::BytesAt& change : testing::FaceEdit(original, troop, {word, word, word, word})) changes.push_back(change);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(save), changes), "");
}

// Case names are the first four characters of the file name, sg00 and sg01.
INSTANTIATE_TEST_SUITE_P(RealSaves, CliRealHeroEdit, ::testing::Values("sg00.sav", "sg01.sav"),
                         [](const ::testing::TestParamInfo<const char*>& c) { return std::string(c.param).substr(0, 4); });

// ---- the global variables

Json Global(int index, const std::string& name, std::int64_t value) { return {{"index", index}, {"name", name}, {"value", value}}; }

// Globals are shown only where the module names them, and an edit by name or by index must change
// exactly that value's 8 bytes.
TEST_F(CliTest, ShowsAndEditsTheGlobalVariablesByNameOrIndex) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Json shown = Parsed(Show());
    // Only the variables the module names are listed, kDemoNamedVariables of them.
    ASSERT_EQ(shown["globals"].size(), static_cast<std::size_t>(demo::kDemoNamedVariables)) << "the named values only";
    EXPECT_EQ(shown["globals"][0], Global(0, "cheat_mode", 0));
    EXPECT_EQ(shown["globals"][demo::kDemoHonor], Global(demo::kDemoHonor, "player_honor", 37));
    // 5,400,000,000 does not fit in 32 bits, so the value is held as 64 bits.
    EXPECT_EQ(shown["globals"][9], Global(9, "g_last_rest_time", 5'400'000'000));
    const std::string table = Show(false).out;
    // The table names honour and right to rule together with their variables.
    EXPECT_TRUE(Has(table, "honour: 37 (player_honor, global variable 3)\nright to rule: 15 (player_right_to_rule, global variable 2)\n"))
        << table;

    // One value by name and one by index; the second is the lowest 64-bit integer, which is
    // accepted as it is.
    const Result edited = EditWith({"--global", "player_honor=-5", "--global", "10=-9223372036854775808"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(Parsed(edited)["saved"], true);
    EXPECT_EQ(Parsed(edited)["globals"][demo::kDemoHonor]["value"], -5);
    // Global i takes 8 bytes at globalsPos + 8 × i; for example, global 10 starts at globalsPos +
    // 80.
    const std::int32_t globals = demo::DemoSave().globalsPos;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{globals + 8 * demo::kDemoHonor, testing::LittleEndian(-5, 8)},
                                     {globals + 8 * 10, testing::LittleEndian(std::numeric_limits<std::int64_t>::min(), 8)}}),
              "");
    EXPECT_EQ(Parsed(Show())["globals"][demo::kDemoHonor]["value"], -5);
}

TEST_F(CliTest, WithoutTheModulesVariablesThereAreNoGlobals) {
    // Without variables.txt there are no names, so globals is left out altogether, the table has
    // no honour line, and even an edit by index is refused.
    game.Remove("Modules/Native/variables.txt");
    const Json shown = Parsed(Show());
    EXPECT_EQ(shown["load"], "complete");
    EXPECT_FALSE(shown.contains("globals"));
    EXPECT_FALSE(Has(Show(false).out, "honour"));
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result edited = EditWith({"--global", "3=1"});
    EXPECT_EQ(edited.status, 2);
    EXPECT_TRUE(Has(edited.err, "the module has no variables.txt")) << edited.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

TEST_F(CliTest, ASaveWithoutItsStructureHasNoGlobalValues) {
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).EndMembers(1);
    game.WriteSave(save.Build());
    // Unlike the missing variables.txt case, the key is present here and null: the values cannot
    // be placed without the structure.
    const Json shown = Parsed(Show());
    ASSERT_TRUE(shown.contains("globals"));
    EXPECT_TRUE(shown["globals"].is_null());
    const Result edited = EditWith({"--global", "player_honor=1"});
    EXPECT_EQ(edited.status, 2);
    EXPECT_TRUE(Has(edited.err, "so its global variables cannot be edited")) << edited.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), save.Build());
}

// The demo save holds 12 values, 0 to 11, so 12 is past the end; 9223372036854775808 is one above
// the largest 64-bit value; 1.5 is no whole number.
INSTANTIATE_TEST_SUITE_P(Globals, CliUsageTest, ::testing::Values(
    UsageCase{"UnknownName", {"--global", "player_fame=1"}, "the module names no global variable 'player_fame'"},
    UsageCase{"PastTheCount", {"--global", "12=1"}, "There is no global variable 12 in this save: it holds 12"},
    UsageCase{"Negative", {"--global", "-1=1"}, "There is no global variable -1 in this save"},
    UsageCase{"NotAnInteger", {"--global", "player_honor=high"}, "player_honor must be a whole number"},
    UsageCase{"Beyond64Bits", {"--global", "3=9223372036854775808"}, "not 9223372036854775808"},
    UsageCase{"Decimal", {"--global", "player_honor=1.5"}, "not 1.5"},
    UsageCase{"NoValue", {"--global", "player_honor"}, "NAME=VALUE"},
    UsageCase{"AfterAnEdit", {"--global", "player_honor=5", "--global", "cheat=1"}, "'cheat'"}),
    testing::CaseName);

// The player's honour by its name on each real save: the file is the original with
// exactly its 8 bytes, and it walks.
class CliRealGlobalEdit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { VANTOREL_REQUIRE_REALDATA(); }
};

TEST_P(CliRealGlobalEdit, ChangesExactlyTheValuesEightBytes) {
    testing::TempDir dir;
    const std::string name = GetParam();
    const fs::path save = dir.Write("Native/" + name, testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name));
    const std::string game = (testing::RealDataDir() / "native/Mount&Blade Warband").string();
    const std::string original = testing::ReadHostFile(save);
    const Json shown = Parsed(Cli({"show", save.string(), "--game", game, "--json"}));
    // 1259 named values among the 2048 that the save stores.
    ASSERT_EQ(shown["globals"].size(), 1259u) << "Native's variables.txt names 1259 of the save's 2048 values";
    EXPECT_EQ(shown["globals"][308]["name"], "player_honor");
    EXPECT_EQ(shown["globals"][159]["name"], "player_right_to_rule");
    const Result edited = Cli({"edit", save.string(), "--game", game, "--global", "player_honor=-35", "--json"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(Parsed(edited)["globals"][308]["value"], -35);
    const SaveLayout layout = WalkSave(original, [] {});
    ASSERT_TRUE(layout.Exact);
    EXPECT_EQ(layout.GlobalVariables.Count, 2048);
    // Only the 8 bytes of value 308 may differ.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(save), {{layout.GlobalVariables.SlotPos(0) + 8 * 308, testing::LittleEndian(-35, 8)}}),
              "");
}

INSTANTIATE_TEST_SUITE_P(RealSaves, CliRealGlobalEdit, ::testing::Values("sg00.sav", "sg01.sav"),
                         [](const ::testing::TestParamInfo<const char*>& c) { return std::string(c.param).substr(0, 4); });

// ---- the fiefs

// The fields of a party record, where the walk of the original puts them.
struct PartyBytes {
    // The walk of the original, whose positions tell where each expected value lies.
    SaveLayout layout;
    // A party slot takes 8 bytes; the faction and the banner take 4 bytes each.
    testing::BytesAt Slot(std::int32_t party, std::int32_t slot, std::int64_t value) const {
        return {layout.Party(party)->Slots.SlotPos(slot), testing::LittleEndian(value, 8)};
    }
    testing::BytesAt Faction(std::int32_t party, std::int32_t faction) const {
        return {layout.Party(party)->FactionPos, testing::LittleEndian(faction, 4)};
    }
    testing::BytesAt Banner(std::int32_t party, std::int32_t banner) const {
        return {layout.Party(party)->BannerPos, testing::LittleEndian(banner, 4)};
    }
};

TEST_F(CliTest, ShowsTheFiefsAndOneParty) {
    const Json shown = Parsed(Show());
    // Eight fiefs of the player; the last is a village bound to party 9, and the first is bound to
    // none.
    ASSERT_EQ(shown["fiefs"].size(), 8u);
    EXPECT_EQ(shown["fiefs"][7], Json({{"party", 14}, {"identifier", "p_village_4"}, {"name", "诺 玛"}, {"kind", "village"},
                                       {"owner", 0}, {"faction", 4}, {"prosperity", 80}, {"wealth", 0}, {"relation", 40},
                                       {"bound_to", 9}}));
    EXPECT_TRUE(shown["fiefs"][0]["bound_to"].is_null());
    // Without --party the report has no party key.
    EXPECT_FALSE(shown.contains("party"));
    // Runs show with --party and returns just its party object.
    const auto party = [&](const std::string& key) {
        return Parsed(Cli({"show", game.SaveFile().string(), "--game", game.Install().string(), "--json", "--party", key}))["party"];
    };
    EXPECT_EQ(party("p_castle_2")["name"], "Tilbaut Castle") << "parties.csv does not name it: the save's name";
    // An identifier and the party's number give the same object.
    EXPECT_EQ(party("p_castle_2"), party("10"));
    Json lord = party("p_lord_3");
    ASSERT_EQ(lord["stacks"].size(), 3u);
    Json& archers = lord["stacks"][1];
    // The name's prefix is checked, then the name is erased so the rest can be compared exactly.
    EXPECT_TRUE(archers["name"].get<std::string>().starts_with("trp_khergit_horse_archer|")) << archers["name"];
    archers.erase("name");
    EXPECT_EQ(archers, Json({{"troop", 14}, {"identifier", "trp_khergit_horse_archer"}, {"count", 25}, {"wounded", 6}, {"prisoner", false}}));
    lord.erase("stacks");
    // A lord's party is no fief, so its kind is null.
    EXPECT_EQ(lord, Json({{"party", 3}, {"identifier", "p_lord_3"}, {"name", "Лорд Раглав"}, {"kind", nullptr}, {"faction", 1}}));
    // Tilbaut's stacks match the garrison the demo builds.
    EXPECT_EQ(party("p_castle_2")["stacks"].size(), demo::kDemoTilbautGarrison.size());
    const Result table = Show(false);
    EXPECT_TRUE(Has(table.out, "fiefs of the player (of 8):\n    14  village   lord    0  faction  4  prosperity  80  p_village_4|诺 玛\n"))
        << table.out;
}

// Tilbaut to Klargus takes Burglen and its farmers along; Nomar gets prosperity 100 and
// goes to nobody; nothing else changes.
TEST_F(CliTest, EditGivesFiefsAndSetsTheirValues) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Two subjects: Tilbaut castle goes to the lord, then party 14 gets prosperity 100, owner -1
    // for nobody, and the largest 32-bit wealth.
    const Result r = EditWith({"--party", "p_castle_2", "--set", "owner=trp_knight_1_1", "--party", "14", "--set",
                               "prosperity=100", "--set", "owner=-1", "--set", "wealth=2147483647"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json edited = Parsed(r);
    EXPECT_EQ(edited["saved"], true);
    // The report's party is the last subject, party 14, now owned by -1.
    EXPECT_EQ(edited["party"]["owner"], -1);
    EXPECT_EQ(edited["fiefs"][5]["owner"], demo::kDemoLord) << "Burglen";
    EXPECT_EQ(edited["fiefs"][6]["owner"], -1) << "Azgad, of the new kingdom already";
    const PartyBytes at{WalkSave(original, [] {})};
    // The expected changes: Tilbaut's lord slot, faction and banner (the lord's banner plus
    // kDemoBannerOffset), Burglen's lord and faction, the faction of Burglen's farmers' party, and
    // party 14's three slots.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {at.Slot(demo::kDemoTilbaut, kPartyLordSlot, demo::kDemoLord),
                                     at.Faction(demo::kDemoTilbaut, demo::kDemoSwadia),
                                     at.Banner(demo::kDemoTilbaut, demo::kDemoLordBanner + demo::kDemoBannerOffset),
                                     at.Slot(demo::kDemoBurglen, kPartyLordSlot, demo::kDemoLord),
                                     at.Faction(demo::kDemoBurglen, demo::kDemoSwadia),
                                     at.Faction(demo::kDemoBurglenFarmers, demo::kDemoSwadia),
                                     at.Slot(demo::kDemoNomar, kPartyProsperitySlot, 100),
                                     at.Slot(demo::kDemoNomar, kPartyWealthSlot, 2147483647),
                                     at.Slot(demo::kDemoNomar, kPartyLordSlot, -1)}),
              "");
}

// Tilbaut's 30 recruits become Vaegir knights, its footmen are made prisoners and move
// to the head of the prisoners; exactly those stacks change.
TEST_F(CliTest, EditChangesAGarrisonsStacksInPlace) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Stack 1 becomes 35 Vaegir knights, and stack 2 is made prisoners.
    const Result r = EditWith({"--party", "p_castle_2", "--member", "1=trp_vaegir_knight:35", "--prisoner", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json edited = Parsed(r);
    EXPECT_EQ(edited["saved"], true);
    const Json& stacks = edited["party"]["stacks"];
    ASSERT_EQ(stacks.size(), 5u);
    EXPECT_EQ(stacks[0]["troop"], 11);
    EXPECT_EQ(stacks[0]["count"], 35);
    // The wounded count of 4 is kept from the old stack.
    EXPECT_EQ(stacks[0]["wounded"], 4);
    EXPECT_EQ(stacks[2]["troop"], 9);
    EXPECT_EQ(stacks[2]["prisoner"], true);
    // The main party keeps all seven of its rows.
    EXPECT_EQ(edited["members"].size(), 7u) << "the main party is left alone";
    const SaveLayout layout = WalkSave(original, [] {});
    // Builds a stack record at its walked position: troop, count, wounded and flags, 4 bytes each;
    // flags 1 marks the footmen now held as prisoners.
    const auto stackAt = [&](std::size_t k, std::int32_t troop, std::int32_t count, std::int32_t wounded, std::int32_t flags) {
        return testing::BytesAt{layout.Party(demo::kDemoTilbaut)->Stacks[k].Pos,
                                testing::LittleEndian(troop, 4) + testing::LittleEndian(count, 4) +
                                    testing::LittleEndian(wounded, 4) + testing::LittleEndian(flags, 4)};
    };
    // Stacks 2 and 3 (the footmen, the archers) trade places: the footmen made prisoners.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {stackAt(0, 11, 35, 4, 0), stackAt(1, 10, 8, 1, 0), stackAt(2, 9, 12, 0, 1)}),
              "");
}

// Garrison usage errors: a hero cannot enter by --member, a hero held there cannot be released,
// row 5 set to a hero and then released names him, row 6 lies past the five stacks, and an unknown
// party is refused.
INSTANTIATE_TEST_SUITE_P(Garrison, CliUsageTest, ::testing::Values(
    UsageCase{"AHeroIntoAGarrison", {"--party", "p_castle_2", "--member", "2=trp_npc1:1"},
              "a member cannot change between a hero and a regular troop"},
    UsageCase{"AHeroPrisonerReleased", {"--party", "p_castle_2", "--prisoner", "5"},
              "a hero cannot become a member of a fief's garrison"},
    UsageCase{"ReleasedAfterBeingSetAgain", {"--party", "p_castle_2", "--member", "5=trp_knight_1_1", "--prisoner", "5"},
              "\"trp_knight_1_1|克 拉 格 斯 伯 爵\" (troop 38) is a hero held by p_castle_2"},
    UsageCase{"NoSuchStack", {"--party", "p_castle_2", "--member", "6=trp_vaegir_knight"}, "Party p_castle_2 has no row 6"},
    UsageCase{"APartyThatIsNone", {"--party", "p_atlantis", "--prisoner", "1"}, "party p_atlantis does not exist"}),
    testing::CaseName);

// The game's world stays whole: the player in no second stack, a hero in one party and
// alone in his stack, a garrison's stack of one man or more. Klargus is held by Tilbaut;
// Borcha and Marnid are members of the main party.
INSTANTIATE_TEST_SUITE_P(World, CliUsageTest, ::testing::Values(
    UsageCase{"ASecondPlayer", {"--member", "1=trp_player"}, "(troop 0) is the player, whose one stack is the first of his own party"},
    UsageCase{"ASecondPlayerByNumber", {"--member", "1=0:1"}, "'--member 1=0:1': \"trp_player"},
    UsageCase{"ASecondPlayerInAGarrison", {"--party", "p_castle_2", "--member", "5=0"}, "(troop 0) is the player"},
    UsageCase{"ALordHeldByAGarrison", {"--member", "1=trp_knight_1_1"},
              "(troop 38) is already a prisoner of p_castle_2 \"Tilbaut Castle\" (party 10): a hero is in one party at most"},
    UsageCase{"ACompanionHeldByAGarrisonToo", {"--party", "p_castle_2", "--member", "5=trp_npc2"},
              "(troop 37) is already a member of p_main_party \"Vantorel\" (party 0)"},
    UsageCase{"ACompanionTwiceInTheParty", {"--member", "1=trp_npc2"}, "(troop 37) is already a member of p_main_party"},
    UsageCase{"AHeroWithNoMen", {"--member", "1=trp_npc1:0"},
              "(troop 36) is a hero, who stands alone in his stack: its count is 1, not 0"},
    UsageCase{"AHeroOfManyMen", {"--party", "p_castle_2", "--member", "5=trp_knight_1_1:7"}, "its count is 1, not 7"},
    UsageCase{"AGarrisonOfNoMen", {"--party", "p_castle_2", "--member", "1=trp_vaegir_knight:0"},
              "A stack of p_castle_2 \"Tilbaut Castle\" (party 10) holds from 1 to 65534 men (a larger count is kept as "
              "65534), not 0"},
    UsageCase{"AGarrisonOfFewerThanNone", {"--party", "p_castle_2", "--member", "2=trp_vaegir_knight:-3"}, "not -3"}),
    testing::CaseName);

// Fief usage errors: party 2 is absent, party 3 is a lord's party, troop 7 is no hero, prosperity
// runs 0–100, wealth 0–2147483647, relation -100–100; also an unknown field, a character action
// under a party, and a party with no action.
INSTANTIATE_TEST_SUITE_P(Fiefs, CliUsageTest, ::testing::Values(
    UsageCase{"NoSuchParty", {"--party", "p_atlantis", "--set", "owner=0"}, "party p_atlantis does not exist"},
    UsageCase{"NoSuchPartyId", {"--party", "2", "--set", "owner=0"}, "party 2 does not exist"},
    UsageCase{"NotAFief", {"--party", "p_lord_3", "--set", "owner=0"}, "party 3 is not a town, castle or village"},
    UsageCase{"ALordWhoIsNoHero", {"--party", "p_town_6", "--set", "owner=trp_swadian_knight"},
              "Troop 7 is not a hero and cannot hold p_town_6 (Praven)"},
    UsageCase{"Prosperity101", {"--party", "p_town_6", "--set", "prosperity=101"}, "must be from 0 to 100, not 101"},
    UsageCase{"NegativeWealth", {"--party", "p_town_6", "--set", "wealth=-1"}, "must be from 0 to 2147483647, not -1"},
    UsageCase{"Relation200", {"--party", "p_town_6", "--set", "relation=200"}, "must be from -100 to 100, not 200"},
    UsageCase{"UnknownField", {"--party", "p_town_6", "--set", "gold=5"}, "a fief has no field 'gold'"},
    UsageCase{"SkillOfAParty", {"--party", "p_town_6", "--skill", "1=3"}, "'--skill 1=3' does not apply to '--party p_town_6'"},
    UsageCase{"PartyWithoutAction", {"--party", "p_town_6"}, "at least one action besides --hero, --party"}),
    testing::CaseName);

TEST_F(CliTest, AFiefGoesToThePlayerOnlyWhenTheModuleNamesTheVariables) {
    // Without variables.txt a fief cannot go to the player, but giving it to nobody needs no
    // kingdom and succeeds.
    game.Remove("Modules/Native/variables.txt");
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result r = EditWith({"--party", "p_village_2", "--set", "owner=trp_player"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, "variables.txt is missing")) << r.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
    EXPECT_EQ(EditWith({"--party", "p_village_2", "--set", "owner=-1"}).status, 0) << "nobody needs no kingdom";
}

// players_kingdom above 0 is the kingdom of the player's new fiefs.
TEST_F(CliTest, AFiefGivenToThePlayerJoinsPlayersKingdom) {
    // The demo save is built and walked so that players_kingdom can be written into its global
    // values before the edit.
    demo::GameSave save = demo::DemoPlayer();
    const demo::BuiltSave built = save.Build();
    std::string bytes = built.bytes;
    const SaveLayout layout = WalkSave(bytes, [] {});
    // ParseVariableNames reads the module's names, and FindVariable gives the index of
    // players_kingdom among them.
    const auto names = ParseVariableNames(testing::ReadHostFile(game.Install() / "Modules/Native/variables.txt"), 1000);
    const auto variable = FindVariable(names, "players_kingdom");
    ASSERT_TRUE(variable.has_value());
    const std::string kingdom = testing::LittleEndian(demo::kDemoVaegirs, 8);
    // The value's 8 bytes are replaced at that global's position.
    bytes.replace(static_cast<std::size_t>(layout.GlobalVariables.SlotPos(static_cast<std::int32_t>(*variable))), 8, kingdom);
    game.WriteSave(bytes);
    // owner=0 gives the castle to the player, so it takes the faction held in players_kingdom.
    const Result r = EditWith({"--party", "p_castle_1", "--set", "owner=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json edited = Parsed(r);
    EXPECT_EQ(edited["fiefs"][1]["faction"], demo::kDemoVaegirs);
    // The village bound to the castle goes to the player too.
    EXPECT_EQ(edited["fiefs"][4]["owner"], 0) << "Yaragar, bound to Culmarr, goes along";
}

// The actions of one command apply in order: players_kingdom set first is the kingdom of
// the fief given to the player after it.
TEST_F(CliTest, PlayersKingdomSetEarlierInTheCommandIsTheKingdomOfTheFief) {
    // The global is set by an earlier action of the same command, not in the saved file.
    const Result r = EditWith({"--global", "players_kingdom=" + std::to_string(demo::kDemoVaegirs), "--party", "p_castle_1",
                               "--set", "owner=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json edited = Parsed(r);
    EXPECT_EQ(edited["fiefs"][1]["faction"], demo::kDemoVaegirs) << "not the supporters' faction";
    EXPECT_EQ(edited["fiefs"][4]["faction"], demo::kDemoVaegirs) << "Yaragar, bound to Culmarr, goes along";
}

// Without the supporters' faction the player's kingdom is players_kingdom alone: the fief
// given to the player is checked against the value the actions before it set.
TEST_F(CliTest, AFiefIsCheckedAgainstTheGlobalsTheActionsBeforeItSet) {
    // Renaming the supporters' faction in factions.txt leaves the module naming none.
    const fs::path factions = game.Install() / "Modules/Native/factions.txt";
    std::string text = testing::ReadHostFile(factions);
    const std::string supporters = "fac_player_supporters_faction";
    text.replace(text.find(supporters), supporters.size(), "fac_player_helpers_faction");
    std::ofstream(factions, std::ios::binary) << text;
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const std::vector<std::string> kingdom = {"--global", "players_kingdom=" + std::to_string(demo::kDemoVaegirs)};
    const std::vector<std::string> give = {"--party", "p_castle_1", "--set", "owner=0"};
    // The fief given first and the global set after: the fief's check sees players_kingdom not yet
    // set, so the command is refused.
    std::vector<std::string> after = give;
    after.insert(after.end(), kingdom.begin(), kingdom.end());
    const Result refused = EditWith(after);
    EXPECT_EQ(refused.status, kExitUsage);
    EXPECT_TRUE(Has(refused.err, "names no fac_player_supporters_faction and players_kingdom is not set")) << refused.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
    // The global first, then the fief: accepted, with the Vaegirs as its faction.
    std::vector<std::string> before = kingdom;
    before.insert(before.end(), give.begin(), give.end());
    const Result r = EditWith(before);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Parsed(r)["fiefs"][1]["faction"], demo::kDemoVaegirs);
}

// On each real save: a castle to nobody, a town's values; exactly their bytes change.
class CliRealFiefEdit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { VANTOREL_REQUIRE_REALDATA(); }
};

TEST_P(CliRealFiefEdit, ChangesExactlyTheFiefsBytes) {
    testing::TempDir dir;
    const std::string name = GetParam();
    const fs::path save = dir.Write("Native/" + name, testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name));
    const std::string game = (testing::RealDataDir() / "native/Mount&Blade Warband").string();
    const std::string original = testing::ReadHostFile(save);
    const Json shown = Parsed(Cli({"show", save.string(), "--game", game, "--json"}));
    ASSERT_GT(shown["fiefs"].size(), 100u);
    // The first castle with an owner above 0 and the first town, in report order.
    std::int32_t castle = -1, town = -1;
    for (const Json& fief : shown["fiefs"]) {
        if (castle < 0 && fief["kind"] == "castle" && fief["owner"].get<std::int64_t>() > 0) castle = fief["party"];
        if (town < 0 && fief["kind"] == "town") town = fief["party"];
    }
    ASSERT_GE(castle, 0);
    ASSERT_GE(town, 0);
    // The castle to nobody, then the town's prosperity, wealth and relation.
    const Result edited = Cli({"edit", save.string(), "--game", game, "--party", std::to_string(castle), "--set", "owner=-1",
                               "--party", std::to_string(town), "--set", "prosperity=3", "--set", "wealth=99999", "--set",
                               "relation=-7"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    const PartyBytes at{WalkSave(original, [] {})};
    // Giving the castle to nobody also writes banner 0.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(save),
                                    {at.Slot(castle, kPartyLordSlot, -1), at.Banner(castle, 0),
                                     at.Slot(town, kPartyProsperitySlot, 3), at.Slot(town, kPartyWealthSlot, 99999),
                                     at.Slot(town, kPartyRelationSlot, -7)}),
              "");
}

// ---- the quests and the calendar

TEST_F(CliTest, ShowsTheCalendarAndEveryQuestAndEditsTheirDays) {
    const Json shown = Parsed(Show());
    // Hour 221.5 falls in day 9; merchants restock in 120.5 hours.
    EXPECT_EQ(shown["calendar"], Json({{"hours", 221.5}, {"day", 9}, {"restock_in_hours", 120.5}}));
    ASSERT_EQ(shown["quests"].size(), static_cast<std::size_t>(demo::kDemoQuestCount));
    // Quest 0 with its giver, starting hour, expiry and rewards.
    EXPECT_EQ(shown["quests"][0], Json({{"index", 0}, {"identifier", "qst_deliver_message"}, {"title", "送 信 给 {s13}"}, {"active", true},
                                        {"progression", 256}, {"giver", demo::kDemoLord}, {"giver_name", "trp_knight_1_1|克 拉 格 斯 伯 爵"},
                                        {"started_hours", 150.5}, {"expires_in_days", demo::kDemoQuestExpiry}, {"cooldown_days", 0},
                                        {"xp_reward", 1200}, {"gold_reward", 800}}));
    // Quest 1 holds 16 slots, too few to reach the expiry slot, so it has no expiry.
    EXPECT_TRUE(shown["quests"][1]["expires_in_days"].is_null()) << "16 slots hold no expiry";
    EXPECT_FALSE(shown["quests"][2]["active"]) << "concluded";
    const std::string table = Show(false).out;
    // The table lists only the active quests.
    EXPECT_TRUE(Has(table, "calendar: hour 221.5, day 9, merchants restock in 120.5 hours\nactive quests:\n"
                           "    0  giver    38  expires in  12 days  xp 1200  gold 800  qst_deliver_message|"))
        << table;
    EXPECT_FALSE(Has(table, "qst_escort_lady")) << "only the active quests";

    // One quest by identifier and one by index.
    const Result edited = EditWith({"--quest", "qst_deliver_message", "--set", "expires=45", "--quest", "3", "--set", "cooldown=0"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    const demo::BuiltSave built = demo::DemoSave();
    // Quest slots start 4 bytes after questSlotsPos and take 8 bytes each, so slot s of quest q
    // lies at questSlotsPos[q] + 4 + 8 × s.
    EXPECT_EQ(testing::SaveProblems(built.bytes, testing::ReadHostFile(game.SaveFile()),
                                    {{built.questSlotsPos[0] + 4 + 8 * kQuestExpirySlot, testing::LittleEndian(45, 8)},
                                     {built.questSlotsPos[3] + 4 + 8 * kQuestCooldownSlot, testing::LittleEndian(0, 8)}}),
              "");
    EXPECT_EQ(Parsed(Show())["quests"][0]["expires_in_days"], 45);
}

// Quest usage errors: quest 1 lacks slot 23, expiry 366 is outside 0 to 365, an unknown quest,
// index 4 past the demo's quests, fields other than expires and cooldown, and a day that is no
// number.
INSTANTIATE_TEST_SUITE_P(Quests, CliUsageTest, ::testing::Values(
    UsageCase{"NoExpirySlot", {"--quest", "qst_hunt_down_fugitive", "--set", "expires=5"}, "Quest 1 holds 16 slots and not slot 23"},
    UsageCase{"OutOfRange", {"--quest", "0", "--set", "expires=366"}, "must be from 0 to 365, not 366"},
    UsageCase{"UnknownQuest", {"--quest", "qst_slay_dragon", "--set", "expires=5"}, "quest qst_slay_dragon does not exist"},
    UsageCase{"PastTheCount", {"--quest", "4", "--set", "expires=5"}, "quest 4 does not exist"},
    UsageCase{"UnknownField", {"--quest", "0", "--set", "reward=5"}, "a quest has no field 'reward' (expires, cooldown)"},
    UsageCase{"NoName", {"--quest", "0", "--set", "name=Letter"}, "a quest has no field 'name' (expires, cooldown)"},
    UsageCase{"NotADay", {"--quest", "0", "--set", "expires=soon"}, "'soon' is not a number"}),
    testing::CaseName);

INSTANTIATE_TEST_SUITE_P(RealSaves, CliRealFiefEdit, ::testing::Values("sg00.sav", "sg01.sav"),
                         [](const ::testing::TestParamInfo<const char*>& c) { return std::string(c.param).substr(0, 4); });

// The same rules on each real save, through parties it has: the party the king of
// Swadia (trp_kingdom_1_lord, troop 210) leads, the party of the king of the Vaegirs
// (troop 211), the first town's garrison; and on sg00 the main party's two heroes.
constexpr std::int32_t kSwadiasKing = 210, kVaegirsKing = 211;

// The first party whose first stack is the troop; -1 for none.
std::int32_t PartyLedBy(const SaveLayout& layout, std::int32_t troop) {
    // Parties whose Record is 0 are skipped; the first whose first stack holds the troop is
    // returned.
    for (const PartyLayout& party : layout.Parties)
        if (party.Record != 0 && !party.Stacks.empty() && party.Stacks[0].Troop == troop) return party.Id;
    return -1;
}

// The first party, in record order, that holds the troop in any stack; -1 for none.
std::int32_t PartyHolding(const SaveLayout& layout, std::int32_t troop) {
    // Unlike PartyLedBy, this looks through every party and every stack.
    for (const PartyLayout& party : layout.Parties)
        for (const StackLayout& stack : party.Stacks)
            if (stack.Troop == troop) return party.Id;
    return -1;
}

// A refusal on a real save: make builds the actions and the expected message from that save's
// walk, since party numbers and names differ between saves.
struct RealWorldCase {
    const char* save;
    const char* name;
    // The actions for the save's layout, and what the refusal must say.
    std::pair<std::vector<std::string>, std::string> (*make)(const SaveLayout&);
    friend void PrintTo(const RealWorldCase& c, std::ostream* os) { *os << c.save << " " << c.name; }
};

class CliRealWorld : public ::testing::TestWithParam<RealWorldCase> {
protected:
    void SetUp() override { VANTOREL_REQUIRE_REALDATA(); }
};

// Each case must be refused with status 2, with its message found in standard error, and leave the
// copy byte for byte as it was.
TEST_P(CliRealWorld, RefusesWhatWouldBreakTheGamesWorldAndWritesNothing) {
    testing::TempDir dir;
    const std::string name = GetParam().save;
    const fs::path save = dir.Write("Native/" + name, testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name));
    const std::string game = (testing::RealDataDir() / "native/Mount&Blade Warband").string();
    const std::string original = testing::ReadHostFile(save);
    const SaveLayout layout = WalkSave(original, [] {});
    ASSERT_TRUE(layout.Exact) << layout.StoppedField;
    // make receives the walked layout of this save.
    const auto [actions, refusal] = GetParam().make(layout);
    std::vector<std::string> args = {"edit", save.string(), "--game", game};
    args.insert(args.end(), actions.begin(), actions.end());
    const Result r = Cli(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(Has(r.err, refusal)) << r.err;
    EXPECT_EQ(testing::ReadHostFile(save), original) << "nothing written";
}

// A --member that turns the first stack of the Swadian king's party into the player.
std::pair<std::vector<std::string>, std::string> SecondPlayerInAKingsParty(const SaveLayout& layout) {
    return {{"--party", std::to_string(PartyLedBy(layout, kSwadiasKing)), "--member", "1=trp_player"},
            "(troop 0) is the player, whose one stack is the first of his own party"};
}
// The Swadian king's party takes the Vaegir king, who already belongs to a party; the message
// quotes that party's name and number, both read from the layout.
std::pair<std::vector<std::string>, std::string> AKingJoinsAnotherKing(const SaveLayout& layout) {
    return {{"--party", std::to_string(PartyLedBy(layout, kSwadiasKing)), "--member", "1=trp_kingdom_2_lord"},
            "(troop 211) is already a member of pt_kingdom_hero_party \"" +
                SystemCodePage().ToUtf8(layout.Party(PartyHolding(layout, kVaegirsKing))->Name) + "\" (party " +
                std::to_string(PartyHolding(layout, kVaegirsKing)) + "): a hero is in one party at most"};
}
std::pair<std::vector<std::string>, std::string> AKingWithACount(const SaveLayout& layout) {
    return {{"--party", std::to_string(PartyLedBy(layout, kSwadiasKing)), "--member", "1=trp_kingdom_1_lord:5"},
            "(troop 210) is a hero, who stands alone in his stack: its count is 1, not 5"};
}
// p_town_1's first stack given a count of 0; an empty pair if the save has no p_town_1.
std::pair<std::vector<std::string>, std::string> AGarrisonOfNoMen(const SaveLayout& layout) {
    for (const PartyLayout& party : layout.Parties)
        if (party.Identifier == "p_town_1")
            return {{"--party", "p_town_1", "--member", "1=" + std::to_string(party.Stacks.at(0).Troop) + ":0"},
                    "A stack of p_town_1 \"" + SystemCodePage().ToUtf8(party.Name) + "\" (party " + std::to_string(party.Id) +
                        ") holds from 1 to 65534 men (a larger count is kept as 65534), not 0"};
    return {};
}
// Main party row 1 set to troop 0.
std::pair<std::vector<std::string>, std::string> AMemberMadeThePlayer(const SaveLayout&) {
    return {{"--member", "1=0"}, "(troop 0) is the player"};
}
// Main party row 2 set to troop 213, who already belongs to a party.
std::pair<std::vector<std::string>, std::string> AKingJoinsThePlayer(const SaveLayout& layout) {
    return {{"--member", "2=trp_kingdom_4_lord"},
            "(troop 213) is already a member of pt_kingdom_hero_party \"" +
                SystemCodePage().ToUtf8(layout.Party(PartyHolding(layout, 213))->Name) + "\""};
}
// trp_npc1 given as row 2 with no men.
std::pair<std::vector<std::string>, std::string> ACompanionOfNoMen(const SaveLayout&) {
    return {{"--member", "2=trp_npc1:0"}, "(troop 194) is a hero, who stands alone in his stack: its count is 1, not 0"};
}

INSTANTIATE_TEST_SUITE_P(RealSaves, CliRealWorld, ::testing::Values(
    RealWorldCase{"sg00.sav", "ASecondPlayer", SecondPlayerInAKingsParty},
    RealWorldCase{"sg01.sav", "ASecondPlayer", SecondPlayerInAKingsParty},
    RealWorldCase{"sg00.sav", "AKingJoinsAnotherKing", AKingJoinsAnotherKing},
    RealWorldCase{"sg01.sav", "AKingJoinsAnotherKing", AKingJoinsAnotherKing},
    RealWorldCase{"sg00.sav", "AKingWithACount", AKingWithACount},
    RealWorldCase{"sg01.sav", "AKingWithACount", AKingWithACount},
    RealWorldCase{"sg00.sav", "AGarrisonOfNoMen", AGarrisonOfNoMen},
    RealWorldCase{"sg01.sav", "AGarrisonOfNoMen", AGarrisonOfNoMen},
    RealWorldCase{"sg00.sav", "AMemberMadeThePlayer", AMemberMadeThePlayer},
    RealWorldCase{"sg00.sav", "AKingJoinsThePlayer", AKingJoinsThePlayer},
    RealWorldCase{"sg00.sav", "ACompanionOfNoMen", ACompanionOfNoMen}),
    [](const ::testing::TestParamInfo<RealWorldCase>& c) {
        // Names such as sg00_ASecondPlayer.
        return std::string(c.param.save).substr(0, 4) + "_" + c.param.name;
    });

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// Edits that change the file's length: the save is written anew, walks to its end, and a
// second load shows the names and the stacks.
TEST_F(CliTest, RenamesAndNewStacksAreWrittenAnewAndShownByTheNextLoad) {
    // The number of member rows before the edit.
    const std::size_t members = Parsed(Show())["members"].size();
    // Renames the player, adds a stack of 9 knights and a stack of 3 looters as prisoners, then
    // renames trp_npc1 and faction 1.
    const Result edited = EditWith({"--set", "name=伊尔莎", "--add-member", "trp_swadian_knight:9", "--add-prisoner",
                                    "trp_looter:3", "--hero", "trp_npc1", "--set", "name=Borcha the Bold", "--faction", "1",
                                    "--set", "name=The Old Kingdom"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    const std::string written = testing::ReadHostFile(game.SaveFile());
    // The longer file must still walk exactly to its end.
    ASSERT_TRUE(WalkSave(written, [] {}).Exact);
    const Json shown = Parsed(Show());
    EXPECT_EQ(shown["heroes"][0]["name"], "伊 尔 莎") << "a space after each Chinese character (the JSON trims the last)";
    EXPECT_EQ(shown["heroes"][1]["name"], "Borcha the Bold");
    EXPECT_EQ(shown["factions"][1]["name"], "The Old Kingdom");
    ASSERT_EQ(shown["members"].size(), members + 2);
    const Json& rows = shown["members"];
    EXPECT_EQ(rows.back()["troop"], 27) << "the new prisoners come last";
    EXPECT_EQ(rows.back()["prisoner"], true);
    std::size_t knight = 0, firstPrisoner = rows.size();
    // Walking down from the end, the last assignment of each index is the lowest one: the first
    // row of 9 troop-7 men and the first prisoner row.
    for (std::size_t r = rows.size(); r-- > 0;) {
        if (rows[r]["troop"] == 7 && rows[r]["count"] == 9) knight = r;
        if (rows[r]["prisoner"] == true) firstPrisoner = r;
    }
    // The new knights come directly before the first prisoner row.
    EXPECT_EQ(knight + 1, firstPrisoner) << "the new member comes after the members, before the prisoners";

    // Removes row `members`, numbered as this new load shows it, which takes one stack away.
    ASSERT_EQ(EditWith({"--remove-member", std::to_string(members)}).status, 0);
    EXPECT_EQ(Parsed(Show())["members"].size(), members + 1);
}

// --member and --prisoner number the rows as loaded: a row that an earlier --remove-member
// removed has no stack to change, and nothing is written. A removal before a --prisoner
// that moves stacks removes the stack its row named.
TEST_F(CliTest, TheRowsAsLoadedOfAMemberEditAndARemovalAgree) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Each list removes row 2 and then names row 2 as it was loaded; actions[2] labels the failure
    // with the second flag.
    for (const std::vector<std::string>& actions : {std::vector<std::string>{"--remove-member", "2", "--member", "2=trp_looter:3"},
                                                    std::vector<std::string>{"--remove-member", "2", "--prisoner", "2"}}) {
        const Result r = EditWith(actions);
        EXPECT_EQ(r.status, 2) << actions[2];
        EXPECT_TRUE(Has(r.err, "Member row 2 was removed from the main party")) << r.err;
        EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
    }
    // Row 7 as loaded after a row shown anew without row 3.
    ASSERT_EQ(EditWith({"--remove-member", "3", "--member", "1=trp_npc1:1", "--member", "7=trp_sea_raider:4"}).status, 0)
        << "row 7 as loaded is still there";
    game.WriteSave(original);
    const Json before = Parsed(Show());
    // Row 3 is removed and row 2 made a prisoner in the same command.
    ASSERT_EQ(EditWith({"--remove-member", "3", "--prisoner", "2"}).status, 0);
    const Json after = Parsed(Show());
    ASSERT_EQ(after["members"].size(), before["members"].size() - 1);
    // Index 2 of the earlier report is row 3, the stack that was removed.
    for (const Json& member : after["members"]) EXPECT_NE(member["troop"], before["members"][2]["troop"]) << "the archers are gone";
    // Row 2 of the earlier report reappears as prisoners at index 3.
    EXPECT_EQ(after["members"][3]["troop"], before["members"][1]["troop"]) << "the knights, prisoners, below Marnid";
}

// A main party of more than 32 stacks (no real save has one): removing a stack below 32
// would move a regular stack's record across stack 32, which needs troop dnas the save
// does not hold. The save is refused and nothing is written.
TEST_F(CliTest, AStackRecordMovedAcrossStack32IsRefusedAtTheSave) {
    // Adds stacks of 3 men, with troops cycling from 2, until the main party has 34.
    demo::GameSave save = demo::DemoSaveFields();
    while (save.MainParty().stacks.size() < 34) save.Stack({2 + static_cast<std::int32_t>(save.MainParty().stacks.size() % 20), 3});
    game.WriteSave(save.Build().bytes);
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result r = EditWith({"--remove-member", "2"});
    // Status 1: the edit is refused when saving, not by the argument checks.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "across stack 32")) << r.err;
    EXPECT_TRUE(Has(r.err, "nothing was written")) << r.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

// A 33rd stack of the main party: the rows to it are all added in one command.
std::vector<std::string> StacksTo33() {
    // 32 additions of one recruit; together with the demo party's own stacks this goes past 32.
    std::vector<std::string> actions;
    for (int k = 0; k < 32; ++k) actions.insert(actions.end(), {"--add-member", "trp_swadian_recruit"});
    return actions;
}

// Length usage errors: an empty name, a name with a tab, 129 bytes, 33 CJK characters that the
// message counts as 132 bytes, the main party's name, stack 0, row 40, the player or a hero added,
// a hero count of 2, the same hero in two parties, counts 0 and 65535, too many stacks, a faction
// field other than its name, and faction 99.
INSTANTIATE_TEST_SUITE_P(LengthEdits, CliUsageTest, ::testing::Values(
    UsageCase{"EmptyName", {"--set", "name="}, "a name cannot be empty"},
    UsageCase{"ControlCharacter", {"--set", "name=Ils\ta"}, "control character"},
    UsageCase{"NameTooLong", {"--set", "name=" + std::string(129, 'a')}, "at most 128 fit"},
    UsageCase{"CjkNameTooLong", {"--set", "name=" + [] { std::string s; for (int i = 0; i < 33; ++i) s += "伊"; return s; }()}, "132 bytes"},
    UsageCase{"MainPartyName", {"--party", "p_main_party", "--set", "name=X"}, "rename the player instead"},
    UsageCase{"PlayerStackRemoved", {"--remove-member", "0"}, "player's own first stack is never removed"},
    UsageCase{"NoSuchRow", {"--remove-member", "40"}, "no stack row 40"},
    UsageCase{"SecondPlayer", {"--add-member", "trp_player"}, "no other stack can hold him"},
    UsageCase{"HeroInTwoParties", {"--add-member", "trp_npc1"}, "a hero is in one party at most"},
    UsageCase{"HeroStackOfTwo", {"--add-member", "trp_npc2:2"}, "its count is 1"},
    UsageCase{"SameHeroAddedTwice", {"--add-member", "trp_npc2", "--party", "p_castle_2", "--add-prisoner", "trp_npc2"},
              "a hero is in one party at most"},
    UsageCase{"CountZero", {"--add-prisoner", "trp_looter:0"}, "1 to 65534 men"},
    UsageCase{"CountTooHigh", {"--add-member", "trp_looter:65535"}, "1 to 65534 men"},
    UsageCase{"Stack33", StacksTo33(), "32 stacks at most"},
    UsageCase{"FactionField", {"--faction", "1", "--set", "gold=5"}, "only its name"},
    UsageCase{"NoSuchFaction", {"--faction", "99", "--set", "name=X"}, "faction 99 does not exist"}),
    testing::CaseName);

}  // namespace
}  // namespace vantorel

#include "app/command_line.h"
#include "app/Unit1.h"
#include "demo/game_save.h"
#include "tests/support/landmark_save.h"
#include "tests/support/saved_bytes.h"
#include "text/codepage.h"
#include "tests/support/demo_game.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <sstream>

namespace vantorel {
namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out, err;
};

Result Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunCommandLine(args, "/nonexistent", out, err);
    return {status, out.str(), err.str()};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CliTest : public ::testing::Test {
protected:
    Result Show(bool json = true) {
        std::vector<std::string> args = {"show", game.SaveFile().string(), "--game", game.Install().string()};
        if (json) args.push_back("--json");
        return Cli(args);
    }
    Result EditWith(std::vector<std::string> actions) {
        std::vector<std::string> args = {"edit", game.SaveFile().string(), "--game", game.Install().string(), "--json"};
        args.insert(args.end(), actions.begin(), actions.end());
        return Cli(args);
    }
    testing::DemoGame game;
};

TEST_F(CliTest, ShowPrintsWhatTheLoadPutInTheWindow) {
    const Result r = Show();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "{\"load\": \"complete\", \"caption\": \"Vantorel\", \"error\": null, "
                           "\"structure\": {\"exact\": true, \"version\": 1174}, \"placement\": \"structure\", "
                           "\"disagreements\": [], \"renown_refused\": null, \"renown\": \"1250\""));
    EXPECT_TRUE(Has(r.out, "{\"slot\": 1, \"item\": 4, \"modifier\": 10, \"item_text\": \"itm_long_sword|长 剑\", "
                           "\"modifier_text\": \"imod_balanced 平 衡 的 %s\", \"amount\": 0}"));
    EXPECT_TRUE(Has(r.out, "{\"slot\": 9, \"item\": 28, \"modifier\": 15, \"item_text\": \"itm_charger|战 马\", "
                           "\"modifier_text\": \"imod_lordly 王 者 的 %s\", \"amount\": 120}"));
    EXPECT_TRUE(Has(r.out, "{\"slot\": 96, \"item\": 0, \"modifier\": 0, \"item_text\": \"itm_no_item|无 效 物 品\""));
    EXPECT_TRUE(Has(r.out, "{\"row\": 1, \"troop\": 36, \"count\": \"1\", \"prisoner\": \"0\", \"wounded\": \"0\", "
                           "\"hero\": true, \"text\": \"trp_npc1|波 尔 查\"}"));
    EXPECT_TRUE(Has(r.out, "{\"row\": 6, \"troop\": 27, \"count\": \"7\", \"prisoner\": \"1\", \"wounded\": \"0\", "
                           "\"hero\": false, \"text\": \"俘虏trp_looter|劫 匪\"}"));
    EXPECT_FALSE(Has(r.out, "\"saved\""));
    // Every slot and member as the window holds them after the same load.
    testing::DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    const EditorState& state = Unit1State();
    for (int k = 1; k <= 96; ++k) {
        const std::string slot = "{\"slot\": " + std::to_string(k) + ", \"item\": " + state.Save.PlayerInventory.SlotItem[k] +
                                 ", \"modifier\": " + state.Save.PlayerInventory.SlotModifier[k] + ",";
        EXPECT_TRUE(Has(r.out, slot)) << slot;
    }
    for (int k = 1; k <= state.Save.Members.MemberCount; ++k) {
        const std::string member = "{\"row\": " + std::to_string(k) + ", \"troop\": " + state.Save.Members.MemberTroop[k] +
                                   ", \"count\": \"" + state.Save.Members.MemberNumber[k] + "\", \"prisoner\": \"" +
                                   state.Save.Members.MemberPrisoner[k] + "\", \"wounded\": \"" +
                                   state.Save.Members.MemberWounded[k] + "\", \"hero\": " +
                                   (state.Save.Layout.IsHero(std::stoi(state.Save.Members.MemberTroop[k])) ? "true" : "false") +
                                   ", \"text\": \"" +
                                   SystemCodePage().ToUtf8(window.form.ListBox4.Items().Row(k - 1)) + "\"}";
        EXPECT_TRUE(Has(r.out, member)) << member;
    }
    const Result table = Show(false);
    EXPECT_TRUE(Has(table.out, "structure: exact (version 1174)\nplacement: structure\nrenown: 1250"));
    EXPECT_TRUE(Has(table.out, "x5 (2 wounded)  trp_swadian_knight"));
    EXPECT_TRUE(Has(table.out, "itm_charger|战 马"));
}

TEST_F(CliTest, EditAppliesEachActionThroughTheWindowAndSaves) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result r = EditWith({"--slot", "12=28:15", "--member", "2=9:40", "--prisoner", "1", "--renown", "777"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"saved\": true"));
    // Slot 12 a lordly charger; Borcha (stack 1) a prisoner, in place; the knights of
    // stack 2 become 40 of troop 9, their 2 wounded and their stack record kept.
    const demo::BuiltSave layout = demo::DemoSave();
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{layout.inventory + 88, std::string("\x1C\0\0\0\0\0\0\x0F", 8)},
                                     {layout.numStacks + 4 + 16 + 12, testing::LittleEndian(1, 4)},
                                     {layout.numStacks + 4 + 32, testing::LittleEndian(9, 4) + testing::LittleEndian(40, 4)},
                                     {layout.renown, testing::LittleEndian(777, 8)}}),
              "");
    const Result again = Show();
    EXPECT_TRUE(Has(again.out, "\"renown\": \"777\""));
    EXPECT_TRUE(Has(again.out, "{\"slot\": 12, \"item\": 28, \"modifier\": 15,"));
    // Member 1 made a prisoner stays first; member 2 got troop 9 and 40 men.
    EXPECT_TRUE(Has(again.out, "{\"row\": 1, \"troop\": 36, \"count\": \"1\", \"prisoner\": \"1\""));
    EXPECT_TRUE(Has(again.out, "{\"row\": 2, \"troop\": 9, \"count\": \"40\", \"prisoner\": \"0\""));
    EXPECT_TRUE(fs::exists(game.SaveFile().string() + ".bak"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> actions;
    const char* named;  // what the message must name
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, BadArgumentsNameThemselvesAndWriteNothing) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result r = EditWith(GetParam().actions);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Has(r.err, GetParam().named)) << r.err;
    EXPECT_TRUE(Has(r.err, "usage: vantorel-cli"));
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CliUsageTest, ::testing::Values(
    UsageCase{"SlotZero", {"--slot", "0=1"}, "--slot 0=1"}, UsageCase{"Slot97", {"--slot", "97=1"}, "--slot 97=1"},
    UsageCase{"NoSuchItem", {"--slot", "1=32"}, "item row 32"}, UsageCase{"NoSuchModifier", {"--slot", "1=1:16"}, "modifier row 16"},
    UsageCase{"NoSuchMember", {"--member", "8=1"}, "member row 8"}, UsageCase{"NoSuchTroop", {"--member", "1=39"}, "troop row 39"},
    UsageCase{"NoSuchPrisoner", {"--prisoner", "0"}, "member row 0"}, UsageCase{"NotANumber", {"--slot", "x=1"}, "'x'"},
    UsageCase{"NoForm", {"--member", "1"}, "K=VALUE"}, UsageCase{"LaterBadAction", {"--renown", "5", "--slot", "1=99"}, "item row 99"},
    UsageCase{"Unknown", {"--colour", "red"}, "--colour"}, UsageCase{"NoAction", {}, "at least one action"}),
    testing::CaseName);

TEST_F(CliTest, AFailedLoadOrActionIsReportedAndNothingSaved) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result bad = EditWith({"--member", "1=5:abc"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "'abc' is not a valid integer value\n");
    EXPECT_TRUE(Has(bad.out, "\"saved\": false"));
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);

    fs::remove(game.Install() / "Modules/Native/languages/cns/troops.csv");
    const Result ended = Show();
    EXPECT_EQ(ended.status, 1);
    EXPECT_TRUE(Has(ended.out, "\"load\": \"ended\", \"caption\": \"loading troops.csv\", \"error\": null"));
}

// A save that is not there is named as the host names it, and nothing is loaded.
TEST_F(CliTest, AMissingSaveIsNamedByItsHostPath) {
    const fs::path missing = game.SaveFile().parent_path() / "sg09.sav";
    const Result r = Cli({"show", missing.string(), "--game", game.Install().string(), "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open file \"" + missing.string() + "\". No such file or directory\n");
    EXPECT_EQ(r.out, "");
}

// An error shown after the load button was disabled still fails the load: with no
// modifiers, the first slot's modifier 10 has no row to show.
TEST_F(CliTest, AnErrorLateInTheLoadFailsIt) {
    fs::resize_file(game.Install() / "Data/item_modifiers.txt", 0);
    const Result r = Show();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "List index out of bounds (10)\n");
    EXPECT_TRUE(Has(r.out, "{\"load\": \"failed\", \"caption\": \"Vantorel\", \"error\": \"List index out of bounds (10)\""))
        << r.out;
}

// A FIFO in place of a catalogue is refused at once; the load does not wait for a writer.
TEST_F(CliTest, ACatalogueThatIsNoRegularFileFailsTheLoad) {
    const fs::path items = game.Install() / "Modules/Native/item_kinds1.txt";
    fs::remove(items);
    ASSERT_EQ(::mkfifo(items.c_str(), 0644), 0);
    const Result r = Show();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open file \"" + items.string() + "\". It is not a regular file.\n");
}

TEST_F(CliTest, DotAndDotDotAreResolvedBeforeTheModuleIsNamed) {
    const fs::path before = fs::current_path();
    fs::current_path(game.Install());
    const std::string save = (game.SaveFile().parent_path() / "../Native/./sg00.sav").string();
    const Result r = Cli({"show", save, "--game", ".", "--json"});
    fs::current_path(before);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"load\": \"complete\"")) << r.out;
}

TEST_F(CliTest, HelpAndVersionPrintOnStandardOutput) {
    for (const char* flag : {"--help", "-h"}) {
        const Result r = Cli({flag});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with("usage: vantorel-cli show SAVE")) << r.out;
        EXPECT_EQ(r.err, "");
    }
    const Result version = Cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vantorel-cli " VANTOREL_VERSION "\n");
}

TEST_F(CliTest, ASlotWithoutAModifierKeepsItsOwn) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Result r = EditWith({"--slot", "1=5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{demo::DemoSave().inventory, std::string("\x05\0\0\0\0\0\0\x0A", 8)}}),
              "");
    EXPECT_TRUE(Has(Show().out, "{\"slot\": 1, \"item\": 5, \"modifier\": 10,"));
}

TEST_F(CliTest, ASaveWithoutItsStructureSaysWhereTheWalkStoppedAndRefusesPartyEdits) {
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).Member(1, 7, 3, 0).EndMembers(2);
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    game.WriteSave(save.Build());
    const Result shown = Show();
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(Has(shown.out, "\"structure\": {\"exact\": false, \"version\": 0, \"stopped_at\": 0, "
                               "\"stopped_field\": \"magic (not WRDR)\"}, \"placement\": \"landmarks\""));
    EXPECT_TRUE(Has(Show(false).out, "structure: not recognised (version 0), the walk stopped at 0: magic (not WRDR)\n"
                                     "placement: landmarks\n"));
    const Result edited = EditWith({"--slot", "1=5", "--member", "1=9"});
    EXPECT_EQ(edited.status, 1);
    EXPECT_TRUE(Has(edited.err, "its party cannot be edited safely")) << edited.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), save.Build()) << "nothing written";
}

TEST_F(CliTest, ARenownTheMarkerPutsElsewhereIsNotOffered) {
    demo::GameSave save = demo::DemoPlayer();
    auto& slots = save.TroopAt(0).slots;
    const std::int64_t marker[] = {-1, -1, -1, 0, 0, 0, 0, -1};  // first bytes of slots 87, 89, ...
    for (int i = 0; i < 8; ++i) slots[static_cast<std::size_t>(87 + 2 * i)] = marker[i];
    game.WriteSave(save.Build().bytes);
    const Result shown = Show(false);
    EXPECT_TRUE(Has(shown.out, "landmark disagreed: renown:")) << shown.out;
    EXPECT_TRUE(Has(shown.out, "renown: (not offered: the renown marker points to offset")) << shown.out;
    const Result edited = EditWith({"--renown", "5"});
    EXPECT_EQ(edited.status, 2);
    EXPECT_TRUE(Has(edited.err, "the renown is not offered: the renown marker points")) << edited.err;
}

TEST_F(CliTest, ShowsAndEditsTheCharacter) {
    const Result shown = Show();
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(Has(shown.out, "\"character\": {\"gold\": 1830, \"experience\": 24150, \"health\": 47.5, \"level\": 9, "
                               "\"skill_points\": 1, \"attribute_points\": 1, \"proficiency_points\": 5, "
                               "\"attributes\": {\"strength\": 14, \"agility\": 9, \"intelligence\": 7, \"charisma\": 8}, "
                               "\"proficiencies\": {\"one_handed\": 112.25, \"two_handed\": 68.5, \"polearms\": 71.75, "
                               "\"archery\": 59.125, \"crossbows\": 40, \"throwing\": 45.5, \"firearms\": 23}, "
                               "\"skills\": [{\"id\": 0, \"name\": \"skl_trade|交 易 \", \"level\": 1, \"max\": 10}, "
                               "{\"id\": 1, \"name\": \"skl_leadership|统 御 \", \"level\": 3, \"max\": 10}"));
    EXPECT_TRUE(Has(shown.out, "{\"id\": 3, \"name\": \"skl_reserved_1|Reserved Skill 1\", \"level\": 5, \"max\": 10}"))
        << "inactive skills are listed too";
    EXPECT_TRUE(Has(Show(false).out, "character:\n  gold                1830\n"));

    const Result edited = EditWith({"--set", "gold=100000", "--skill", "skl_leadership=7", "--skill", "36=10",
                                    "--set", "health=80.5"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    const Result again = Show();
    EXPECT_TRUE(Has(again.out, "\"character\": {\"gold\": 100000, \"experience\": 24150, \"health\": 80.5,"));
    EXPECT_TRUE(Has(again.out, "{\"id\": 1, \"name\": \"skl_leadership|统 御 \", \"level\": 7, \"max\": 10}"));
    EXPECT_TRUE(Has(again.out, "{\"id\": 36, \"name\": \"skl_ironflesh|铁 骨 \", \"level\": 10, \"max\": 10}"));
}

INSTANTIATE_TEST_SUITE_P(Character, CliUsageTest, ::testing::Values(
    UsageCase{"UnknownField", {"--set", "wealth=5"}, "no character field 'wealth'"},
    UsageCase{"FieldOutOfRange", {"--set", "level=64"}, "level must be from 1 to 63, not 64"},
    UsageCase{"FieldNotANumber", {"--set", "health=lots"}, "'lots' is not a valid floating point value"},
    UsageCase{"SkillPastItsMaximum", {"--skill", "skl_leadership=11"}, "must be from 0 to 10"},
    UsageCase{"NoSuchSkill", {"--skill", "skl_flying=1"}, "skill skl_flying does not exist"},
    UsageCase{"ReservedSkill", {"--skill", "3=1"}, "reserved by the game"}),
    testing::CaseName);

TEST_F(CliTest, ASaveWithoutItsStructureHasNoCharacter) {
    testing::LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600).EndMembers(1);
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    game.WriteSave(save.Build());
    EXPECT_TRUE(Has(Show().out, "\"character\": null"));
    const Result edited = EditWith({"--set", "gold=5"});
    EXPECT_EQ(edited.status, 2);
    EXPECT_TRUE(Has(edited.err, "the structure of this save was not recognised")) << edited.err;
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), save.Build());
}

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
    EXPECT_EQ(RunCommandLine({"look"}, "", out, err), 2);
}

TEST(CliRealSave, ShowsAndEditsTheRealNativeSave) {
    VANTOREL_REQUIRE_REALDATA();
    testing::TempDir dir;
    const fs::path save = dir.Write("Native/sg00.sav", testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native/sg00.sav"));
    const std::string game = (testing::RealDataDir() / "native/Mount&Blade Warband").string();
    const Result shown = Cli({"show", save.string(), "--game", game, "--json"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(Has(shown.out, "\"renown\": \"310\""));
    EXPECT_TRUE(Has(shown.out, "{\"row\": 1, \"troop\": 198, \"count\": \"1\", \"prisoner\": \"0\""));
    EXPECT_TRUE(Has(shown.out, "{\"row\": 2, \"troop\": 336, \"count\": \"1\", \"prisoner\": \"0\""));

    const std::string original = testing::ReadHostFile(save);
    const Result edited = Cli({"edit", save.string(), "--game", game, "--slot", "1=120:3", "--member", "2=336:25",
                               "--prisoner", "2", "--renown", "5000"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    // Slot 1 keeps its cattle meat and its state, modifier 3; member 2 (stack 2, a hero)
    // gets 25 men and is made a prisoner in place; the renown slot 5000.
    const std::int32_t anchor = 2017097, member2 = 218766, renown = anchor + 16 * 92 - 4640;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(save),
                                    {{anchor - 856 + 7, std::string(1, '\x03')},
                                     {member2 + 4, testing::LittleEndian(25, 4)},
                                     {member2 + 12, testing::LittleEndian(1, 4)},
                                     {renown, testing::LittleEndian(5000, 8)}}),
              "");
    const Result again = Cli({"show", save.string(), "--game", game, "--json"});
    EXPECT_TRUE(Has(again.out, "\"renown\": \"5000\""));
    EXPECT_TRUE(Has(again.out, "{\"row\": 2, \"troop\": 336, \"count\": \"25\", \"prisoner\": \"1\""));
    EXPECT_TRUE(Has(again.out, "{\"slot\": 1, \"item\": 120, \"modifier\": 3,"));
}

}  // namespace
}  // namespace vantorel

/*
 * Tests the "diff" subcommand, which walks two saves and lists their changes as section, subject,
 * field, before and after. Bytes that belong to no listed change are counted under "other" by
 * section, or under "unexplained_bytes". Diff runs the command with --game and optionally --json,
 * and Change builds one expected entry. DiffTest makes a second save either with the "edit"
 * subcommand or from a demo::GameSave, and writes it into the demo save's folder, because the
 * module a diff reports is the folder that holds each save. The tests expect status 0 when the
 * saves do not differ, 1 when they do, and 2 for errors, and they check the JSON and the text
 * table side by side.
 */
#include "app/command_line.h"
#include "demo/game_save.h"
#include "save/face_code.h"
#include "save/save_layout.h"
#include "tests/support/demo_game.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>

namespace vantorel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Diffed {
    int status;
    std::string out, err;
    // Holds an empty Json when the run was without --json. It is discarded when the output was not
    // JSON.
    Json document;
};

Diffed Diff(const fs::path& before, const fs::path& after, const fs::path& install, bool json = true) {
    std::vector<std::string> args = {"diff", before.string(), after.string(), "--game", install.string()};
    if (json) args.push_back("--json");
    std::ostringstream out, err;
    const int status = RunCommandLine(args, "/nonexistent", out, err);
    return {status, out.str(), err.str(), json ? Json::parse(out.str(), nullptr, false) : Json()};
}

// Subject and field are Json values so that a test can expect either names or the bare numbers
// that remain when no game folder resolves them.
Json Change(const char* section, Json subject, Json field, Json before, Json after) {
    return {{"section", section},
            {"subject", std::move(subject)},
            {"field", std::move(field)},
            {"before", std::move(before)},
            {"after", std::move(after)}};
}

class DiffTest : public ::testing::Test {
protected:
    // A copy of the demo save beside it (in the same module folder), edited by the command line.
    fs::path Edited(const std::vector<std::string>& actions) {
        // The copy always has the same name and is overwritten, so each call starts from the demo
        // save. Keeping it in the same folder gives it the same module.
        const fs::path copy = game.SaveFile().parent_path() / "edited.sav";
        fs::copy_file(game.SaveFile(), copy, fs::copy_options::overwrite_existing);
        std::vector<std::string> args = {"edit", copy.string(), "--game", game.Install().string()};
        args.insert(args.end(), actions.begin(), actions.end());
        std::ostringstream out, err;
        // The edit must succeed. It also leaves a ".bak" file beside the copy, which the
        // multi-section test diffs against.
        EXPECT_EQ(RunCommandLine(args, "", out, err), 0) << err.str();
        return copy;
    }
    // A save built beside the demo's.
    fs::path Built(const demo::GameSave& save, const char* name) {
        const fs::path file = game.SaveFile().parent_path() / name;
        // The temporary stream is flushed and closed at the end of this statement, before the
        // caller reads the file.
        std::ofstream(file, std::ios::binary) << save.Build().bytes;
        return file;
    }

    testing::DemoGame game;
};

TEST_F(DiffTest, TheDemoWithItselfDoesNotDiffer) {
    const Diffed json = Diff(game.SaveFile(), game.SaveFile(), game.Install());
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.document["differ"], false);
    EXPECT_EQ(json.document["changes"], Json::array());
    EXPECT_EQ(json.document["other"], Json::object());
    EXPECT_EQ(json.document["unexplained_bytes"], 0);
    const Diffed table = Diff(game.SaveFile(), game.SaveFile(), game.Install(), false);
    EXPECT_EQ(table.status, 0);
    const std::string save = game.SaveFile().string();
    // The text table opens with one line for each save: its label, its path, its version and its
    // module.
    EXPECT_EQ(table.out, "a  " + save + "  version 1174  module Native\nb  " + save +
                             "  version 1174  module Native\nthe saves do not differ\n");
}

// The diff says what it compares: each save's version and module (the folder that holds
// it), and whether their records mean the same.
TEST_F(DiffTest, TheSavesVersionsAndModulesComeFirstWithAWarningWhenTheyDiffer) {
    // A copy with the same bytes in a sibling "Pendor" folder differs from the demo only in its
    // module.
    const fs::path otherModule = game.SaveFile().parent_path().parent_path() / "Pendor" / "sg00.sav";
    fs::create_directories(otherModule.parent_path());
    fs::copy_file(game.SaveFile(), otherModule, fs::copy_options::overwrite_existing);
    // A save built for version 1011 differs from the demo only in its version.
    demo::GameSave older(1011);
    const struct {
        fs::path after;
        Json b;
        bool comparable;
    } cases[] = {
        {game.SaveFile(), {{"version", 1174}, {"module", "Native"}}, true},
        {Built(older, "older.sav"), {{"version", 1011}, {"module", "Native"}}, false},
        {otherModule, {{"version", 1174}, {"module", "Pendor"}}, false},
    };
    constexpr const char* kWarning = "these saves are of different versions or modules; most changes are not edits\n";
    for (const auto& c : cases) {
        const Diffed json = Diff(game.SaveFile(), c.after, game.Install());
        // Saves that are not comparable are still diffed, so the status stays 0 or 1 and never
        // becomes an error.
        ASSERT_LE(json.status, 1) << json.err;
        EXPECT_EQ(json.document["a"], Json({{"version", 1174}, {"module", "Native"}})) << c.after;
        EXPECT_EQ(json.document["b"], c.b) << c.after;
        EXPECT_EQ(json.document["comparable"], c.comparable) << c.after;
        const Diffed table = Diff(game.SaveFile(), c.after, game.Install(), false);
        const std::string top = "a  " + game.SaveFile().string() + "  version 1174  module Native\nb  " + c.after.string() +
                                "  version " + json.document["b"]["version"].dump() + "  module " +
                                json.document["b"]["module"].get<std::string>() + "\n";
        EXPECT_EQ(table.out.substr(0, top.size()), top) << table.out;
        // The warning must begin right after the two header lines exactly when the saves are not
        // comparable. When it is absent, find returns npos, which never equals top.size().
        EXPECT_EQ(table.out.find(kWarning) == top.size(), !c.comparable) << table.out;
    }
}

TEST_F(DiffTest, AnEditInEverySectionIsListedOnceAndExplainsEveryByte) {
    // The --hero selection carries over to the actions after it: the relation, equip and carry
    // changes below are all expected on trp_npc1. One --faction-relation action gives two changes,
    // one for each direction, both from -60 to 30.
    const fs::path edited = Edited({"--slot", "3=itm_practice_sword:imod_rusty", "--set", "gold=777", "--skill", "skl_riding=4",
                                    "--renown", "5000", "--hero", "trp_npc1", "--set", "relation=40", "--equip",
                                    "1=itm_long_sword", "--carry", "4=itm_arming_sword", "--member",
                                    "2=trp_swadian_crossbowman:7", "--faction-relation", "fac_commoners:fac_outlaws=30"});
    const Diffed diff = Diff(game.SaveFile(), edited, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    // Changes are expected grouped by section in this order: character, inventory, equipment,
    // members, factions. Within a section they follow subject order.
    const Json expected = {
        Change("character", "trp_player", "gold", 1830, 777),
        Change("character", "trp_player", "skl_riding", 0, 4),
        Change("character", "trp_player", "renown", 1250, 5000),
        Change("character", "trp_npc1", "relation", 5, 40),
        Change("inventory", "slot 3", "item", "itm_arrows", "itm_practice_sword"),
        Change("inventory", "slot 3", "modifier", "imod_fine", "imod_rusty"),
        Change("equipment", "trp_npc1", "equip 1", "itm_no_item:imod_plain", "itm_long_sword:imod_plain"),
        Change("equipment", "trp_npc1", "carry 4", "itm_no_item:imod_plain", "itm_arming_sword:imod_plain"),
        Change("members", "row 2", "troop", "trp_swadian_knight", "trp_swadian_crossbowman"),
        Change("members", "row 2", "count", 5, 7),
        Change("factions", "fac_commoners", "fac_outlaws", -60, 30),
        Change("factions", "fac_outlaws", "fac_commoners", -60, 30),
    };
    EXPECT_EQ(diff.document["changes"], expected);
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
    EXPECT_EQ(diff.document["differ"], true);

    // The save against its backup, which the edit left: the same changes the other way.
    const Diffed back = Diff(fs::path(edited.string() + ".bak"), edited, game.Install());
    // The backup holds the demo's bytes, so diffing it against the edited copy must give exactly
    // the same list.
    EXPECT_EQ(back.document["changes"], expected);

    const Diffed table = Diff(game.SaveFile(), edited, game.Install(), false);
    // The table adds each identifier's display text from the game folder in parentheses and joins
    // before and after with an arrow.
    EXPECT_NE(table.out.find("character  trp_npc1 (波 尔 查)  relation  5 → 40\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("factions  fac_commoners (平 民)  fac_outlaws (不 法 之 徒)  -60 → 30\n"), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("unexplained bytes: 0\n"), std::string::npos) << table.out;
    EXPECT_LT(table.out.find("character  "), table.out.find("inventory  "));

    // Without a game folder the numbers stand for themselves.
    const Diffed numbers = Diff(game.SaveFile(), edited, "/nonexistent");
    ASSERT_EQ(numbers.status, 1) << numbers.err;
    EXPECT_EQ(numbers.document["changes"][0], Change("character", 0, "gold", 1830, 777));
    EXPECT_EQ(numbers.document["changes"][1]["field"], 24);
    EXPECT_EQ(numbers.document["changes"][4], Change("inventory", "slot 3", "item", 14, 1));
    EXPECT_EQ(numbers.document["changes"][10], Change("factions", 1, 2, -60, 30));
}

// A castle given to a lord of another kingdom takes its village of the old kingdom and the
// village's farmers along, and the lord's banner; with a global variable and the player's
// face, each change is listed once. A party is named by its id and its identifier, as
// --party takes it: the identifier may be many parties'.
TEST_F(DiffTest, AFiefAGlobalVariableAndAFaceAreListedOnce) {
    // The face is compared as text in the form FaceCodeText gives, so both the before and after
    // values of the expected change are in that form.
    constexpr const char* kFace = "0x0123456789abcdeffedcba987654321011111111111111118000000000000001";
    const std::string before = FaceCodeText(demo::DemoSaveFields().TroopAt(0).faceKeys);
    // Setting the castle's owner to a lord of another kingdom changes more than was set. The diff
    // expects the faction and banner of the castle, the owner and faction of its village, and the
    // faction of the village's farmers, each listed once.
    const fs::path edited = Edited({"--global", "player_honor=50", "--set", std::string("face=") + kFace, "--party", "p_castle_2",
                                    "--set", "owner=trp_knight_1_1", "--set", "prosperity=90"});
    const Diffed diff = Diff(game.SaveFile(), edited, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    const Json expected = {
        Change("character", "trp_player", "face", before, kFace),
        Change("fiefs", "party 10 p_castle_2", "owner", -1, demo::kDemoLord),
        Change("fiefs", "party 10 p_castle_2", "faction", demo::kDemoVaegirs, demo::kDemoSwadia),
        Change("fiefs", "party 10 p_castle_2", "banner", 0, demo::kDemoLordBanner + demo::kDemoBannerOffset),
        Change("fiefs", "party 10 p_castle_2", "prosperity", 45, 90),
        Change("fiefs", "party 12 p_village_2", "owner", -1, demo::kDemoLord),
        Change("fiefs", "party 12 p_village_2", "faction", demo::kDemoVaegirs, demo::kDemoSwadia),
        Change("parties", "party 16 p_village_farmers", "faction", "fac_kingdom_2", "fac_kingdom_1"),
        Change("globals", "player_honor", "value", 37, 50),
    };
    EXPECT_EQ(diff.document["changes"], expected);
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
    const Diffed table = Diff(game.SaveFile(), edited, game.Install(), false);
    EXPECT_NE(table.out.find("fiefs  party 10 p_castle_2 (Tilbaut Castle)  owner  -1 → 38\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("parties  party 16 p_village_farmers (Burglen Farmers)  faction  fac_kingdom_2"), std::string::npos)
        << table.out;
}

// A quest is named by its index and identifier, as --quest takes them, and the table adds
// its title.
TEST_F(DiffTest, AQuestsDaysAreListedOnce) {
    // One quest is chosen by its index and the other by its identifier. The diff names both as
    // "quest N identifier".
    const fs::path edited = Edited({"--quest", "0", "--set", "expires=3", "--quest", "qst_escort_lady", "--set", "cooldown=20"});
    const Diffed diff = Diff(game.SaveFile(), edited, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.document["changes"], Json({Change("quests", "quest 0 qst_deliver_message", "expires", demo::kDemoQuestExpiry, 3),
                                              Change("quests", "quest 3 qst_escort_lady", "cooldown", demo::kDemoQuestCooldown, 20)}));
    // Quest bytes that changed are explained by the two changes, so they add no count under
    // "other".
    EXPECT_FALSE(diff.document.contains("other") && diff.document["other"].contains("quests"));
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
    const Diffed table = Diff(game.SaveFile(), edited, game.Install(), false);
    EXPECT_NE(table.out.find("quests  quest 3 qst_escort_lady (护 送 {s13}去 {s14})  cooldown  " +
                             std::to_string(demo::kDemoQuestCooldown) + " → 20\n"),
              std::string::npos)
        << table.out;
    // Without the module's quests file, the subject falls back to the bare index.
    game.Remove("Modules/Native/quests.txt");
    EXPECT_EQ(Diff(game.SaveFile(), edited, game.Install()).document["changes"][0]["subject"], "quest 0")
        << "without the module's quests, by its index";
}

TEST_F(DiffTest, SavesOfDifferentLengthsArePairedByTheWalk) {
    const fs::path plain = Built(demo::DemoSaveFields(), "plain.sav");

    // A party more: its record is counted with the parties' other bytes, with the two counts of party records.
    const fs::path moreParties = Built(demo::DemoSaveFields().Party("p_bandits_9", "Bandits", {{31, 4}}), "parties.sav");
    const Diffed party = Diff(plain, moreParties, game.Install());
    ASSERT_EQ(party.status, 1) << party.err;
    EXPECT_EQ(party.document["changes"], Json::array());
    // The growth of the file is the size of the added party record, and the existing comment
    // explains the 2 extra bytes counted with it.
    const auto grown = static_cast<std::int64_t>(fs::file_size(moreParties) - fs::file_size(plain));
    EXPECT_EQ(party.document["other"], Json({{"parties", grown + 2}}));
    EXPECT_EQ(party.document["unexplained_bytes"], 0);

    // A member more: one change, which stands for its stack, the count and its stack record.
    const fs::path moreMembers = Built(demo::DemoSaveFields().Stack({5, 3}), "members.sav");
    const Diffed member = Diff(plain, moreMembers, game.Install());
    ASSERT_EQ(member.status, 1) << member.err;
    // A stack with no counterpart in the plain save has a null "before". Member rows are counted
    // from 0, so the added stack appears as row 8.
    EXPECT_EQ(member.document["changes"], Json({Change("members", "row 8", "stack", nullptr, "trp_swadian_crossbowman")}));
    EXPECT_EQ(member.document["other"], Json::object());
    EXPECT_EQ(member.document["unexplained_bytes"], 0);

    // A longer player name: one change, which stands for the header's and the main party's texts.
    demo::GameSave renamed = demo::DemoSaveFields();
    renamed.PlayerName("Ilsa the Long-Named");
    const Diffed name = Diff(plain, Built(renamed, "renamed.sav"), game.Install());
    ASSERT_EQ(name.status, 1) << name.err;
    // The longer name shifts every later byte, yet the walk pairs the fields, so a single names
    // change covers it.
    EXPECT_EQ(name.document["changes"], Json({Change("names", "player", "name", "Vantorel", "Ilsa the Long-Named")}));
    EXPECT_EQ(name.document["other"], Json::object());
    EXPECT_EQ(name.document["unexplained_bytes"], 0);
}

// A hero's first rename sets his renamed flag and adds his two names before the troop's
// last field: one change either way, the field after the names paired with itself.
TEST_F(DiffTest, AHerosFirstRenameIsOneChangeEitherWay) {
    const fs::path renamed = Edited({"--hero", "trp_npc1", "--set", "name=Borcha the Bold"});
    const Diffed first = Diff(game.SaveFile(), renamed, game.Install());
    ASSERT_EQ(first.status, 1) << first.err;
    // Before the first rename the hero's name reads as an empty string. Diffing in both directions
    // gives the same single change with before and after swapped.
    EXPECT_EQ(first.document["changes"], Json({Change("names", "trp_npc1", "name", "", "Borcha the Bold")}));
    EXPECT_EQ(first.document["other"], Json::object());
    EXPECT_EQ(first.document["unexplained_bytes"], 0);
    const Diffed back = Diff(renamed, game.SaveFile(), game.Install());
    EXPECT_EQ(back.document["changes"], Json({Change("names", "trp_npc1", "name", "Borcha the Bold", "")}));
    EXPECT_EQ(back.document["other"], Json::object());
    EXPECT_EQ(back.document["unexplained_bytes"], 0);
}

TEST_F(DiffTest, PartiesAreListedByIdAndIdentifierAndGlobalVariablesByName) {
    const fs::path plain = Built(demo::DemoSaveFields(), "plain.sav");
    demo::GameSave changed = demo::DemoSaveFields();
    // Party stacks are numbered from 1 in the output, so index 1 here is reported as "stack 2
    // count", from 12 to 20.
    changed.PartyAt(1).stacks[1].count = 20;
    changed.PartyAt(3).ids[2] = 2;  // the lord's faction
    // A third stack pushed onto party 4 appears as "stack 3 stack", with a null before value.
    changed.PartyAt(4).stacks.push_back({31, 5});
    std::string bytes = changed.Build().bytes;
    // The built bytes are walked to find the global variable's slot, and the walk must be exact
    // before that offset can be trusted.
    const SaveLayout layout = WalkSave(bytes, [] {});
    ASSERT_TRUE(layout.Exact);
    const std::int64_t value = 4600;
    // Global variables are 8-byte values. 4600 is written in host byte order over player_honor's
    // slot, which the plain save holds as 37.
    std::memcpy(bytes.data() + layout.GlobalVariables.SlotPos(demo::kDemoHonor), &value, 8);
    const fs::path edited = game.SaveFile().parent_path() / "changed.sav";
    std::ofstream(edited, std::ios::binary) << bytes;

    const Diffed diff = Diff(plain, edited, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.document["changes"], Json({Change("parties", "party 1 p_town_1", "stack 2 count", 12, 20),
                                              Change("parties", "party 3 p_lord_3", "faction", "fac_commoners", "fac_outlaws"),
                                              Change("parties", "party 4 p_looters_7", "stack 3 stack", nullptr, "trp_sea_raider"),
                                              Change("globals", "player_honor", "value", 37, 4600)}));
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
    const Diffed table = Diff(plain, edited, game.Install(), false);
    EXPECT_NE(table.out.find("parties  party 1 p_town_1 (Sargoth)  stack 2 count  12 → 20\n"), std::string::npos) << table.out;
}

// Every bit of a stack's flags belongs to the stack's change: a stack that another takes the
// place of, with other flags, is one change; flags that alone differ are listed as such, and
// the prisoner's bit among other bits is the stack's prisoner field.
TEST_F(DiffTest, AStacksFlagBitsArePartOfItsChange) {
    const fs::path plain = Built(demo::DemoSaveFields(), "plain.sav");
    demo::GameSave changed = demo::DemoSaveFields();
    // Member rows keep 0-based numbers while party stacks are 1-based. Main-party stacks 2 and 3
    // are reported as rows 2 and 3, and party 1's stack 0 as "stack 1".
    changed.PartyAt(1).stacks[0].flags = 2;
    // Replacing the whole stack with another troop and other flags is expected as a single troop
    // change, with no separate flags entry.
    changed.PartyAt(4).stacks[0] = {7, 11, 2, 4};
    changed.MainParty().stacks[2].flags = 8;
    changed.MainParty().stacks[3].flags = 8 | 1;  // a prisoner now, with another bit
    const Diffed diff = Diff(plain, Built(changed, "flags.sav"), game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.document["changes"], Json({Change("members", "row 2", "flags", 0, 8), Change("members", "row 3", "prisoner", 0, 1),
                                              Change("parties", "party 1 p_town_1", "stack 1 flags", 0, 2),
                                              Change("parties", "party 4 p_looters_7", "stack 1 troop", "trp_sea_raider",
                                                     "trp_swadian_knight")}));
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
}

// A relation that is not a number, set to one, is a change (null in JSON, as show gives it).
TEST_F(DiffTest, ARelationThatWasNotANumberIsAChange) {
    const std::string plain = testing::ReadHostFile(game.SaveFile());
    const SaveLayout layout = WalkSave(plain, [] {});
    ASSERT_TRUE(layout.Exact);
    const auto withRelation = [&](float relation, const char* name) {
        std::string bytes = plain;
        // Relations are 4-byte floats. This writes the third entry of faction 1's relations, which
        // the diff reports as fac_commoners toward fac_outlaws.
        std::memcpy(bytes.data() + layout.Factions[1].RelationsPos + 4 * 2, &relation, 4);
        const fs::path file = game.SaveFile().parent_path() / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    };
    const fs::path nan = withRelation(std::numeric_limits<float>::quiet_NaN(), "nan.sav");
    const fs::path set = withRelation(0.3f, "set.sav");
    // The NaN side is null in JSON and "nan" in the table. 0.3f is reported as 30, on the same
    // scale as the -60 and 30 of the edit test.
    const Diffed diff = Diff(nan, set, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.document["changes"], Json({Change("factions", "fac_commoners", "fac_outlaws", nullptr, 30)}));
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
    const Diffed table = Diff(nan, set, game.Install(), false);
    EXPECT_NE(table.out.find("factions  fac_commoners (平 民)  fac_outlaws (不 法 之 徒)  nan → 30\n"), std::string::npos)
        << table.out;
}

// A field that a section reads whose bytes differ while its value does not is unexplained:
// a proficiency of 0.0 against -0.0.
TEST_F(DiffTest, BytesOfAFieldWhoseValueIsTheSameAreUnexplained) {
    demo::GameSave zero = demo::DemoSaveFields(), negativeZero = demo::DemoSaveFields();
    // 0.0 and -0.0 differ only in the float's sign bit. So exactly one byte of the file differs,
    // yet the compared values are equal and no change is listed.
    zero.TroopAt(0).proficiencies[6] = 0.f;
    negativeZero.TroopAt(0).proficiencies[6] = -0.f;
    const fs::path a = Built(zero, "zero.sav"), b = Built(negativeZero, "negative-zero.sav");
    const Diffed diff = Diff(a, b, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.document["changes"], Json::array());
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 1);
    EXPECT_EQ(diff.document["differ"], true);
    const Diffed table = Diff(a, b, game.Install(), false);
    EXPECT_NE(table.out.find("\nunexplained bytes: 1\n"), std::string::npos) << table.out;
}

TEST_F(DiffTest, AFaceIsOneChangeWithThePlayersCopyNearTheEnd) {
    const std::string plain = testing::ReadHostFile(game.SaveFile());
    const SaveLayout layout = WalkSave(plain, [] {});
    ASSERT_TRUE(layout.Exact);
    std::string bytes = plain;
    // Reads kFaceBytes bytes at pos and renders them as face-code text, to build the expected
    // before and after values.
    const auto code = [](const std::string& b, std::int32_t pos) {
        return FaceCodeText(FaceWordsOf(std::span<const std::uint8_t, kFaceBytes>(
            reinterpret_cast<const std::uint8_t*>(b.data()) + pos, kFaceBytes)));
    };
    const std::int32_t player = layout.Player().FaceKeysPos, borcha = layout.Hero(demo::kDemoCompanion)->FaceKeysPos;
    // The player's face byte and its copy near the end of the file are flipped with the same mask
    // so they stay equal. The test expects this pair of byte edits to give one player face change
    // and no unexplained bytes.
    bytes[static_cast<std::size_t>(player) + 3] ^= 0x5A;
    bytes[bytes.size() - kFaceKeysCopyFromEnd + 3] ^= 0x5A;  // the copy of the player's first face words
    // Only the companion's face is changed here, with no copy to match, and it is expected as its
    // own change.
    bytes[static_cast<std::size_t>(borcha) + 30] ^= 0x0F;
    const fs::path edited = game.SaveFile().parent_path() / "face.sav";
    std::ofstream(edited, std::ios::binary) << bytes;

    const Diffed diff = Diff(game.SaveFile(), edited, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.document["changes"], Json({Change("character", "trp_player", "face", code(plain, player), code(bytes, player)),
                                              Change("character", "trp_npc1", "face", code(plain, borcha), code(bytes, borcha))}));
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
}

TEST_F(DiffTest, AFileThatDoesNotWalkIsAnErrorThatNamesIt) {
    std::string bytes = testing::ReadHostFile(game.SaveFile());
    // Cutting 7 bytes makes the save fail to walk. The error must name the broken file whichever
    // side of the diff it is on.
    bytes.resize(bytes.size() - 7);
    const fs::path broken = game.SaveFile().parent_path() / "broken.sav";
    std::ofstream(broken, std::ios::binary) << bytes;
    for (const auto& [a, b] : {std::pair{game.SaveFile(), broken}, std::pair{broken, game.SaveFile()}}) {
        const Diffed diff = Diff(a, b, game.Install());
        EXPECT_EQ(diff.status, 2);
        EXPECT_NE(diff.err.find("broken.sav does not walk by its structure"), std::string::npos) << diff.err;
        EXPECT_EQ(Json::parse(diff.out)["exit"], 2) << "with --json the error is the output's one object";
    }
    const Diffed missing = Diff(game.SaveFile(), game.SaveFile().string() + ".none", game.Install());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("sg00.sav.none"), std::string::npos) << missing.err;
    // The same err stream gathers the messages of the three calls below, so the two find checks
    // search them all together.
    std::ostringstream out, err;
    const std::string save = game.SaveFile().string();
    EXPECT_EQ(RunCommandLine({"diff", save}, "", out, err), 2);
    // One save, three saves, and an edit action are each usage errors, since diff takes exactly
    // two saves.
    EXPECT_EQ(RunCommandLine({"diff", save, save, save}, "", out, err), 2);
    EXPECT_EQ(RunCommandLine({"diff", save, save, "--set", "gold=1"}, "", out, err), 2);
    EXPECT_NE(err.str().find("diff compares two saves"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("diff takes only the two saves"), std::string::npos) << err.str();
}

TEST(DiffRealSave, TheRealSaveAndItsEditedCopy) {
    VANTOREL_REQUIRE_REALDATA();
    testing::DemoGame game(testing::GameCopy::RealNative);
    const std::string save = game.SaveFile().string();
    std::ostringstream out, err;
    // Faction numbers 15 and 19 in the edit come back named fac_kingdom_1 and fac_kingdom_5,
    // resolved through the module's names.
    ASSERT_EQ(RunCommandLine({"edit", save, "--game", game.Install().string(), "--set", "gold=4321", "--faction-relation",
                              "15:19=55", "--hero", "trp_npc5", "--set", "relation=33", "--carry", "2=itm_arrows"},
                             "", out, err),
              0)
        << err.str();
    // The edit left the original bytes in the .bak file, which serves here as the "before" save.
    const Diffed diff = Diff(save + ".bak", save, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    std::vector<std::string> listed;
    // Each change is flattened to one string so the whole list can be compared in order.
    for (const Json& change : diff.document["changes"])
        listed.push_back(change["section"].get<std::string>() + " " + change["subject"].dump() + " " +
                         change["field"].dump() + " " + change["after"].dump());
    EXPECT_EQ(listed, (std::vector<std::string>{"character \"trp_player\" \"gold\" 4321", "character \"trp_npc5\" \"relation\" 33",
                                                "equipment \"trp_npc5\" \"carry 2\" \"itm_arrows:imod_plain\"",
                                                "factions \"fac_kingdom_1\" \"fac_kingdom_5\" 55",
                                                "factions \"fac_kingdom_5\" \"fac_kingdom_1\" 55"}))
        << "the factions of the 1168 save known by their names in the 1174 module";
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
}

// The edits that change the file's length, each one change: a rename of the player, a
// faction, a fief and a lord (with the party he leads), a stack added to the main party
// and one removed from a town's garrison.
TEST(DiffRealSave, RenamesAndStacksAddedOrRemovedAreOneChangeEach) {
    VANTOREL_REQUIRE_REALDATA();
    testing::DemoGame game(testing::GameCopy::RealNative);
    const std::string save = game.SaveFile().string();
    std::ostringstream out, err;
    // These edits change the file's length: names are set for the player, faction 3, a town and a
    // lord, one member is added to the main party, and one stack is removed from a town's
    // garrison.
    ASSERT_EQ(RunCommandLine({"edit", save, "--game", game.Install().string(), "--set", "name=伊尔莎", "--add-member",
                              "trp_swadian_knight:5", "--faction", "3", "--set", "name=Vaegir",
                              "--party", "p_town_1", "--set", "name=New Sargoth", "--remove-member", "3",
                              "--hero", "trp_kingdom_1_lord", "--set", "name=Harlaus the Great"},
                             "", out, err),
              0)
        << err.str();
    const Diffed diff = Diff(save + ".bak", save, game.Install());
    ASSERT_EQ(diff.status, 1) << diff.err;
    std::vector<std::string> listed;
    for (const Json& change : diff.document["changes"])
        listed.push_back(change["section"].get<std::string>() + " " + change["subject"].dump() + " " +
                         change["field"].dump() + " " + change["after"].dump());
    // Seven changes are expected in all. Six of them are looked up by their text, so the order is
    // not asserted.
    EXPECT_EQ(listed.size(), 7u) << ::testing::PrintToString(listed);
    for (const char* expected : {"names \"player\" \"name\" \"伊 尔 莎 \"", "names \"party 21 p_town_1\" \"name\" \"New Sargoth\"",
                                 "names \"party 245 pt_kingdom_hero_party\" \"name\" \"Harlaus the Great's Party\"",
                                 "names \"trp_kingdom_1_lord\" \"name\" \"Harlaus the Great\"",
                                 "members \"row 3\" \"stack\" \"trp_swadian_knight\"", "parties \"party 21 p_town_1\" \"stack 3 stack\" null"})
        EXPECT_NE(std::ranges::find(listed, std::string(expected)), listed.end()) << expected << " in " << ::testing::PrintToString(listed);
    EXPECT_EQ(diff.document["other"], Json::object()) << "the lord's first rename is his names' change";
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
}

// A lord renamed in Chinese: his party is named as the Chinese release names it.
TEST(DiffRealSave, ALordRenamedInChineseLeadsAPartyNamedInTheChineseStyle) {
    VANTOREL_REQUIRE_REALDATA();
    testing::DemoGame game(testing::GameCopy::RealNative);
    const std::string save = game.SaveFile().string();
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine({"edit", save, "--game", game.Install().string(), "--hero", "trp_kingdom_1_lord", "--set", "name=哈劳斯"},
                             "", out, err),
              0)
        << err.str();
    const Diffed diff = Diff(save + ".bak", save, game.Install());
    // The lord's party name is rewritten to the form built from his new name, as a names change
    // alongside his own first rename.
    EXPECT_EQ(diff.document["changes"], Json({Change("names", "party 245 pt_kingdom_hero_party", "name", "哈 劳 斯 国 王\u3000的 部 队 ",
                                                     "哈 劳 斯\u3000的 部 队 "),
                                              Change("names", "trp_kingdom_1_lord", "name", "", "哈 劳 斯 ")}));
    EXPECT_EQ(diff.document["other"], Json::object());
    EXPECT_EQ(diff.document["unexplained_bytes"], 0);
}

}  // namespace
}  // namespace vantorel

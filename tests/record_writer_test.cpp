/*
 * Tests WriteFromRecords, which rebuilds a save from its walked records while applying edits that
 * may change lengths: names, main-party stacks and other parties' stacks. Without edits it must
 * reproduce generated saves of seven versions, the demo save and the real saves byte for byte. For
 * each edit case on a generated save and on two real saves, ChangedRecords pairs the sections and
 * records of the walks before and after. The set of changed records must equal the one the case
 * expects, and the rewritten file must walk exactly and show the edit. Two further tests check the
 * entry made for an added main-party stack and the refusal of a move across stack 32.
 */
#include "demo/game_save.h"
#include "save/record_writer.h"
#include "save/save_layout.h"
#include "tests/support/paths.h"
#include "text/codepage.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

namespace vantorel {
namespace {

using demo::GameSave;
using demo::StackFields;

// The walk runs with a no-op pump.
SaveLayout Walk(std::string_view bytes) { return WalkSave(bytes, [] {}); }

std::string Written(const std::string& bytes, const LengthEdits& edits, const std::map<std::int32_t, std::vector<StackValues>>& parties = {}) {
    // The original is walked here, so the edits apply to positions from the unedited bytes.
    return WriteFromRecords(bytes, Walk(bytes), {edits, parties, 7}, [] {});
}

// A party of the player, a companion (troop 5), two regular stacks and a prisoner stack,
// and a town holding a garrison.
std::string GeneratedSave(std::int32_t version) {
    GameSave save(version);
    // Troop 5 becomes a hero, so its stack in the main party is a companion rather than a regular
    // stack.
    save.TroopAt(5).flags = kHeroFlag;
    for (const StackFields& stack : {StackFields{5, 1}, StackFields{7, 12, 3}, StackFields{9, 4}, StackFields{11, 2, 0, 1}})
        save.Stack(stack);
    save.Party("p_town_1", "Praven", {{7, 30, 2}, {9, 10}});
    return save.Build().bytes;
}

std::string RealSave(const char* name) { return testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name); }

// The records whose bytes differ between two saves, paired by the walks' sections and
// their records: "parties 0"; a section whose records differ in number, or without
// records, as its name alone.
std::set<std::string> ChangedRecords(std::string_view a, std::string_view b) {
    // Both files are walked independently and compared section by section, up to the shorter
    // section list.
    const SaveLayout la = Walk(a), lb = Walk(b);
    std::set<std::string> changed;
    EXPECT_EQ(la.Sections.size(), lb.Sections.size());
    for (std::size_t s = 0; s < std::min(la.Sections.size(), lb.Sections.size()); ++s) {
        const SectionLayout &sa = la.Sections[s], &sb = lb.Sections[s];
        const auto bytes = [](std::string_view file, std::int32_t pos, std::int32_t end) {
            return file.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(end - pos));
        };
        // A section whose record counts differ, or which has no records, can only be compared
        // whole. It is then reported by its name alone.
        if (sa.RecordPos.size() != sb.RecordPos.size() || sa.RecordPos.empty()) {
            if (bytes(a, sa.Pos, sa.End) != bytes(b, sb.Pos, sb.End)) changed.insert(std::string(sa.Name));
            continue;
        }
        // Record r ends where record r + 1 starts, and the last record ends at the section's end.
        const auto recordEnd = [](const SectionLayout& section, std::size_t r) {
            return r + 1 < section.RecordPos.size() ? section.RecordPos[r + 1] : section.End;
        };
        // The bytes before the first record belong to the section itself, so a change there is
        // reported as, for example, "parties" rather than "parties 0".
        if (bytes(a, sa.Pos, sa.RecordPos[0]) != bytes(b, sb.Pos, sb.RecordPos[0])) changed.insert(std::string(sa.Name));
        for (std::size_t r = 0; r < sa.RecordPos.size(); ++r)
            if (bytes(a, sa.RecordPos[r], recordEnd(sa, r)) != bytes(b, sb.RecordPos[r], recordEnd(sb, r)))
                changed.insert(std::string(sa.Name) + " " + std::to_string(r));
    }
    return changed;
}

// The walk's cross-checks of the written save: it ends at its last byte (which checks the
// face keys' copy and the main party's first stack), and the header's level is troop 0's.
void ExpectConsistent(std::string_view written) {
    const SaveLayout layout = Walk(written);
    // Exact means the walk reached the last byte and every cross-check held. Otherwise the message
    // shows where and on which field it stopped.
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    // The main party's first stack must still be troop 0, the player.
    EXPECT_EQ(layout.MainParty().Stacks.front().Troop, 0);
    EXPECT_EQ(layout.MainParty().Identifier, "p_main_party");
}

TEST(RecordWriterTest, WithoutAnEditEveryGeneratedVersionIsWrittenByteForByte) {
    // These are the same versions the layout tests build.
    for (const std::int32_t version : {1011, 1100, 1140, 1143, 1144, 1168, 1174}) {
        const std::string bytes = GeneratedSave(version);
        EXPECT_EQ(Written(bytes, {}), bytes) << version;
    }
}

TEST(RecordWriterTest, WithoutAnEditTheDemoAndTheRealSavesAreWrittenByteForByte) {
    const std::string demo = testing::ReadHostFile(testing::DemoDir() / "Savegames/Native/sg00.sav");
    EXPECT_EQ(Written(demo, {}), demo);
    VANTOREL_REQUIRE_REALDATA();
    for (const char* name : {"sg00.sav", "sg01.sav"}) {
        const std::string bytes = RealSave(name);
        EXPECT_EQ(Written(bytes, {}), bytes) << name;
    }
}

// One edit, and the records it may change: each a section's name, or its name and the
// record's index (the walk's order), given the original's walk.
struct EditCase {
    const char* name;
    std::function<std::pair<LengthEdits, std::map<std::int32_t, std::vector<StackValues>>>(const SaveLayout&)> edit;
    std::function<std::set<std::string>(const SaveLayout&)> records;
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

// Heroes.at(1) is the second hero the walk found. It throws when the save has only one hero.
std::int32_t FirstOtherHero(const SaveLayout& layout) { return layout.Heroes.at(1).Troop; }
std::int32_t FirstRegularTroop(const SaveLayout& layout) {
    // The search starts at troop 1, skipping the player, and returns the first troop the layout
    // does not mark as a hero.
    std::int32_t troop = 1;
    while (layout.IsHero(troop)) ++troop;
    return troop;
}
std::string Record(const char* section, std::size_t k) { return std::string(section) + " " + std::to_string(k); }
// Parties lists only the walked parties, so party k is converted to its record number within the
// parties section.
std::string PartyRecord(const SaveLayout& layout, std::size_t k) { return Record("parties", static_cast<std::size_t>(layout.Parties.at(k).Record)); }
using Edits = std::pair<LengthEdits, std::map<std::int32_t, std::vector<StackValues>>>;
template <typename Set>
Edits Made(Set set) {
    LengthEdits edits;
    set(edits);
    return {edits, {}};
}

// A renamed player changes the header and the main party's record, since the main party carries
// the player's name, as the check after the second walk confirms.
const EditCase kEditCases[] = {
    {"PlayerLonger", [](const SaveLayout&) { return Made([&](LengthEdits& e) { e.PlayerName = "Sir Ilsa of the Long Name"; }); },
     [](const SaveLayout& l) { return std::set<std::string>{"header", PartyRecord(l, 0)}; }},
    {"PlayerShorter", [](const SaveLayout&) { return Made([&](LengthEdits& e) { e.PlayerName = "I"; }); },
     [](const SaveLayout& l) { return std::set<std::string>{"header", PartyRecord(l, 0)}; }},
    {"PlayerChinese", [](const SaveLayout&) { return Made([&](LengthEdits& e) { e.PlayerName = "伊 尔 莎 "; }); },
     [](const SaveLayout& l) { return std::set<std::string>{"header", PartyRecord(l, 0)}; }},
    {"Faction", [](const SaveLayout&) { return Made([&](LengthEdits& e) { e.FactionNames = {{1, "The Kingdom of Rhodok Hills"}}; }); },
     [](const SaveLayout&) { return std::set<std::string>{Record("factions", 1)}; }},
    {"Party", [](const SaveLayout& l) { return Made([&](LengthEdits& e) { e.PartyNames = {{l.Parties.at(1).Id, "New Praven"}}; }); },
     [](const SaveLayout& l) { return std::set<std::string>{PartyRecord(l, 1)}; }},
    {"Hero", [](const SaveLayout& l) { return Made([&](LengthEdits& e) { e.HeroNames = {{FirstOtherHero(l), "Borcha the Bold"}}; }); },
     [](const SaveLayout& l) { return std::set<std::string>{Record("troops", static_cast<std::size_t>(FirstOtherHero(l)))}; }},
    {"MainStackAdded",
     [](const SaveLayout& l) {
         LengthEdits edits;
         // Adding a main stack also changes the party stack records section. Its record count
         // changes, so it is reported by name alone.
         edits.MainStacks.push_back({StackValues{FirstRegularTroop(l), 9, 2, 0}, 0});
         return Edits{edits, {}};
     },
     [](const SaveLayout& l) { return std::set<std::string>{PartyRecord(l, 0), "party stack records"}; }},
    {"MainStackRemoved",
     [](const SaveLayout&) {
         LengthEdits edits;
         // An empty value with 1 removes stack 1, the first stack after the player's.
         edits.MainStacks.push_back({std::nullopt, 1});
         return Edits{edits, {}};
     },
     // A hero's stack has no entry to lose.
     [](const SaveLayout& l) {
         // A hero's stack has no record in party stack records, so only the main party's record
         // changes.
         if (l.IsHero(l.Stacks().at(1).Troop)) return std::set<std::string>{PartyRecord(l, 0)};
         return std::set<std::string>{PartyRecord(l, 0), "party stack records"};
     }},
    {"PartyStackAdded",
     [](const SaveLayout& l) {
         std::vector<StackValues> stacks;
         // Party 1's stacks are copied and a new regular stack is put in front. The whole list
         // replaces the party's stacks, which changes that party's record alone.
         for (const StackLayout& s : l.Parties.at(1).Stacks) stacks.push_back({s.Troop, s.Count, s.Wounded, s.Flags});
         stacks.insert(stacks.begin(), StackValues{FirstRegularTroop(l), 5, 0, 0});
         return Edits{{}, {{l.Parties.at(1).Id, stacks}}};
     },
     [](const SaveLayout& l) { return std::set<std::string>{PartyRecord(l, 1)}; }},
};

class RecordWriterEditTest : public ::testing::TestWithParam<std::tuple<EditCase, const char*>> {};

TEST_P(RecordWriterEditTest, TheSaveWalksAndChangesOnlyTheEditedRecords) {
    const auto& [edit, file] = GetParam();
    std::string bytes;
    // "generated" builds a save of version 1174; any other name reads that real save.
    if (std::string_view(file) == "generated") bytes = GeneratedSave(1174);
    else {
        VANTOREL_REQUIRE_REALDATA();
        bytes = RealSave(file);
    }
    const SaveLayout layout = Walk(bytes);
    // Removing stack 1 needs at least two stacks in the main party.
    if (std::string_view(edit.name) == "MainStackRemoved" && layout.Stacks().size() < 2) GTEST_SKIP() << "the main party has only the player's stack";
    const auto [edits, parties] = edit.edit(layout);
    const std::string written = Written(bytes, edits, parties);
    ExpectConsistent(written);
    EXPECT_EQ(ChangedRecords(bytes, written), edit.records(layout));
    // The second load shows the edit.
    const SaveLayout again = Walk(written);
    // PlayerName is optional and is checked only when the case set it.
    if (edits.PlayerName) {
        EXPECT_EQ(again.PlayerName, SystemCodePage().FromUtf8(*edits.PlayerName));
        EXPECT_EQ(again.MainParty().Name, again.PlayerName);
    }
    for (const auto& [f, name] : edits.FactionNames) {
        EXPECT_EQ(again.Factions[static_cast<std::size_t>(f)].Name, SystemCodePage().FromUtf8(name));
        EXPECT_TRUE(again.Factions[static_cast<std::size_t>(f)].Renamed);
    }
    for (const auto& [id, name] : edits.PartyNames) EXPECT_EQ(again.Party(id)->Name, SystemCodePage().FromUtf8(name));
    for (const auto& [troop, name] : edits.HeroNames) EXPECT_EQ(again.Hero(troop)->Name, SystemCodePage().FromUtf8(name));
    for (const auto& [id, stacks] : parties) EXPECT_EQ(again.Party(id)->Stacks.front().Troop, stacks.front().Troop);
    if (!edits.MainStacks.empty()) {
        // The expected count adds one for an added stack and subtracts one for a removed one. For
        // example, 5 stacks plus an add gives 6.
        const std::size_t expected = layout.Stacks().size() + (edits.MainStacks.front().Added ? 1 : 0) - (edits.MainStacks.front().Added ? 0 : 1);
        EXPECT_EQ(again.Stacks().size(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, RecordWriterEditTest,
                         ::testing::Combine(::testing::ValuesIn(kEditCases), ::testing::Values("generated", "sg00.sav", "sg01.sav")),
                         [](const auto& param_info) {
                             std::string file = std::get<1>(param_info.param);
                             // "sg00.sav" becomes "sg00". "generated" has no dot, so find returns
                             // npos and substr keeps the whole string.
                             file = file.substr(0, file.find('.'));
                             return std::string(std::get<0>(param_info.param).name) + "_" + file;
                         });

TEST(RecordWriterTest, AStackAddedToTheMainPartyGetsAFreshEntryBeforeThePrisoners) {
    const std::string bytes = GeneratedSave(1174);
    const SaveLayout layout = Walk(bytes);
    // A stack of 6 men of troop 13 is added to the main stacks read from the file. The result has
    // 6 stacks: player, companion, two regular stacks, the new one and the prisoners.
    const MainPartyStacks main = ChangedMainStacks(MainStacksOf(bytes, layout), layout, {{StackValues{13, 6, 0, 0}, 0}}, 1);
    ASSERT_EQ(main.Order.Stacks.size(), 6u);
    EXPECT_EQ(main.Order.Stacks[4].Troop, 13) << "members come before the prisoners";
    // Entry 4 is the new stack's record and must have the full length.
    const std::string& entry = main.Entries[4];
    ASSERT_EQ(entry.size(), static_cast<std::size_t>(kFullStackRecord));
    EXPECT_EQ(entry.substr(0, 8), std::string(8, '\0')) << "experience 0, no upgradeable men";
    // After the first 8 bytes, every 4-byte field of the fresh entry must be non-zero.
    for (std::size_t d = 8; d < entry.size(); d += 4) EXPECT_NE(entry.substr(d, 4), std::string(4, '\0')) << "dna " << d;
    // The prisoners' entry moves from index 4 to index 5 unchanged.
    EXPECT_EQ(main.Entries[5], MainStacksOf(bytes, layout).Entries[4]) << "the prisoners keep their entry";
}

TEST(RecordWriterTest, AStackMovedAcrossStack32IsRefusedAndNothingIsWritten) {
    GameSave save(1174);
    // These are 32 stacks of troops 7, 8 and 9 in turn, so the party holds 33 stacks with the
    // player's.
    for (int k = 1; k < 33; ++k) save.Stack({7 + k % 3, 2});
    const std::string bytes = save.Build().bytes;
    LengthEdits edits;
    // Removing stack 1 shifts every later stack down one place, which moves the stack at 32 to 31.
    edits.MainStacks.push_back({std::nullopt, 1});
    try {
        Written(bytes, edits);
        FAIL() << "a regular stack moved from 32 to 31 needs dnas the save does not hold";
    } catch (const EditorError& error) {
        EXPECT_NE(std::string(error.what()).find("across stack 32"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("nothing was written"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace vantorel

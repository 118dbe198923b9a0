// The party and renown rules on decoded values, without a window.
#include "save/party_edits.h"

#include "demo/game_save.h"
#include "save/fiefs.h"
#include "save/party.h"
#include "save/save_format.h"
#include "save/save_stream.h"
#include "save/record_writer.h"
#include "save/stack_list_edits.h"
#include "tests/support/case_name.h"
#include "tests/support/saved_bytes.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// The demo troop number used below for regular stacks, both added to the main party and held
// prisoner.
constexpr std::int32_t kDemoSwadianFootman = 4;

// A save's main party as the load decodes it, with its layout and troop names t0, t1, ...
struct DecodedParty {
    // Builds the save bytes, loads them and walks the layout. A walk that is not exact throws, so
    // a test stops here instead of reading a half-known layout. Naming troop rows t0, t1, ...
    // makes the refusal texts predictable.
    explicit DecodedParty(const demo::GameSave& save) {
        const std::string bytes = save.Build().bytes;
        stream.LoadFromBytes(bytes);
        layout = WalkSave(stream.Bytes(), [] {});
        if (!layout.Exact) throw std::runtime_error("the built save does not walk: " + layout.StoppedField);
        LoadMainPartyStacks(stream, layout, party, [] {}, [](int) {});
        for (std::size_t t = 0; t < layout.TroopHero.size(); ++t) names.SetRow(static_cast<int>(t), "t" + std::to_string(t));
    }
    // Members are numbered from 1 to MemberCount, so index 0 of MemberPrisoner is skipped.
    std::vector<std::string> Flags() const {
        std::vector<std::string> flags;
        for (int k = 1; k <= party.MemberCount; ++k) flags.push_back(party.MemberPrisoner[k]);
        return flags;
    }
    SaveStream stream;
    SaveLayout layout;
    Party party;
    RowList names;
};

// The demo player with these stacks; troop 36 is a hero.
demo::GameSave WithStacks(const std::vector<demo::StackFields>& stacks) {
    // The stacks are added in order after the demo player's own, so the first one given becomes
    // member 1.
    demo::GameSave save = demo::DemoPlayer();
    for (const demo::StackFields& stack : stacks) save.Stack(stack);
    return save;
}

struct ChangeCase {
    const char* name;
    int member, troop;
    std::string count;
    std::optional<std::string> refusal;  // the message, or the change goes through
    std::string woundedAfter;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeMemberTest : public ::testing::TestWithParam<ChangeCase> {};

// The party's member 1 is hero 36, and member 2 is troop 7 with 5 men, 4 of them wounded. A
// refused change must leave that member's troop as it was.
TEST_P(ChangeMemberTest, ChangesARegularOrAHeroOnlyIntoItsOwnKind) {
    const ChangeCase& c = GetParam();
    DecodedParty decoded(WithStacks({{36, 1}, {7, 5, 4}}));
    // A copy taken before the edit, so a refused change can be shown to leave the member's troop
    // untouched.
    const Party before = decoded.party;
    if (c.refusal) {
        try {
            ChangeMember(decoded.party, decoded.layout, decoded.names, c.member, c.troop, c.count);
            FAIL() << "not refused";
        } catch (const EditorError& error) {
            EXPECT_EQ(error.what(), *c.refusal);
        }
        EXPECT_EQ(decoded.party.MemberTroop[c.member], before.MemberTroop[c.member]) << "nothing changed";
        return;
    }
    ChangeMember(decoded.party, decoded.layout, decoded.names, c.member, c.troop, c.count);
    EXPECT_EQ(decoded.party.MemberTroop[c.member], std::to_string(c.troop));
    EXPECT_EQ(decoded.party.MemberNumber[c.member], c.count);
    EXPECT_EQ(decoded.party.MemberWounded[c.member], c.woundedAfter);
}

// The changes below move member 2 from 5 men (4 wounded) to troop 9. A count of 40 keeps the 4
// wounded, while a count of 3 lowers them to 3. The refused cases expect the exact message, with
// troop names from DecodedParty.
INSTANTIATE_TEST_SUITE_P(Members, ChangeMemberTest, ::testing::Values(
    ChangeCase{"RegularToRegularKeepsTheWounded", 2, 9, "40", std::nullopt, "4"},
    ChangeCase{"FewerMenThanWoundedLowersThem", 2, 9, "3", std::nullopt, "3"},
    ChangeCase{"HeroStaysAHero", 1, 36, "1", std::nullopt, "0"},
    ChangeCase{"RegularToHero", 2, 36, "1",
               "\"t7\" (troop 7) is a regular troop and \"t36\" (troop 36) is a hero: a member cannot change between a "
               "hero and a regular troop.", ""},
    ChangeCase{"HeroToRegular", 1, 9, "1",
               "\"t36\" (troop 36) is a hero and \"t9\" (troop 9) is a regular troop: a member cannot change between a "
               "hero and a regular troop.", ""}),
    testing::CaseName);

// The stacks of a party other than the main one: read where the walk placed them, and
// only the changed stacks written, named after the party.
TEST(PartyStacksCodec, ReadsAnyPartysStacksAndWritesOnlyTheChangedOnes) {
    // The party at index 1 is a town holding two stacks, read where the walk placed them.
    const std::string bytes = demo::GameSave(1174).Build().bytes;
    SaveStream stream;
    stream.LoadFromBytes(bytes);
    const SaveLayout layout = WalkSave(stream.Bytes(), [] {});
    ASSERT_TRUE(layout.Exact) << layout.StoppedField;
    const PartyLayout& town = *layout.Party(1);
    PartyStacks stacks;
    LoadPartyStacks(stream, town, stacks, [] {});
    EXPECT_EQ(stacks.Identifier, "p_town_1");
    ASSERT_EQ(stacks.Stacks.size(), 2u);
    // StackValues are troop, count, wounded and flags, in that order.
    EXPECT_EQ(stacks.Stacks[0], (StackValues{14, 40, 3, 0}));
    EXPECT_EQ(stacks.Stacks[1], (StackValues{15, 12, 0, 0}));
    // Encoding unchanged stacks yields no regions to write.
    EncodePartyStacks(stacks);
    EXPECT_TRUE(PartyStackRegions(stacks).empty()) << "nothing changed";

    stacks.Stacks[1].Count = 70;
    stacks.Stacks[1].Wounded = 5;
    EncodePartyStacks(stacks);
    const std::vector<EditedRegion> regions = PartyStackRegions(stacks);
    ASSERT_EQ(regions.size(), 1u);
    // Stacks[1] is the second stack, so the name counts from 1 while the vector counts from 0.
    EXPECT_EQ(regions[0].Name, "stack 2 of p_town_1") << "a party's rows count from 1";
    EXPECT_EQ(regions[0].First, town.Stacks[1].Pos);
    WriteRegions(stream, regions, [] {});
    const SaveLayout written = WalkSave(stream.Bytes(), [] {});
    ASSERT_TRUE(written.Exact) << written.StoppedField;
    EXPECT_EQ(written.Party(1)->Stacks[1].Count, 70);
    EXPECT_EQ(written.Party(1)->Stacks[1].Wounded, 5);
    // Every byte before the changed stack is untouched by WriteRegions.
    EXPECT_EQ(std::string(stream.Bytes()).substr(0, static_cast<std::size_t>(town.Stacks[1].Pos)),
              bytes.substr(0, static_cast<std::size_t>(town.Stacks[1].Pos)));
    // An empty result means the only differences are the count and the wounded, written as 4-byte
    // little-endian values 4 bytes after the stack's start.
    EXPECT_EQ(testing::SaveProblems(bytes, stream.Bytes(),
                                    {{town.Stacks[1].Pos + 4, testing::LittleEndian(70, 4) + testing::LittleEndian(5, 4)}}),
              "")
        << "the count and the wounded of that stack, nothing else";
}

// The main party's stacks read by the same codec as any other party's.
TEST(PartyStacksCodec, ReadsTheMainPartysStacks) {
    // The main party holds the player's stack plus the two given, so there are 3 stacks and the
    // first is troop 0.
    DecodedParty decoded(demo::DemoPlayer().Stack({7, 12, 3}).Stack({9, 4, 0, 1}));
    PartyStacks stacks;
    LoadPartyStacks(decoded.stream, decoded.layout.MainParty(), stacks, [] {});
    EXPECT_EQ(stacks.Identifier, "p_main_party");
    ASSERT_EQ(stacks.Stacks.size(), 3u);
    EXPECT_EQ(stacks.Stacks[0].Troop, 0);
    EXPECT_EQ(stacks.Stacks[1], (StackValues{7, 12, 3, 0}));
    EXPECT_EQ(stacks.Stacks[2], (StackValues{9, 4, 0, 1}));
}

// Counts from 1 to 65534 are kept. 65535, 0 and -3 all become 65534, and "$10" comes back as
// typed. Renown above 0 is kept up to 2147483646, and both 0 and the int32 maximum become
// 2147483646. "12a" and an empty renown throw.
TEST(PartyRules, HeadCountsAndRenownOutsideTheirRangesBecomeTheLimit) {
    const std::vector<std::pair<std::string, std::string>> counts = {{"1", "1"}, {"65534", "65534"}, {"65535", "65534"},
                                                                     {"0", "65534"}, {"-3", "65534"}, {"$10", "$10"}};
    for (const auto& [typed, kept] : counts) EXPECT_EQ(KeptHeadCount(typed), kept) << typed;
    const std::vector<std::pair<std::string, std::string>> renowns = {
        {"5000", "5000"}, {"2147483646", "2147483646"}, {"2147483647", "2147483646"}, {"0", "2147483646"}};
    for (const auto& [typed, kept] : renowns) EXPECT_EQ(KeptRenown(typed), kept) << typed;
    EXPECT_THROW(KeptHeadCount("12a"), EditorError);
    EXPECT_THROW(KeptRenown(""), EditorError);
}

// A default-constructed Party is not one the structure placed, so it is refused with the message
// below.
TEST(PartyRules, APartyPlacedByTheLandmarksIsNotEdited) {
    Party party;
    try {
        RequireStructuredParty(party);
        FAIL() << "not refused";
    } catch (const EditorError& error) {
        EXPECT_STREQ(error.what(), "The structure of this save was not recognised, so its party cannot be edited safely: "
                                   "hero stacks and their records cannot be told apart.");
    }
}

// There are 31 regular stacks of troop 7 and the hero at stack 32. Toggling member 31 would carry
// a regular record past the boundary.
TEST(PartyRules, AReorderAcrossThe32ndStackIsRefused) {
    // Stacks 1 to 31 regular, stack 32 the hero: making stack 31 a prisoner would move
    // its 136-byte record to stack 32, where records are 8 bytes.
    std::vector<demo::StackFields> stacks(31, demo::StackFields{7, 1});
    stacks.push_back({36, 1});
    DecodedParty decoded(WithStacks(stacks));
    const Party before = decoded.party;
    try {
        TogglePrisoner(decoded.party, decoded.layout, 31);
        FAIL() << "not refused";
    } catch (const EditorError& error) {
        EXPECT_STREQ(error.what(), "This reorder would move a regular stack across the 32nd stack of the party, whose stack "
                                   "records have another size there; nothing was changed.");
    }
    // A fresh decode of the same stacks gives the flags as loaded, so equality shows the refused
    // toggle changed nothing.
    EXPECT_EQ(decoded.Flags(), DecodedParty(WithStacks(stacks)).Flags());
}

// 60 stacks after the player's: the list shows 49. A member made a prisoner would end
// after the 49th row but before the free stacks 50 to 60.
TEST(PartyRules, APrisonerIsNeverPutBeforeAFreeStackBeyondTheList) {
    // There are sixty regular stacks after the player's, all free, but the member list holds only
    // 49 of them.
    std::vector<demo::StackFields> stacks(60, demo::StackFields{7, 1});
    DecodedParty decoded(WithStacks(stacks));
    ASSERT_EQ(decoded.party.MemberCount, 49);
    const std::vector<std::string> before = decoded.Flags();
    try {
        // Making member 49 a prisoner would put it before the free stacks 50 to 60, which is
        // refused.
        TogglePrisoner(decoded.party, decoded.layout, 49);
        FAIL() << "not refused";
    } catch (const EditorError& error) {
        EXPECT_STREQ(error.what(), "This party has 60 stacks after the player's, more than the 49 the member list shows, "
                                   "and stack 50 beyond it is not a prisoner: prisoners must come after it, which the "
                                   "editor cannot arrange; nothing was changed.");
    }
    EXPECT_EQ(decoded.Flags(), before);

    // With every stack beyond the list a prisoner, the member joins them: member 40
    // moves down to row 49 (stacks from 32 on all have 8-byte records).
    for (std::size_t k = 49; k < stacks.size(); ++k) stacks[k].flags = 1;
    DecodedParty prisonersBeyond(WithStacks(stacks));
    // Member 40 moves past the free members 41 to 49 and lands at row 49, just before the
    // prisoners beyond the list. Row 40 now holds a free stack.
    TogglePrisoner(prisonersBeyond.party, prisonersBeyond.layout, 40);
    EXPECT_EQ(prisonersBeyond.party.MemberPrisoner[49], "1");
    EXPECT_EQ(prisonersBeyond.party.MemberPrisoner[40], "0");
}

// ---- the stacks of any other party: the demo's fiefs

// The demo save as the load holds it, its fiefs read, and the troop names t0, t1, ...
struct DemoParties {
    // Loads the demo save, walks it and marks its regions as placed by structure, which
    // LoadedPartyStacks requires. It reads the fiefs and names each troop row tN.
    DemoParties() {
        data.Stream.LoadFromBytes(demo::DemoSave().bytes);
        data.Layout = WalkSave(data.Stream.Bytes(), [] {});
        if (!data.Layout.Exact) throw std::runtime_error("the demo save does not walk: " + data.Layout.StoppedField);
        data.RegionPlacement.ByStructure = true;
        LoadFiefs(data.Stream, data.Layout, data.MapFiefs, [] {});
        for (std::size_t t = 0; t < data.Layout.TroopHero.size(); ++t) names.SetRow(static_cast<int>(t), "t" + std::to_string(t));
    }
    // Tilbaut's stacks as held by data, returned by reference so edits through it change data.
    PartyStacks& Tilbaut() { return LoadedPartyStacks(data, demo::kDemoTilbaut, [] {}); }
    SaveData data;
    RowList names;
};

// Converts the demo's stack fields into StackValues in the same order, for comparison with what
// was read.
std::vector<StackValues> Values(const std::vector<demo::StackFields>& stacks) {
    std::vector<StackValues> values;
    for (const demo::StackFields& s : stacks) values.push_back({s.troop, s.count, s.wounded, s.flags});
    return values;
}

// Returns the EditorError's message, or "not refused" if the edit returns; other exceptions pass
// through.
std::string RefusalOf(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const EditorError& error) {
        return error.what();
    }
    return "not refused";
}

// Row 1 of a garrison is Stacks[0]. Row 3 given 70000 becomes 65534 with its 1 wounded kept, and
// row 6 is refused because the garrison has 5 stacks.
TEST(PartyStackRules, AGarrisonsRowOneIsItsFirstStackAndAChangeLowersTheWounded) {
    DemoParties parties;
    PartyStacks& tilbaut = parties.Tilbaut();
    EXPECT_TRUE(tilbaut.Garrison);
    ASSERT_EQ(tilbaut.Stacks, Values(demo::kDemoTilbautGarrison));
    // 30 Vaegir recruits, 4 wounded, become 40 Vaegir knights: the wounded stay.
    ChangeStack(StackAtRow(tilbaut, 1), parties.data.Layout, parties.names, 11, KeptHeadCount("40"));
    EXPECT_EQ(tilbaut.Stacks[0], (StackValues{11, 40, 4, 0}));
    // Fewer men than wounded lowers them; a count beyond the limit becomes the limit.
    ChangeStack(StackAtRow(tilbaut, 1), parties.data.Layout, parties.names, 11, KeptHeadCount("2"));
    EXPECT_EQ(tilbaut.Stacks[0], (StackValues{11, 2, 2, 0}));
    ChangeStack(StackAtRow(tilbaut, 3), parties.data.Layout, parties.names, 7, KeptHeadCount("70000"));
    EXPECT_EQ(tilbaut.Stacks[2], (StackValues{7, 65534, 1, 0}));
    EXPECT_EQ(RefusalOf([&] { ChangeStack(StackAtRow(tilbaut, 6), parties.data.Layout, parties.names, 7, "1"); }),
              "Party p_castle_2 has no row 6: its rows are 1 to 5, one per stack.");
}

// The garrison's row 2 is regular troop 9 and row 5 is hero 38, held prisoner. Each refused edit
// is checked by message, and then the stacks are compared with the copy taken before.
TEST(PartyStackRules, AGarrisonTakesNoHeroAndItsHeroPrisonerStaysOne) {
    DemoParties parties;
    PartyStacks& tilbaut = parties.Tilbaut();
    const std::vector<StackValues> before = tilbaut.Stacks;
    EXPECT_EQ(RefusalOf([&] { ChangeStack(StackAtRow(tilbaut, 2), parties.data.Layout, parties.names, demo::kDemoCompanion, "1"); }),
              "\"t9\" (troop 9) is a regular troop and \"t36\" (troop 36) is a hero: a member cannot change between a "
              "hero and a regular troop.");
    EXPECT_EQ(RefusalOf([&] { ChangeStack(StackAtRow(tilbaut, 5), parties.data.Layout, parties.names, 2, "5"); }),
              "\"t38\" (troop 38) is a hero and \"t2\" (troop 2) is a regular troop: a member cannot change between a "
              "hero and a regular troop.");
    EXPECT_EQ(RefusalOf([&] { TogglePartyPrisoner(tilbaut, parties.data.Layout, parties.names, 5); }),
              "\"t38\" (troop 38) is a hero held by p_castle_2: a hero cannot become a member of a fief's garrison, so a "
              "hero prisoner stays a prisoner.");
    EXPECT_EQ(tilbaut.Stacks, before) << "nothing changed";
    // A hero prisoner may become another hero, still held.
    ChangeStack(StackAtRow(tilbaut, 5), parties.data.Layout, parties.names, demo::kDemoSecondCompanion, "1");
    // The new hero keeps the prisoner flag 1, so he is still held.
    EXPECT_EQ(tilbaut.Stacks[4], (StackValues{demo::kDemoSecondCompanion, 1, 0, 1}));
}

// A row to toggle, from 1, and the new order given as indexes into the stacks as read.
struct ToggleCase {
    const char* name;
    int row;
    std::vector<int> order;  // the stacks of the garrison as read, in their new order
    friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class PartyStackToggleTest : public ::testing::TestWithParam<ToggleCase> {};

// The stack moves to the boundary between the members and the prisoners, its flag
// changed; the others keep their order.
TEST_P(PartyStackToggleTest, MovesTheStackToTheBoundary) {
    const ToggleCase& c = GetParam();
    DemoParties parties;
    PartyStacks& tilbaut = parties.Tilbaut();
    const std::vector<StackValues> read = tilbaut.Stacks;
    // The return value is the toggled stack's new row, counting from 1.
    const int moved = TogglePartyPrisoner(tilbaut, parties.data.Layout, parties.names, c.row);
    std::vector<StackValues> expected;
    for (const int k : c.order) expected.push_back(read[static_cast<std::size_t>(k)]);
    for (StackValues& s : expected)
        if (s == read[static_cast<std::size_t>(c.row - 1)]) s.Flags ^= 1;
    EXPECT_EQ(tilbaut.Stacks, expected);
    // For example, FirstMemberMadePrisoner toggles row 1, index 0. In the order {1, 2, 0, 3, 4}
    // index 0 sits at position 2, so the stack is now at row 3.
    const auto at = std::ranges::find(c.order, c.row - 1) - c.order.begin();
    EXPECT_EQ(moved, at + 1) << "the stack's new row";
}

// In the demo garrison rows 1 to 3 are members and rows 4 and 5 prisoners. This is why the last
// member made a prisoner, or the first prisoner released, keeps the order unchanged.
INSTANTIATE_TEST_SUITE_P(Garrison, PartyStackToggleTest, ::testing::Values(
    ToggleCase{"FirstMemberMadePrisoner", 1, {1, 2, 0, 3, 4}},
    ToggleCase{"LastMemberMadePrisoner", 3, {0, 1, 2, 3, 4}},
    ToggleCase{"FirstPrisonerReleased", 4, {0, 1, 2, 3, 4}},
    ToggleCase{"MiddleMemberMadePrisoner", 2, {0, 2, 1, 3, 4}}),
    testing::CaseName);

// Released, a prisoner joins the members after the last of them; made a prisoner again,
// it leads the prisoners.
TEST(PartyStackRules, AReleasedPrisonerFollowsTheMembers) {
    // Tilbaut is given one member and three prisoners: troop 2, the footmen with 1 wounded, and
    // the lord.
    demo::GameSave save = demo::DemoPlayer();
    save.PartyAt(demo::kDemoTilbaut).stacks = {{8, 30}, {2, 6, 0, 1}, {kDemoSwadianFootman, 3, 1, 1}, {demo::kDemoLord, 1, 0, 1}};
    // The demo is loaded, then its stream is replaced by this save and the layout walked again;
    // the fiefs read from the demo stay as they were.
    DemoParties parties;
    parties.data.Stream.LoadFromBytes(save.Build().bytes);
    parties.data.Layout = WalkSave(parties.data.Stream.Bytes(), [] {});
    ASSERT_TRUE(parties.data.Layout.Exact);
    PartyStacks& tilbaut = parties.Tilbaut();
    // The footmen at row 3 are released and move up to row 2, right after the one member, ahead of
    // the other prisoners.
    TogglePartyPrisoner(tilbaut, parties.data.Layout, parties.names, 3);
    EXPECT_EQ(tilbaut.Stacks, (std::vector<StackValues>{{8, 30, 0, 0}, {kDemoSwadianFootman, 3, 1, 0}, {2, 6, 0, 1}, {demo::kDemoLord, 1, 0, 1}}));
    // Made a prisoner again from row 2, the footmen stay at row 2, now leading the prisoners.
    TogglePartyPrisoner(tilbaut, parties.data.Layout, parties.names, 2);
    EXPECT_EQ(tilbaut.Stacks, (std::vector<StackValues>{{8, 30, 0, 0}, {kDemoSwadianFootman, 3, 1, 1}, {2, 6, 0, 1}, {demo::kDemoLord, 1, 0, 1}}));
}

// Party 0 is refused because its stacks go through the member list, and 5000 is not a party. With
// regions not placed by structure the load is refused, and data.PartyTroops stays empty.
TEST(PartyStackRules, TheMainPartyAndAPartyNotFoundAreRefused) {
    DemoParties parties;
    EXPECT_EQ(RefusalOf([&] { LoadedPartyStacks(parties.data, 0, [] {}); }),
              "The main party's members are edited with their stack records, as the member list shows them.");
    EXPECT_EQ(RefusalOf([&] { LoadedPartyStacks(parties.data, 5000, [] {}); }), "Party 5000 does not exist in this save.");
    parties.data.RegionPlacement.ByStructure = false;
    EXPECT_EQ(RefusalOf([&] { LoadedPartyStacks(parties.data, demo::kDemoTilbaut, [] {}); }),
              "The structure of this save was not recognised, so the troops of its parties cannot be edited.");
    EXPECT_TRUE(parties.data.PartyTroops.empty());
}

// ---- the game's world: the demo's main party (Borcha, Swadian knights, ...) and
// Tilbaut's garrison, which holds Klargus prisoner as its fifth stack

struct WorldCase {
    const char* name;
    // 0 is the main party, whose Id the test asserts.
    std::int32_t party;  // 0 the main party
    // The stack index counts from 0: Tilbaut's fifth stack, Klargus, is 4.
    int stack;
    std::int32_t troop;
    std::string count;
    std::string refusal;  // empty: allowed
    friend void PrintTo(const WorldCase& c, std::ostream* os) { *os << c.name; }
};

class WorldRulesTest : public ::testing::TestWithParam<WorldCase> {};

// CheckStackChange runs with no pending window stacks, so only data is seen. An empty refusal in
// the case means the check must return.
TEST_P(WorldRulesTest, AStackChangeKeepsTheWorldWhole) {
    const WorldCase& c = GetParam();
    DemoParties parties;
    ASSERT_EQ(parties.data.Layout.MainParty().Id, 0);
    const StackPlace place{c.party, c.stack};
    EXPECT_EQ(RefusalOf([&] { CheckStackChange(parties.data, {}, parties.names, place, c.troop, c.count); }),
              c.refusal.empty() ? "not refused" : c.refusal);
}

// The way messages name Tilbaut's party, joined into the expected refusals below.
const std::string kTilbaut = "p_castle_2 \"Tilbaut Castle\" (party 10)";

// Klargus staying as himself is allowed, since he is in no other party. 70000 men in a garrison
// stack is allowed and later kept as 65534, and a main party regular may take 0 men, unlike a
// garrison stack.
INSTANTIATE_TEST_SUITE_P(Demo, WorldRulesTest, ::testing::Values(
    WorldCase{"ACompanionMadeThePlayer", 0, 1, kPlayerTroop, "1",
              "\"t0\" (troop 0) is the player, whose one stack is the first of his own party: no other stack can hold "
              "him; nothing was changed."},
    WorldCase{"AHeroPrisonerMadeThePlayer", demo::kDemoTilbaut, 4, kPlayerTroop, "1",
              "\"t0\" (troop 0) is the player, whose one stack is the first of his own party: no other stack can hold "
              "him; nothing was changed."},
    WorldCase{"ALordHeldByAGarrisonJoinsTheParty", 0, 1, demo::kDemoLord, "1",
              "\"t38\" (troop 38) is already a prisoner of " + kTilbaut +
                  ": a hero is in one party at most, so no other stack can hold him; nothing was changed."},
    WorldCase{"ACompanionHeldByAGarrison", demo::kDemoTilbaut, 4, demo::kDemoCompanion, "1",
              "\"t36\" (troop 36) is already a member of p_main_party \"Vantorel\" (party 0): a hero is in one party at most, "
              "so no other stack can hold him; nothing was changed."},
    WorldCase{"ACompanionTwiceInTheParty", 0, 1, demo::kDemoSecondCompanion, "1",
              "\"t37\" (troop 37) is already a member of p_main_party \"Vantorel\" (party 0): a hero is in one party at most, "
              "so no other stack can hold him; nothing was changed."},
    WorldCase{"AHeroStaysWhereHeIs", demo::kDemoTilbaut, 4, demo::kDemoLord, "1", ""},
    WorldCase{"AHeroWithNoMen", 0, 1, demo::kDemoSecondCompanion, "0",
              "\"t37\" (troop 37) is a hero, who stands alone in his stack: its count is 1, not 0; nothing was "
              "changed."},
    WorldCase{"AHeroWithMen", demo::kDemoTilbaut, 4, demo::kDemoLord, "12",
              "\"t38\" (troop 38) is a hero, who stands alone in his stack: its count is 1, not 12; nothing was "
              "changed."},
    WorldCase{"AGarrisonStackOfNoMen", demo::kDemoTilbaut, 0, 11, "0",
              "A stack of " + kTilbaut + " holds from 1 to 65534 men (a larger count is kept as 65534), not 0; nothing "
              "was changed."},
    WorldCase{"AGarrisonStackOfFewerThanNone", demo::kDemoTilbaut, 1, 9, "-7",
              "A stack of " + kTilbaut + " holds from 1 to 65534 men (a larger count is kept as 65534), not -7; nothing "
              "was changed."},
    WorldCase{"AGarrisonStackOfTooMany", demo::kDemoTilbaut, 1, 9, "70000", ""},
    WorldCase{"TheMainPartysRegularsOfNoMen", 0, 2, 9, "0", ""},
    WorldCase{"ARegularBecomesAHeroFirst", demo::kDemoTilbaut, 1, demo::kDemoCompanion, "1",
              "\"t9\" (troop 9) is a regular troop and \"t36\" (troop 36) is a hero: a member cannot change between a "
              "hero and a regular troop."}),
    testing::CaseName);

// The rules read every party as the editor holds it: the main party's member list, the
// stacks an edit changed, and a window's stacks not yet confirmed.
TEST(WorldRules, SeeThePartiesAsTheEditorHoldsThem) {
    // Data is edited in steps, and each step shows which copy of a party the one-party rule for
    // heroes reads.
    DemoParties parties;
    SaveData& data = parties.data;
    LoadMainPartyStacks(data.Stream, data.Layout, data.Members, [] {}, [](int) {});
    // Finds the member row holding the second companion, Marnid; it must come after Borcha at row
    // 1.
    int marnid = 0;
    for (int k = 1; k <= data.Members.MemberCount; ++k)
        if (data.Members.MemberTroop[k] == std::to_string(demo::kDemoSecondCompanion)) marnid = k;
    ASSERT_GT(marnid, 1);
    // Checks a change of the given stack to the given troop with a count of 1, and returns the
    // refusal message.
    const auto refusal = [&](const PendingStacks& pending, StackPlace place, std::int32_t troop) {
        return RefusalOf([&] { CheckStackChange(data, pending, parties.names, place, troop, "1"); });
    };
    const StackPlace klargus{demo::kDemoTilbaut, 4};
    // The member list: Borcha, member 1, made Klargus (as no rule would let him) has left.
    ChangeMember(data.Members, data.Layout, parties.names, 1, demo::kDemoLord, "1");
    EXPECT_EQ(refusal({}, klargus, demo::kDemoCompanion), "not refused") << "Borcha has left the party";
    // Marnid is still a member of the main party, so he is refused for Klargus's place.
    EXPECT_TRUE(refusal({}, klargus, demo::kDemoSecondCompanion).starts_with("\"t37\" (troop 37) is already a member of p_main_party"));
    // The stacks an edit changed: Borcha held by Tilbaut.
    ChangeStack(StackAtRow(parties.Tilbaut(), 5), data.Layout, parties.names, demo::kDemoCompanion, "1");
    EXPECT_TRUE(refusal({}, MemberPlace(data.Layout, marnid), demo::kDemoCompanion)
                    .starts_with("\"t36\" (troop 36) is already a prisoner of p_castle_2"));
    // A window's stacks not yet confirmed come first: there Tilbaut holds Klargus again.
    PendingStacks shown{{demo::kDemoTilbaut, parties.Tilbaut()}};
    ChangeStack(StackAtRow(shown.at(demo::kDemoTilbaut), 5), data.Layout, parties.names, demo::kDemoLord, "1");
    EXPECT_EQ(refusal(shown, MemberPlace(data.Layout, marnid), demo::kDemoCompanion), "not refused");
    // A stack an edit adds meets the same rule.
    EXPECT_EQ(RefusalOf([&] { CheckHeroInOneParty(data, shown, parties.names, {demo::kDemoTilbaut, kNewStack}, demo::kDemoCompanion); }),
              "not refused");
    // With no pending stacks, data's Tilbaut still holds Borcha, so adding him as a new stack is
    // refused.
    EXPECT_TRUE(RefusalOf([&] { CheckHeroInOneParty(data, {}, parties.names, {demo::kDemoTilbaut, kNewStack}, demo::kDemoCompanion); })
                    .starts_with("\"t36\" (troop 36) is already a prisoner of p_castle_2"));
}

// ---- the main party's stacks added and removed: the demo's Borcha, knights, archers,
// huscarls, Marnid, then looters and sea raiders held prisoner

struct DemoMainParty : DemoParties {
    // Also reads the main party's member list, which the main party stack edits require.
    DemoMainParty() { LoadMainPartyStacks(data.Stream, data.Layout, data.Members, [] {}, [](int) {}); }
};

std::vector<std::int32_t> Troops(const std::vector<StackValues>& stacks) {
    std::vector<std::int32_t> troops;
    for (const StackValues& s : stacks) troops.push_back(s.Troop);
    return troops;
}

struct MainStackRefusalCase {
    const char* name;
    std::function<void(DemoMainParty&)> edit;
    std::string refusal;
    friend void PrintTo(const MainStackRefusalCase& c, std::ostream* os) { *os << c.name; }
};

class MainStackRefusalTest : public ::testing::TestWithParam<MainStackRefusalCase> {};

// Whatever is refused, Resized.MainStacks is either untouched or holds the 24 stacks the
// 33rd-stack case added. The demo's 8 stacks thus stay 8, or become the 32 allowed.
TEST_P(MainStackRefusalTest, LeavesThePartyAsItWas) {
    DemoMainParty party;
    const std::string refusal = RefusalOf([&] { GetParam().edit(party); });
    EXPECT_NE(refusal.find(GetParam().refusal), std::string::npos) << refusal;
    EXPECT_TRUE(party.data.Resized.MainStacks.empty() || party.data.Resized.MainStacks.size() == kMostMainPartyStacks - 8);
    EXPECT_EQ(MainPartyStacksNow(party.data).size(), party.data.Resized.MainStacks.empty() ? 8u : kMostMainPartyStacks);
}

INSTANTIATE_TEST_SUITE_P(Demo, MainStackRefusalTest, ::testing::Values(
    MainStackRefusalCase{"ASecondPlayer", [](DemoMainParty& p) { AddMainPartyStack(p.data, p.names, kPlayerTroop, 1, false); },
                         "is the player, whose one stack is the first of his own party"},
    MainStackRefusalCase{"AHeroTwice", [](DemoMainParty& p) { AddMainPartyStack(p.data, p.names, demo::kDemoCompanion, 1, true); },
                         "a hero is in one party at most"},
    MainStackRefusalCase{"AThirtyThirdStack",
                         [](DemoMainParty& p) {
                             // Footmen are added until there are 32 stacks, so the next add is the
                             // 33rd.
                             while (MainPartyStacksNow(p.data).size() < kMostMainPartyStacks)
                                 AddMainPartyStack(p.data, p.names, kDemoSwadianFootman, 3, false);
                             AddMainPartyStack(p.data, p.names, kDemoSwadianFootman, 3, false);
                         },
                         "The main party holds 32 stacks at most."},
    MainStackRefusalCase{"ThePlayersStackRemoved", [](DemoMainParty& p) { RemoveMainPartyStack(p.data, 0); },
                         "The player's own first stack is never removed."},
    MainStackRefusalCase{"ARowBeyondTheParty", [](DemoMainParty& p) { RemoveMainPartyStack(p.data, 8); },
                         "The main party has no stack row 8: its rows are 1 to 7."}),
    testing::CaseName);

// A member made a prisoner moves stacks; the stack removed before is still the one removed.
TEST(MainPartyStacks, AStackRemovedIsTheOnePickedWhenOthersMove) {
    DemoMainParty party;
    SaveData& data = party.data;
    // l holds the troops as loaded: player, Borcha, knights, archers, huscarls, Marnid and the two
    // prisoner stacks.
    const std::vector<std::int32_t> l = Troops(MainPartyStacksAsLoaded(data));
    RemoveMainPartyStack(data, 3);                 // the archers
    TogglePrisoner(data.Members, data.Layout, 2);  // the knights move down past three
    // The archers are gone, and the knights now sit after the huscarls and Marnid, ahead of the
    // prisoners.
    EXPECT_EQ(Troops(MainPartyStacksNow(data)), (std::vector<std::int32_t>{l[0], l[1], l[4], l[5], l[2], l[6], l[7]}));
    // The writer, over the image as read, removes the archers too.
    const MainPartyStacks written = ChangedMainStacks(MainStacksOf(data.Stream.Bytes(), data.Layout), data.Layout, data.Resized.MainStacks, 1);
    // The written order drops the archers but keeps the knights at their loaded place, since the
    // toggle is not part of these stacks.
    EXPECT_EQ(Troops(written.Order.Stacks), (std::vector<std::int32_t>{l[0], l[1], l[2], l[4], l[5], l[6], l[7]}));
}

// The member edits name the stacks as loaded; the rows now hold the stacks added and
// removed since, and the world's rules see a member at the row it is now.
TEST(MainPartyStacks, AMemberIsFoundAtItsRowNow) {
    DemoMainParty party;
    SaveData& data = party.data;
    // Borcha is removed from row 1, and the companion added back lands at row 5, after Marnid.
    RemoveMainPartyStack(data, 1);  // Borcha leaves ...
    ASSERT_EQ(AddMainPartyStack(data, party.names, demo::kDemoCompanion, 1, false), 5) << "... and comes back after Marnid";
    // Row 4 now holds loaded member 5, Marnid, and row 5 holds the added stack.
    EXPECT_EQ(MemberAtRow(data, 4), 5) << "Marnid";
    EXPECT_EQ(MemberAtRow(data, 5), kNewStack);
    EXPECT_EQ(RowOfMember(data, 5), 4);
    // Member 1 has no row now, so asking for it is refused.
    EXPECT_EQ(RefusalOf([&] { RowOfMember(data, 1); }), "Member row 1 was removed from the main party; nothing was changed.");
    EXPECT_NE(RefusalOf([&] { MemberToEditAtRow(data, 5); }).find("added since the load"), std::string::npos);
    EXPECT_TRUE(RefusalOf([&] { CheckStackChange(data, {}, party.names, MemberPlace(data.Layout, 5), demo::kDemoCompanion, "1"); })
                    .starts_with("\"t36\" (troop 36) is already a member of p_main_party"))
        << "Marnid made Borcha, who is back at row 5";
    // Removing the added stack undoes the add, leaving only Borcha's removal, which is not marked
    // Added.
    RemoveMainPartyStack(data, 5);
    EXPECT_TRUE(data.Resized.MainStacks.size() == 1 && !data.Resized.MainStacks[0].Added) << "Borcha's return is undone";
}

}  // namespace
}  // namespace vantorel

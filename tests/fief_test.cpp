/*
 * Tests how fiefs (towns, castles and villages) are read from a save, and what GiveFief and
 * SetFiefValue write back. LoadedSave loads a file through LoadAndPlace and the three region
 * stages in order, sets the kingdom source, and writes the file back with WriteSave. PartyFields
 * turns a party's lord slot, faction or banner into the expected bytes at the offset WalkSave
 * found in the unedited save. Each edit test then asks SaveProblems to confirm the written file
 * differs from the original only at those bytes. The real-save tests repeat this with the first
 * castle, lord and town that fit.
 */
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/fiefs.h"
#include "save/region_kinds.h"
#include "save/save_format.h"
#include "save/save_load.h"
#include "save/save_writer.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace vantorel {
namespace {

using testing::BytesAt;
using testing::LittleEndian;
using testing::ReadHostFile;
using testing::SaveProblems;

// A pump that does nothing, passed wherever the loaders and writer take a callback.
const Pump kNone = [] {};

// players_kingdom (value 4, 0 in the demo) and the supporters, as the demo's files name them.
constexpr KingdomSource kNamedKingdom{true, 4, demo::kDemoPlayerSupporters};

// A save file loaded through the placement and every kind of region, its player's
// kingdom as the module's files would give it.
struct LoadedSave {
    // The stages run in the order Placed, BeforeNames, AfterNames. The kingdom source is assigned
    // after loading, so each test's source stands whatever the load produced.
    explicit LoadedSave(const std::filesystem::path& saved, KingdomSource kingdom = kNamedKingdom)
        : path(saved), file(host::ToEditorPath(saved.string())) {
        LoadAndPlace(data, file, kNone);
        for (const LoadStage stage : {LoadStage::Placed, LoadStage::BeforeNames, LoadStage::AfterNames})
            LoadRegions(data, stage, {kNone});
        data.MapFiefs.Kingdom = std::move(kingdom);
    }
    Fiefs& fiefs() { return data.MapFiefs; }
    // Globals are passed so that giving a fief to the player reads players_kingdom as already
    // edited in this run, as the test at 746 shows.
    void Give(int f, std::int64_t lord) { GiveFief(data.MapFiefs, f, lord, data.Globals); }
    int Find(std::int32_t party) const { return data.MapFiefs.Find(party); }
    // Uses at(), so an index outside the list throws std::out_of_range instead of reading past it.
    const Fief& At(std::int32_t party) const { return data.MapFiefs.List.at(static_cast<std::size_t>(Find(party))); }
    // Writes back to the same file, which the tests then re-read through path.
    void Save() { WriteSave(data, file, kNone); }

    std::filesystem::path path;
    std::string file;
    SaveData data;
};

// Where the fields of a party lie, by the walk of the original.
struct PartyFields {
    const SaveLayout& layout;
    // Dereferences the layout's party without a check, so callers must pass parties the walk
    // found.
    const PartyLayout& Of(std::int32_t party) const { return *layout.Party(party); }
    // Slots are 8-byte little-endian values. Faction and banner fields are 4 bytes.
    BytesAt Slot(std::int32_t party, std::int32_t slot, std::int64_t value) const {
        return {Of(party).Slots.SlotPos(slot), LittleEndian(value, 8)};
    }
    BytesAt Faction(std::int32_t party, std::int32_t faction) const { return {Of(party).FactionPos, LittleEndian(faction, 4)}; }
    BytesAt Banner(std::int32_t party, std::int32_t banner) const { return {Of(party).BannerPos, LittleEndian(banner, 4)}; }
};

class DemoFiefTest : public ::testing::Test {
protected:
    // The members are declared in the order original, layout, at, and are initialised in that
    // order. This matters because layout is walked from original and at binds to layout.
    DemoFiefTest() : original(demo::DemoSave().bytes), layout(WalkSave(original, kNone)), at{layout} {}
    // Each test writes its bytes to Native/sg00.sav in a fresh temporary directory and loads from
    // there.
    std::filesystem::path Write(const std::string& bytes) const { return dir.Write("Native/sg00.sav", bytes); }

    testing::TempDir dir;
    std::string original;
    SaveLayout layout;
    PartyFields at;
};

// Fiefs are the parties whose kind and identifier agree, listed in party order. Nomar's farmer
// party has no record, so it has no farmer faction position and -1 stands in that field.
TEST_F(DemoFiefTest, TheFiefsAreTheRecordsWhoseKindAndIdentifierAgree) {
    LoadedSave loaded(Write(original));
    ASSERT_TRUE(Offered(loaded.data, RegionKindId::Fiefs));
    std::vector<std::int32_t> parties;
    for (const Fief& fief : loaded.fiefs().List) parties.push_back(fief.Party);
    EXPECT_EQ(parties, (std::vector<std::int32_t>{demo::kDemoPraven, demo::kDemoCulmarr, demo::kDemoReyvadin, demo::kDemoTilbaut,
                                                  demo::kDemoYaragar, demo::kDemoBurglen, demo::kDemoAzgad, demo::kDemoNomar}))
        << "p_town_1 has slot 0 = 1, the farmers are no fiefs";
    const Fief& culmarr = loaded.At(demo::kDemoCulmarr);
    EXPECT_EQ(culmarr.Identifier, "p_castle_1");
    EXPECT_EQ(culmarr.Name, "Culmarr Castle");
    EXPECT_EQ(culmarr.Kind, FiefKind::Castle);
    EXPECT_EQ(culmarr.Lord, demo::kDemoLord);
    EXPECT_EQ(culmarr.Faction, demo::kDemoSwadia);
    EXPECT_EQ(culmarr.Prosperity, 50);
    EXPECT_EQ(culmarr.Wealth, 2300);
    EXPECT_EQ(culmarr.BoundTo, -1);
    const Fief& nomar = loaded.At(demo::kDemoNomar);
    EXPECT_EQ(nomar.Kind, FiefKind::Village);
    EXPECT_EQ(nomar.Lord, kPlayerLord);
    EXPECT_EQ(nomar.Relation, 40);
    EXPECT_EQ(nomar.BoundTo, demo::kDemoReyvadin);
    EXPECT_EQ(nomar.FarmersFactionPos, -1) << "its farmer party's record does not exist";
    EXPECT_EQ(loaded.fiefs().BannerOffset, demo::kDemoBannerOffset);
}

// Tilbaut (the Vaegirs', no lord) to Klargus of Swadia: Burglen, the Vaegirs' village
// bound to it, goes along with its farmers; Azgad, Swadia's already, stays without a lord.
TEST_F(DemoFiefTest, ACastleGivenToALordOfAnotherKingdomTakesItsVillagesOfTheOldKingdom) {
    // The change list covers six fields: Tilbaut's lord, faction and banner (the lord's banner
    // plus the save's banner offset), and Burglen's lord and faction along with its farmers'
    // faction.
    LoadedSave loaded(Write(original));
    loaded.Give(loaded.Find(demo::kDemoTilbaut), demo::kDemoLord);
    EXPECT_EQ(loaded.At(demo::kDemoAzgad).Lord, kNoLord);
    loaded.Save();
    constexpr std::int32_t kBanner = demo::kDemoLordBanner + demo::kDemoBannerOffset;
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path),
                           {at.Slot(demo::kDemoTilbaut, kPartyLordSlot, demo::kDemoLord), at.Faction(demo::kDemoTilbaut, demo::kDemoSwadia),
                            at.Banner(demo::kDemoTilbaut, kBanner), at.Slot(demo::kDemoBurglen, kPartyLordSlot, demo::kDemoLord),
                            at.Faction(demo::kDemoBurglen, demo::kDemoSwadia), at.Faction(demo::kDemoBurglenFarmers, demo::kDemoSwadia)}),
              "");
}

TEST_F(DemoFiefTest, AVillageGivenToThePlayerJoinsThePlayersKingdomWithItsFarmers) {
    LoadedSave loaded(Write(original));
    // The player's lord slot is written as 0. With players_kingdom at 0 in the demo, the kingdom
    // falls back to the supporters faction, so village and farmers both join it.
    loaded.Give(loaded.Find(demo::kDemoBurglen), kPlayerLord);
    loaded.Save();
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path),
                           {at.Slot(demo::kDemoBurglen, kPartyLordSlot, 0), at.Faction(demo::kDemoBurglen, demo::kDemoPlayerSupporters),
                            at.Faction(demo::kDemoBurglenFarmers, demo::kDemoPlayerSupporters)}),
              "");
}

TEST_F(DemoFiefTest, ACastleGivenToNobodyLosesItsLordAndBannerAndNothingElse) {
    LoadedSave loaded(Write(original));
    // Giving a fief to nobody writes -1 to the lord slot and 0 to the banner. The faction stays
    // Swadia's.
    loaded.Give(loaded.Find(demo::kDemoCulmarr), kNoLord);
    EXPECT_EQ(loaded.At(demo::kDemoCulmarr).Faction, demo::kDemoSwadia);
    loaded.Save();
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path),
                           {at.Slot(demo::kDemoCulmarr, kPartyLordSlot, -1), at.Banner(demo::kDemoCulmarr, 0)}),
              "");
}

// Each value is written at its own slot. The wealth maximum (INT32_MAX) and the relation minimum
// (-100) are the range ends the refusal table bounds.
TEST_F(DemoFiefTest, TheValuesAreWrittenInTheirSlots) {
    LoadedSave loaded(Write(original));
    SetFiefValue(loaded.fiefs(), loaded.Find(demo::kDemoPraven), FiefValue::Prosperity, 100);
    SetFiefValue(loaded.fiefs(), loaded.Find(demo::kDemoPraven), FiefValue::Wealth, std::numeric_limits<std::int32_t>::max());
    SetFiefValue(loaded.fiefs(), loaded.Find(demo::kDemoNomar), FiefValue::Relation, -100);
    loaded.Save();
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path),
                           {at.Slot(demo::kDemoPraven, kPartyProsperitySlot, 100),
                            at.Slot(demo::kDemoPraven, kPartyWealthSlot, std::numeric_limits<std::int32_t>::max()),
                            at.Slot(demo::kDemoNomar, kPartyRelationSlot, -100)}),
              "");
}

// players_kingdom set in the same run, before the fief is given, is the kingdom it joins.
TEST_F(DemoFiefTest, AFiefGivenToThePlayerJoinsPlayersKingdomAsEditedBefore) {
    LoadedSave loaded(Write(original));
    // Setting players_kingdom first makes the Vaegirs the player's kingdom. The global's own 8
    // bytes at FirstPos + 8 * index are the fourth expected change.
    SetGlobalVariable(loaded.data.Globals, kNamedKingdom.PlayersKingdom, demo::kDemoVaegirs);
    loaded.Give(loaded.Find(demo::kDemoYaragar), kPlayerLord);
    loaded.Save();
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path),
                           {at.Slot(demo::kDemoYaragar, kPartyLordSlot, 0), at.Faction(demo::kDemoYaragar, demo::kDemoVaegirs),
                            at.Faction(demo::kDemoYaragarFarmers, demo::kDemoVaegirs),
                            {loaded.data.Globals.FirstPos + 8 * kNamedKingdom.PlayersKingdom, LittleEndian(demo::kDemoVaegirs, 8)}}),
              "");
}

// The demo save with some bytes changed, as the walk of the original places them.
std::string Patched(std::string bytes, const std::vector<BytesAt>& changes) {
    // Each change replaces as many bytes as it holds, so every later offset from the walk of the
    // original still applies.
    for (const BytesAt& change : changes) bytes.replace(static_cast<std::size_t>(change.offset), change.bytes.size(), change.bytes);
    return bytes;
}

// The player holds a town whose banner icon follows another constant than the lords'
// fiefs: the constant is still the lords', and a castle given to a lord gets its banner.
TEST_F(DemoFiefTest, TheBannerConstantIsTheLordsFiefsNotThePlayers) {
    // The player's troop banner and Reyvadin's party banner are patched so the player's town
    // follows another offset. The offset read must still come from the lords' fiefs, and a castle
    // given to a lord gets banner plus that offset.
    constexpr std::int32_t kPlayerBanner = 300;
    const BytesAt playerBanner{layout.TroopSlots[0].SlotPos(kBannerSlot), LittleEndian(kPlayerBanner, 8)};
    LoadedSave loaded(Write(Patched(original, {playerBanner, at.Slot(demo::kDemoReyvadin, kPartyLordSlot, kPlayerLord),
                                               at.Banner(demo::kDemoReyvadin, kPlayerBanner - 150)})));
    EXPECT_EQ(loaded.fiefs().BannerOffset, demo::kDemoBannerOffset);
    loaded.Give(loaded.Find(demo::kDemoTilbaut), demo::kDemoLord);
    EXPECT_EQ(loaded.At(demo::kDemoTilbaut).Banner, demo::kDemoLordBanner + demo::kDemoBannerOffset);
}

// No lord with a banner holds a town or castle: the constant is the game's rule.
TEST_F(DemoFiefTest, WithoutALordsFiefTheBannerConstantIsTheGamesRule) {
    // Both lords' fiefs lose their lords, so no lord's fief is left to derive an offset from and
    // kNativeBannerOffset is used instead.
    LoadedSave loaded(Write(Patched(original, {at.Slot(demo::kDemoPraven, kPartyLordSlot, kNoLord),
                                               at.Slot(demo::kDemoCulmarr, kPartyLordSlot, kNoLord)})));
    EXPECT_EQ(loaded.fiefs().BannerOffset, kNativeBannerOffset);
    loaded.Give(loaded.Find(demo::kDemoReyvadin), demo::kDemoLord);
    EXPECT_EQ(loaded.At(demo::kDemoReyvadin).Banner, demo::kDemoLordBanner + kNativeBannerOffset);
}

struct RefusalCase {
    std::string name;
    // edit receives the loaded save and Praven's index in the fief list. kingdom lets a case load
    // with its own player-kingdom source.
    std::function<void(LoadedSave&, int praven)> edit;
    KingdomSource kingdom;
    std::string message;
};

class FiefRefusalTest : public DemoFiefTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FiefRefusalTest, RefusesAndChangesNothing) {
    LoadedSave loaded(Write(original), GetParam().kingdom);
    const int praven = loaded.Find(demo::kDemoPraven);
    // A copy taken before the edit, so Praven's lord can be compared once the edit is refused.
    const Fiefs before = loaded.fiefs();
    try {
        GetParam().edit(loaded, praven);
        FAIL() << "not refused";
    } catch (const EditorError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    // A refused edit must record nothing to write and leave the lord as it was.
    EXPECT_TRUE(loaded.fiefs().Written.empty());
    EXPECT_EQ(loaded.fiefs().List[static_cast<std::size_t>(praven)].Lord, before.List[static_cast<std::size_t>(praven)].Lord);
}


// Troop 7 is not a hero and troop 900 lies beyond the list. The player cannot be given a fief when
// there is no variables file, or when there is no supporters faction and players_kingdom is 0.
// Values just past each range are refused: prosperity 0..100, wealth 0..2147483647, relation
// -100..100.
INSTANTIATE_TEST_SUITE_P(
    Demo, FiefRefusalTest,
    ::testing::Values(
        RefusalCase{"ARegularTroop", [](LoadedSave& l, int p) { l.Give(p, 7); }, kNamedKingdom,
                    "Troop 7 is not a hero and cannot hold p_town_6 (Praven): a fief's lord is a hero, the player (0) or nobody (-1)"},
        RefusalCase{"ATroopBeyondTheList", [](LoadedSave& l, int p) { l.Give(p, 900); }, kNamedKingdom,
                    "Troop 900 is not a hero and cannot hold p_town_6 (Praven): a fief's lord is a hero, the player (0) or nobody (-1)"},
        RefusalCase{"ThePlayerWithoutVariables", [](LoadedSave& l, int p) { l.Give(p, 0); }, KingdomSource{false, -1, 4},
                    "The module's variables.txt is missing: without it the player's kingdom is unknown, so no fief can be given to the player"},
        RefusalCase{"ThePlayerWithoutSupporters", [](LoadedSave& l, int p) { l.Give(p, 0); }, KingdomSource{true, 4, -1},
                    "The module's factions.txt names no fac_player_supporters_faction and players_kingdom is not set: the player has "
                    "no kingdom, so no fief can be given to the player"},
        RefusalCase{"Prosperity101", [](LoadedSave& l, int p) { SetFiefValue(l.fiefs(), p, FiefValue::Prosperity, 101); }, kNamedKingdom,
                    "The prosperity of p_town_6 (Praven) must be from 0 to 100, not 101"},
        RefusalCase{"NegativeWealth", [](LoadedSave& l, int p) { SetFiefValue(l.fiefs(), p, FiefValue::Wealth, -1); }, kNamedKingdom,
                    "The wealth of p_town_6 (Praven) must be from 0 to 2147483647, not -1"},
        RefusalCase{"WealthBeyond32Bits", [](LoadedSave& l, int p) { SetFiefValue(l.fiefs(), p, FiefValue::Wealth, 2147483648LL); }, kNamedKingdom,
                    "The wealth of p_town_6 (Praven) must be from 0 to 2147483647, not 2147483648"},
        RefusalCase{"RelationMinus101", [](LoadedSave& l, int p) { SetFiefValue(l.fiefs(), p, FiefValue::Relation, -101); }, kNamedKingdom,
                    "The relation of p_town_6 (Praven) must be from -100 to 100, not -101"}),
    testing::CaseName);

// A players_kingdom above zero is the kingdom. Zero, a negative value or no value falls back to
// the supporters faction. Without the variables file the result carries a refusal even when the
// value is 7.
TEST(PlayerKingdomTest, PlayersKingdomAboveZeroElseTheSupporters) {
    EXPECT_EQ(FindPlayerKingdom(true, 7, 4).Faction, 7);
    EXPECT_EQ(FindPlayerKingdom(true, 0, 4).Faction, 4);
    EXPECT_EQ(FindPlayerKingdom(true, -1, 4).Faction, 4);
    EXPECT_EQ(FindPlayerKingdom(true, std::nullopt, 4).Faction, 4);
    EXPECT_TRUE(FindPlayerKingdom(true, std::nullopt, 4).Refusal.empty());
    EXPECT_FALSE(FindPlayerKingdom(false, 7, 4).Refusal.empty());
}

// ---- the real saves

class RealFiefTest : public ::testing::TestWithParam<const char*> {
protected:
    // Skips when real data is absent. The walk must be exact, or the offsets used below would not
    // hold.
    void SetUp() override {
        VANTOREL_REQUIRE_REALDATA();
        original = ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / GetParam());
        layout = WalkSave(original, kNone);
        ASSERT_TRUE(layout.Exact);
    }
    // Reads a raw 8-byte slot from the unedited bytes, independently of the loader under test.
    std::int64_t SlotValue(const SlotsLayout& slots, std::int32_t index) const {
        std::int64_t value;
        std::memcpy(&value, original.data() + slots.SlotPos(index), 8);
        return value;
    }
    std::int32_t IntAt(std::int32_t pos) const {
        std::int32_t value;
        std::memcpy(&value, original.data() + pos, 4);
        return value;
    }

    testing::TempDir dir;
    std::string original;
    SaveLayout layout;
};

// A castle with a lord goes to a kingdom's lord of another kingdom who has a banner: the
// castle, its villages of another kingdom and their farmers change, byte for byte as the
// walk of the original places them.
TEST_P(RealFiefTest, ACastleChangesHandsExactly) {
    // Takes the first castle held by a lord, and a kingdom hero with a banner from another
    // faction. The expected bytes are derived from the walk. Bound villages of another faction
    // than the lord's change lord and faction, and so do their farmer parties' factions when the
    // farmer party exists. The banner is the lord's banner minus 197.
    LoadedSave loaded(dir.Write("Native/sg00.sav", original));
    Fiefs& fiefs = loaded.fiefs();
    ASSERT_GT(fiefs.List.size(), 100u);
    ASSERT_EQ(fiefs.BannerOffset, -197);
    const auto castle = std::ranges::find_if(fiefs.List, [&](const Fief& f) { return f.Kind == FiefKind::Castle && f.Lord > 0; });
    ASSERT_NE(castle, fiefs.List.end());
    const auto lord = std::ranges::find_if(fiefs.Lords, [&](const FiefLord& l) {
        return l.Troop != 0 && l.Occupation == kKingdomHeroOccupation && l.Banner > 0 && l.Faction != castle->Faction && l.Faction > 0;
    });
    ASSERT_NE(lord, fiefs.Lords.end());
    const std::int32_t id = castle->Party;
    PartyFields at{layout};
    std::vector<BytesAt> changes = {at.Slot(id, kPartyLordSlot, lord->Troop), at.Faction(id, lord->Faction),
                                    at.Banner(id, static_cast<std::int32_t>(lord->Banner - 197))};
    for (const PartyLayout& party : layout.Parties) {
        if (!party.Identifier.starts_with("p_village_") || SlotValue(party.Slots, kBoundFiefSlot) != id || party.Faction == lord->Faction)
            continue;
        changes.push_back(at.Slot(party.Id, kPartyLordSlot, lord->Troop));
        changes.push_back(at.Faction(party.Id, lord->Faction));
        const std::int64_t farmers = SlotValue(party.Slots, kFarmerPartySlot);
        if (farmers > 0 && layout.Party(static_cast<std::int32_t>(farmers)) != nullptr)
            changes.push_back(at.Faction(static_cast<std::int32_t>(farmers), lord->Faction));
    }
    // More than the castle's three changes means at least one village took part, so the village
    // path is exercised.
    ASSERT_GT(changes.size(), 3u) << "the castle has villages";
    loaded.Give(static_cast<int>(castle - fiefs.List.begin()), lord->Troop);
    loaded.Save();
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path), changes), "");
}

TEST_P(RealFiefTest, TheValuesChangeExactly) {
    // The first town's three values are set, and only those three slots may differ in the written
    // file.
    LoadedSave loaded(dir.Write("Native/sg00.sav", original));
    Fiefs& fiefs = loaded.fiefs();
    const auto town = std::ranges::find_if(fiefs.List, [](const Fief& f) { return f.Kind == FiefKind::Town; });
    ASSERT_NE(town, fiefs.List.end());
    const int f = static_cast<int>(town - fiefs.List.begin());
    SetFiefValue(fiefs, f, FiefValue::Prosperity, 99);
    SetFiefValue(fiefs, f, FiefValue::Wealth, 123456);
    SetFiefValue(fiefs, f, FiefValue::Relation, -42);
    loaded.Save();
    PartyFields at{layout};
    EXPECT_EQ(SaveProblems(original, ReadHostFile(loaded.path),
                           {at.Slot(town->Party, kPartyProsperitySlot, 99), at.Slot(town->Party, kPartyWealthSlot, 123456),
                            at.Slot(town->Party, kPartyRelationSlot, -42)}),
              "");
}

// Every fief held by a lord other than the player must have that lord in the lords list, and the
// lord's faction must equal the fief's.
TEST_P(RealFiefTest, EveryFiefHasALordOfItsKingdomThePlayerOrNobody) {
    LoadedSave loaded(dir.Write("Native/sg00.sav", original));
    for (const Fief& fief : loaded.fiefs().List) {
        SCOPED_TRACE(fief.Identifier);
        if (fief.Lord == kNoLord || fief.Lord == kPlayerLord) continue;
        const FiefLord* lord = loaded.fiefs().Lord(fief.Lord);
        ASSERT_NE(lord, nullptr);
        EXPECT_EQ(lord->Faction, fief.Faction);
    }
}

// Each instance is named after the first four characters of its file name, such as sg00.
INSTANTIATE_TEST_SUITE_P(Native, RealFiefTest, ::testing::Values("sg00.sav", "sg01.sav"),
                         [](const auto& test) { return std::string(test.param).substr(0, 4); });

}  // namespace
}  // namespace vantorel

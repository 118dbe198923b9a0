/*
 * Tests how a save's faction relations are walked, shown, named and edited. LoadedFactions is the
 * shared harness: it loads bytes into a SaveStream and walks them into a SaveLayout. It reads the
 * relations only when that walk is exact, and Saved writes the relation regions back so a test can
 * compare the result byte for byte with its input. Saves come from demo::GameSave or, when real
 * data is present, from disk. Name tests write factions.txt and factions.csv into a temporary
 * install and check which name and identifier each row ends up with.
 */
#include "catalog/faction_names.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/factions.h"
#include "save/save_layout.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstring>

namespace vantorel {
namespace {

// The steps run in a fixed order: the stream is filled, the layout is walked over the stream's own
// bytes, and the relations are read only when the walk was exact. Otherwise factions keeps its
// default state, which the 4000-zero-byte test expects to leave Offered false.
struct LoadedFactions {
    explicit LoadedFactions(std::string bytes) {
        stream.LoadFromBytes(std::move(bytes));
        layout = WalkSave(stream.Bytes(), [] {});
        if (layout.Exact) LoadFactionRelations(stream, layout, factions, [] {});
    }
    // Writes the regions that FactionRelationRegions derives from the current relations back into
    // the stream, then copies the whole buffer. With no edit made, the result equals the loaded
    // bytes, and the refusal test relies on that.
    std::string Saved() {
        WriteRegions(stream, FactionRelationRegions(factions), [] {});
        return std::string(stream.Bytes());
    }
    SaveStream stream;
    SaveLayout layout;
    FactionRelations factions;
};

// Expected names are written as UTF-8 literals; converting them to the system code page lets them
// compare with what the loader returns.
std::string Cp(std::string_view utf8) { return SystemCodePage().FromUtf8(utf8); }

// The install path is turned into the editor's path form and ends with a backslash. The name tests
// below write their files under Modules/Native and its languages/cns or languages/cnt folders,
// which are the names passed here.
GameFolders FoldersAt(const std::filesystem::path& install) {
    return {host::ToEditorPath(install.string()) + "\\", "Native", "cns", "cnt", ""};
}

// The demo's factions: 3 the player, 5 Swadia, 6 the Vaegirs, 7 the Khergits.
constexpr int kPlayer = 3, kSwadia = 5, kVaegirs = 6, kKhergits = 7;

// ---- the walk

TEST(FactionWalkTest, PlacesEachFactionsRelationsAndItsName) {
    // Both versions are walked because the layout differs between them. The same two factions must
    // land at the positions the builder reports for each version.
    for (const std::int32_t version : {1011, 1174}) {
        demo::GameSave save(version);
        // The second faction is flagged as renamed and has a non-ASCII name, so the walk must read
        // it back in the system code page and keep the flag.
        save.Factions({{"Kingdom of Swadia", false, 0xAAAAAA, {0.9f, -0.4f}}, {"斯 瓦 迪 亚 叛 军", true, 0xAAAAAA, {-0.4f, 0.9f}}});
        const demo::BuiltSave built = save.Build();
        const SaveLayout layout = WalkSave(built.bytes, [] {});
        ASSERT_TRUE(layout.Exact) << version;
        ASSERT_EQ(layout.Factions.size(), 2u);
        EXPECT_EQ(layout.Factions[0].RelationsPos, built.factionRelationsPos[0]);
        EXPECT_EQ(layout.Factions[1].RelationsPos, built.factionRelationsPos[1]);
        EXPECT_EQ(layout.Factions[0].Name, "Kingdom of Swadia");
        EXPECT_EQ(layout.Factions[1].Name, Cp("斯 瓦 迪 亚 叛 军"));
        EXPECT_FALSE(layout.Factions[0].Renamed);
        EXPECT_TRUE(layout.Factions[1].Renamed);
    }
}

// The faction of troop 0's hero block, in the place each version gives it; a number that
// names no faction of the save names none.
TEST(FactionWalkTest, ThePlayersFactionIsThatOfTheirTroopRecord) {
    // Each pair is (stored id, expected PlayerFaction). Ids 1 and 0 name one of the save's two
    // factions. Ids 2 and -1 lie outside 0..1 and must give -1.
    for (const std::int32_t version : {1011, 1174})
        for (const auto& [stored, player] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{2, -1}, std::pair{-1, -1}}) {
            demo::GameSave save(version);
            save.Factions({{"Kingdom of Swadia", false, 0xAAAAAA, {0.9f, -0.4f}}, {"Kingdom of Vaegirs", false, 0xAAAAAA, {-0.4f, 0.9f}}});
            save.TroopAt(0).factionId = stored;
            const LoadedFactions loaded(save.Build().bytes);
            ASSERT_TRUE(loaded.factions.Offered) << version;
            // This proves the stored id sits at FactionIdPos as 4 little-endian bytes, so the walk
            // found the field itself and not just a matching value elsewhere.
            EXPECT_EQ(loaded.stream.Bytes().substr(static_cast<std::size_t>(loaded.layout.Player().FactionIdPos), 4),
                      testing::LittleEndian(stored, 4))
                << version;
            EXPECT_EQ(loaded.factions.PlayerFaction, player) << version << " " << stored;
        }
}

// ---- the real saves

class RealFactionTest : public ::testing::Test {
protected:
    void SetUp() override { VANTOREL_REQUIRE_REALDATA(); }
    static LoadedFactions Load(const char* save) {
        return LoadedFactions(testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / save));
    }
    static std::vector<FactionName> Names(const LoadedFactions& loaded) {
        return LoadFactionNames(SystemCodePage(), FoldersAt(testing::RealDataDir() / "native/Mount&Blade Warband"),
                                loaded.layout.Factions, [] {});
    }
};

// Each row of relations is n floats, with faction b's float at RelationsPos + 4*b. The shown
// relation must be lround(100 * stored): a stored 0.9f gives 90 and -0.4f gives -40.
TEST_F(RealFactionTest, EveryRelationIsTheStoredFloatTimes100Rounded) {
    for (const char* save : {"sg00.sav", "sg01.sav"}) {
        const LoadedFactions loaded = Load(save);
        ASSERT_TRUE(loaded.factions.Offered) << save;
        const int n = loaded.factions.Count();
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                float stored;
                // memcpy reads the 4-byte float from an arbitrary offset without an unaligned
                // pointer cast.
                std::memcpy(&stored, loaded.stream.Bytes().data() + loaded.layout.Factions[a].RelationsPos + 4 * b, 4);
                ASSERT_EQ(FactionRelation(loaded.factions, a, b), std::lround(100.0 * stored)) << save << " " << a << "-" << b;
            }
    }
}

TEST_F(RealFactionTest, ThePlayerBelongsToThePlayerFaction) {
    for (const char* save : {"sg00.sav", "sg01.sav"}) {
        const LoadedFactions loaded = Load(save);
        // Both real saves keep the player in faction 13, and that faction's stored name is checked
        // to confirm it.
        EXPECT_EQ(loaded.factions.PlayerFaction, 13) << save;
        EXPECT_EQ(loaded.layout.Factions[13].Name, "Player Faction") << save;
    }
}

// sg01 matches the module's version, so its 34 factions take their identifiers from factions.txt.
// A row is "identifier|name". When factions.csv has no entry, the name falls back to the one the
// save holds, as names[6] shows. FindFaction returns the row index, or -1 for an identifier that
// is not present.
TEST_F(RealFactionTest, TheSameVersionAsTheModuleIsNamedByItsFiles) {
    const LoadedFactions loaded = Load("sg01.sav");
    const std::vector<FactionName> names = Names(loaded);
    ASSERT_EQ(names.size(), 34u);
    EXPECT_EQ(FactionRow(names[15]), Cp("fac_kingdom_1|斯 瓦 迪 亚 王 国"));
    EXPECT_EQ(FactionRow(names[6]), "fac_dark_knights|{!}Dark Knights") << "not in factions.csv: the save's name";
    EXPECT_EQ(names[33].Identifier, "fac_ccoop_all_stars");
    EXPECT_EQ(FindFaction(names, "fac_kingdom_6"), 20);
    EXPECT_EQ(FindFaction(names, "fac_kingdom_7"), -1);
}

// The save of another version of the module: its factions are known by the names the
// save keeps for those the game has not renamed.
TEST_F(RealFactionTest, AnotherVersionIsMatchedByTheSavesNames) {
    // sg00 has 33 factions where the module lists 34, so rows are matched through the names the
    // save keeps. A faction renamed in the game shows only its saved name, trailing space
    // included, with no identifier and no '|'. An empty identifier finds nothing.
    const LoadedFactions loaded = Load("sg00.sav");
    const std::vector<FactionName> names = Names(loaded);
    ASSERT_EQ(names.size(), 33u) << "against 34 in the module's factions.txt";
    EXPECT_EQ(FactionRow(names[13]), Cp("fac_player_faction|玩 家 阵 营"));
    EXPECT_EQ(FactionRow(names[14]), Cp("斯 瓦 迪 亚 叛 军 ")) << "renamed in the game, as the save holds it, no identifier";
    EXPECT_EQ(FactionRow(names[15]), Cp("fac_kingdom_1|斯 瓦 迪 亚 王 国"));
    EXPECT_EQ(FactionRow(names[20]), Cp("fac_kingdom_6|萨 兰 德 苏 丹 国"));
    EXPECT_EQ(FactionRow(names[7]), "fac_culture_1|{!}culture 1") << "the localised file does not name it";
    EXPECT_EQ(FindFaction(names, "fac_kingdom_1"), 15);
    EXPECT_EQ(FindFaction(names, ""), -1);
    // Relations are read as stored in each direction. Here both directions hold -50.
    EXPECT_EQ(FactionRelation(loaded.factions, 13, 15), -50);
    EXPECT_EQ(FactionRelation(loaded.factions, 15, 13), -50);
}

// ---- the demo

TEST(DemoFactionTest, TheDemoModuleNamesTheDemoSavesFactionsAndTheirWars) {
    // The demo save has 11 factions and is named from the demo module's folder, with Chinese names
    // from its factions.csv.
    const LoadedFactions loaded(demo::DemoSave().bytes);
    const std::vector<FactionName> names =
        LoadFactionNames(SystemCodePage(), FoldersAt(testing::DemoDir() / "Mount&Blade Warband"), loaded.layout.Factions, [] {});
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(FactionRow(names[0]), "fac_no_faction|No Faction");
    EXPECT_EQ(FactionRow(names[kSwadia]), Cp("fac_kingdom_1|斯 瓦 迪 亚 王 国"));
    EXPECT_EQ(FactionRow(names[10]), Cp("fac_kingdom_6|萨 兰 德 苏 丹 国"));
    EXPECT_EQ(FactionRelation(loaded.factions, kPlayer, kSwadia), -50);
    EXPECT_EQ(FactionRelation(loaded.factions, kKhergits, kSwadia), -40);
}

// ---- edits

TEST(FactionEditTest, ASetPairChangesExactlyItsTwoFloats) {
    // Swadia and the Vaegirs start at 0, so a change to -60 must be visible in both of their rows.
    const demo::BuiltSave built = demo::DemoSave();
    LoadedFactions loaded(built.bytes);
    ASSERT_EQ(FactionRelation(loaded.factions, kSwadia, kVaegirs), 0);
    // One call sets both directions: a's row at column b and b's row at column a. SaveProblems
    // returns "" only when exactly the listed bytes differ and hold the listed values.
    SetFactionRelation(loaded.factions, kSwadia, kVaegirs, -60);
    const std::string saved = loaded.Saved();
    const std::string sixty = testing::LittleEndian(0xBF19999A, 4);  // -0.6f
    EXPECT_EQ(testing::SaveProblems(built.bytes, saved,
                                    {{built.factionRelationsPos[kSwadia] + 4 * kVaegirs, sixty},
                                     {built.factionRelationsPos[kVaegirs] + 4 * kSwadia, sixty}}),
              "");
    // Reloading the written bytes confirms -60 in both directions while the Swadia–Khergit pair
    // keeps its -40.
    const LoadedFactions again(saved);
    EXPECT_EQ(FactionRelation(again.factions, kSwadia, kVaegirs), -60);
    EXPECT_EQ(FactionRelation(again.factions, kVaegirs, kSwadia), -60);
    EXPECT_EQ(FactionRelation(again.factions, kSwadia, kKhergits), -40) << "the other pairs as they were";
}

TEST(FactionEditTest, AnEntryThatAlreadyShowsTheValueKeepsItsBytes) {
    demo::GameSave save = demo::DemoPlayer();
    save.Factions({{"Kingdom of Swadia", false, 0xAAAAAA, {0.9f, -0.4999f}}, {"Kingdom of Vaegirs", false, 0xAAAAAA, {-0.45f, 0.9f}}});
    const demo::BuiltSave built = save.Build();
    LoadedFactions loaded(built.bytes);
    SetFactionRelation(loaded.factions, 0, 1, -50);
    EXPECT_EQ(testing::SaveProblems(built.bytes, loaded.Saved(), {{built.factionRelationsPos[1], testing::LittleEndian(0xBF000000, 4)}}),
              "")
        << "-0.4999 shows -50 already; only -0.45 becomes -0.5";
}

// A NaN shows no number ("nan", null in the report): setting the relation writes it,
// even to the 0 that FactionRelation gives for it.
TEST(FactionEditTest, ANaNRelationSetToZeroIsWritten) {
    // Faction 0's float at column 1 is NaN, while faction 1's float at column 0 is a plain 0.0.
    // Only the NaN is rewritten, at offset factionRelationsPos[0] + 4, even though the value set
    // is the 0 that FactionRelation reports for it.
    demo::GameSave save = demo::DemoPlayer();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    save.Factions({{"Kingdom of Swadia", false, 0xAAAAAA, {0.9f, nan}}, {"Kingdom of Vaegirs", false, 0xAAAAAA, {0.f, 0.9f}}});
    const demo::BuiltSave built = save.Build();
    LoadedFactions loaded(built.bytes);
    EXPECT_FALSE(RelationIsNumber(loaded.factions, 0, 1));
    EXPECT_EQ(FactionRelationText(loaded.factions, 0, 1), "nan");
    EXPECT_EQ(FactionRelationText(loaded.factions, 1, 0), "0");
    SetFactionRelation(loaded.factions, 0, 1, 0);
    EXPECT_EQ(testing::SaveProblems(built.bytes, loaded.Saved(), {{built.factionRelationsPos[0] + 4, testing::LittleEndian(0, 4)}}), "")
        << "the NaN becomes 0.0; Vaegirs' 0 keeps its bytes";
}

// PrintTo prints only the case name, so gtest's output identifies a failing row without dumping
// its fields.
struct RefusalCase {
    const char* name;
    int a, b, value;
    const char* error;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class FactionRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each case must throw EditorError with exactly the expected text. The later Saved() must still
// equal the original bytes, so a refused edit leaves nothing to write.
TEST_P(FactionRefusalTest, NamesTheFactionsOrTheRangeAndChangesNothing) {
    const demo::BuiltSave built = demo::DemoSave();
    LoadedFactions loaded(built.bytes);
    const RefusalCase& c = GetParam();
    try {
        SetFactionRelation(loaded.factions, c.a, c.b, c.value);
        FAIL() << "accepted";
    } catch (const EditorError& e) {
        EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_EQ(loaded.Saved(), built.bytes);
}

// The cases cover a faction paired with itself, values of 101 and -101 just outside -100..100, and
// indices 11 and -1 just outside the demo's 0..10. Messages name each faction by index and saved
// name.
INSTANTIATE_TEST_SUITE_P(Table, FactionRefusalTest, ::testing::Values(
    RefusalCase{"WithItself", kSwadia, kSwadia, 0,
                "A faction has no relation with itself to set: faction 5 (Kingdom of Swadia)"},
    RefusalCase{"Above100", kPlayer, kSwadia, 101,
                "The relation of faction 3 (Player Faction) and faction 5 (Kingdom of Swadia) must be from -100 to 100, not 101"},
    RefusalCase{"BelowMinus100", kSwadia, kKhergits, -101,
                "The relation of faction 5 (Kingdom of Swadia) and faction 7 (Khergit Khanate) must be from -100 to 100, not -101"},
    RefusalCase{"NoSuchFaction", kSwadia, 11, 0, "There is no faction 11 in this save: its factions are 0 to 10"},
    RefusalCase{"Negative", -1, kSwadia, 0, "There is no faction -1 in this save: its factions are 0 to 10"}),
    testing::CaseName);

TEST(FactionEditTest, ASaveWithoutItsStructureHasNoRelations) {
    // 4000 zero bytes do not walk exactly, so the constructor never loads relations and none are
    // offered.
    const LoadedFactions loaded(std::string(4000, '\0'));
    EXPECT_FALSE(loaded.factions.Offered);
}

// ---- names

class FactionNamesTest : public ::testing::Test {
protected:
    // Loads the names for `saved`, which stands for a save's three factions. The third entry is
    // flagged as renamed in the game.
    std::vector<FactionName> Load() { return LoadFactionNames(SystemCodePage(), FoldersAt(dir.Path()), saved, [] {}); }
    testing::TempDir dir;
    // Each entry gives a relations position (unused here), the saved name, the renamed flag and an
    // empty last field.
    std::vector<FactionLayout> saved{{0, "Commoners", false, {}}, {0, "Kingdom of Swadia", false, {}}, {0, "Vantorel's Kingdom", true, {}}};
};

// Three records, each after the first on the line of the ranks of the one before; the
// second has two ranks.
constexpr const char* kThreeFactions =
    "factionsfile version 1\r\n3\r\nfac_commoners Commoners 0 11184810 \r\n 0.100000  0.000000  0.000000 \r\n"
    "0 fac_kingdom_1 Kingdom_of_Swadia 0 15628100 \r\n 0.000000  0.900000  -0.400000 \r\n"
    "2  fac_knight  fac_lord fac_player_supporters_faction Player's_Supporters 0 16729139 \r\n"
    " 0.000000  -0.400000  0.900000 \r\n0 ";

// This covers three cases. Commoners has no factions.csv entry, so it keeps the save's name.
// Swadia's csv name loses its trailing space and must match despite the UTF-8 byte-order mark that
// opens the file. The renamed third faction keeps the save's name but still gets its identifier
// from factions.txt.
TEST_F(FactionNamesTest, TheModuleNamesFactionsByIdentifierUnlessTheSaveRenamedThem) {
    dir.Write("Modules/Native/factions.txt", kThreeFactions);
    dir.Write("Modules/Native/languages/cnt/factions.csv",
              "\xEF\xBB\xBF" "fac_kingdom_1|斯 瓦 迪 亚 王 国 \r\nfac_player_supporters_faction|玩 家 支 持 者\r\n");
    const std::vector<FactionName> names = Load();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(FactionRow(names[0]), "fac_commoners|Commoners") << "not in factions.csv: the save's name";
    EXPECT_EQ(FactionRow(names[1]), Cp("fac_kingdom_1|斯 瓦 迪 亚 王 国"));
    EXPECT_EQ(FactionRow(names[2]), "fac_player_supporters_faction|Vantorel's Kingdom") << "renamed in the game";
    EXPECT_EQ(FindFaction(names, "fac_player_supporters_faction"), 2);
}

struct UnfitCase {
    const char* name;
    // When file is null, no factions.txt is written at all.
    const char* file;  // nullptr: none
    friend void PrintTo(const UnfitCase& c, std::ostream* os) { *os << c.name; }
};

class UnfitModuleTest : public FactionNamesTest, public ::testing::WithParamInterface<UnfitCase> {};

// When factions.txt cannot be used, every row is the save's name alone, with no identifier, even
// though a factions.csv naming fac_kingdom_1 is present.
TEST_P(UnfitModuleTest, TheSaveNamesItsFactions) {
    if (GetParam().file) dir.Write("Modules/Native/factions.txt", GetParam().file);
    dir.Write("Modules/Native/languages/cns/factions.csv", "fac_kingdom_1|斯 瓦 迪 亚 王 国\r\n");
    std::vector<std::string> rows;
    for (const FactionName& name : Load()) rows.push_back(FactionRow(name));
    EXPECT_EQ(rows, (std::vector<std::string>{"Commoners", "Kingdom of Swadia", "Vantorel's Kingdom"}));
}

// The cases are: no file; a file whose count (2) differs from the save's 3 factions; a count of 3
// with only one record; and a file whose header names another kind of file.
INSTANTIATE_TEST_SUITE_P(Table, UnfitModuleTest, ::testing::Values(
    UnfitCase{"NoFactionsFile", nullptr},
    UnfitCase{"AnotherCount", "factionsfile version 1\r\n2\r\nfac_a A 0 0 \r\n 0.9 0 \r\n0 fac_b B 0 0 \r\n 0 0.9 \r\n0 "},
    UnfitCase{"FewerRecordsThanItsCount", "factionsfile version 1\r\n3\r\nfac_a A 0 0 \r\n 0.9 0 0 \r\n0 "},
    UnfitCase{"NotAFactionsFile", "troopsfile version 2\r\n3\r\n"}),
    testing::CaseName);

}  // namespace
}  // namespace vantorel

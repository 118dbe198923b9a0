/*
 * Tests the localised-name pipeline, which fills a catalogue of identifier rows with display
 * names. ConvertLocalisedText converts file text into the system code page, SplitAtLineFeeds and
 * SplitAtLineBreaks cut it into scratch rows, ScratchKey takes the key of each line, and
 * ReplaceMerge and AppendMerge write matching lines into catalogue rows. A randomised test holds
 * both merges to literal reference scans. The NameStageTest fixture runs whole stages on files
 * written into a temporary install, and parameterised tests check row counts on real data behind
 * VANTOREL_REQUIRE_REALDATA.
 */
#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "catalog/party_names.h"
#include "platform/host_fs.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/literal_merge.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace vantorel {
namespace {

// The expected bytes in these tests assume the system code page is GBK.
const CodePage& Gbk() { return SystemCodePage(); }

// Builds a RowList holding exactly the given rows, used for both catalogue and scratch inputs.
RowList ListOf(std::vector<std::string> rows) {
    RowList list;
    list.Assign(std::move(rows));
    return list;
}

TEST(ConvertLocalisedText, DropsOneLeadingQuestionMark) {
    // In the first case the three leading bytes are gone from the output; the next two show that
    // exactly one question mark is dropped, with or without those bytes in front.
    EXPECT_EQ(ConvertLocalisedText(Gbk(), "\xEF\xBB\xBFitm_a|\xE7\x9F\x9B"), "itm_a|\xC3\xAC");
    EXPECT_EQ(ConvertLocalisedText(Gbk(), "??x"), "?x");
    EXPECT_EQ(ConvertLocalisedText(Gbk(), "\xEF\xBB\xBF?x"), "?x");
    EXPECT_EQ(ConvertLocalisedText(Gbk(), "itm_a|x\n\xE7\x9F"), "") << "a sequence cut short: nothing";
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class ScratchFileSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScratchFileSplitTest, FollowsTheTextFileLineRules) {
    RowList scratch;
    SplitAtLineFeeds(GetParam().text, scratch);
    EXPECT_EQ(scratch.Rows(), GetParam().rows);
}

// Lines end only at LF, every CR is removed wherever it is, a last line without LF still counts,
// empty lines stay, and byte 26 ends the text; in "a\n\r\r\n\r" the final lone CR still forms a
// third, empty line, and the literal is split after \x1A so that c is not read as a hex digit.
INSTANTIATE_TEST_SUITE_P(Table, ScratchFileSplitTest, ::testing::Values(
    SplitCase{"Lf", "a|1\nb|2\n", {"a|1", "b|2"}},
    SplitCase{"CrLf", "a|1\r\nb|2\r\n", {"a|1", "b|2"}},
    SplitCase{"LastLineWithoutBreak", "a|1\nb|2", {"a|1", "b|2"}},
    SplitCase{"LoneCrIsDropped", "a\r|1\nb", {"a|1", "b"}},
    SplitCase{"EveryCrOfALineIsDropped", "\ra\r\rb|\r1\r\n\rc\r", {"ab|1", "c"}},
    SplitCase{"ALineOfCrsIsAnEmptyLine", "a\n\r\r\n\r", {"a", "", ""}},
    SplitCase{"EmptyLinesStay", "\n\na", {"", "", "a"}},
    SplitCase{"Code26EndsTheText", "a\nb\x1A" "c\nd\n", {"a", "b"}},
    SplitCase{"Empty", "", {}}),
    testing::CaseName);

class ModifierSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ModifierSplitTest, SplitsAtEveryKindOfLineBreak) {
    RowList scratch;
    int pumps = 0;
    SplitAtLineBreaks(GetParam().text, scratch, [&] { ++pumps; });
    EXPECT_EQ(scratch.Rows(), GetParam().rows);
    // Exactly one pump runs for each row produced.
    EXPECT_EQ(pumps, scratch.Count());
}

// CRLF, a lone CR and a lone LF each end a line; a leading LF gives an empty first row, while a
// break at the end adds none.
INSTANTIATE_TEST_SUITE_P(Table, ModifierSplitTest, ::testing::Values(
    SplitCase{"CrLf", "imod_a|x\r\nimod_b|y\r\n", {"imod_a|x", "imod_b|y"}},
    SplitCase{"LfAlone", "\nimod_a|x\nimod_b|y\n", {"", "imod_a|x", "imod_b|y"}},
    SplitCase{"CrAlone", "imod_a|x\rimod_b|y", {"imod_a|x", "imod_b|y"}},
    SplitCase{"SingleLine", "imod_a|x", {"imod_a|x"}}),
    testing::CaseName);

TEST(ScratchKey, IsTheTrimmedTextBeforeTheFirstBar) {
    // Only leading blanks are trimmed: a space before the bar stays in the key, and a line with no
    // bar gives an empty key.
    EXPECT_EQ(ScratchKey(Gbk(), "  itm_a|x|y \r"), "itm_a");
    EXPECT_EQ(ScratchKey(Gbk(), "itm_a |x"), "itm_a ");
    EXPECT_EQ(ScratchKey(Gbk(), "itm_a"), "");
    EXPECT_EQ(ScratchKey(Gbk(), "\xB1\x7C|x"), "\xB1\x7C") << "a second byte is no bar";
}

struct MergeCase {
    const char* name;
    std::vector<std::string> catalogue;
    std::vector<std::string> scratch;
    std::vector<std::string> merged;
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
};

class ReplaceMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ReplaceMergeTest, GivesEachRowItsLine) {
    RowList catalogue = ListOf(GetParam().catalogue);
    // A row whose text is a key followed by a space is replaced by the whole line as read, leading
    // blanks included.
    ReplaceMerge(Gbk(), catalogue, ListOf(GetParam().scratch), [] {});
    EXPECT_EQ(catalogue.Rows(), GetParam().merged);
}

// The later line wins, and of two equal rows only the first is replaced; a key with a trailing
// space or a different case matches nothing, and an empty row takes the last line without a bar
// ("y", not "x" or "").
INSTANTIATE_TEST_SUITE_P(Table, ReplaceMergeTest, ::testing::Values(
    MergeCase{"WholeLineAsRead", {"itm_a ", "itm_b "}, {" itm_b|B x ", "itm_a|A"}, {"itm_a|A", " itm_b|B x "}},
    MergeCase{"LaterLineWins", {"itm_a "}, {"itm_a|1", "itm_a|2"}, {"itm_a|2"}},
    MergeCase{"DuplicateRowKeepsItsIdentifier", {"itm_a ", "itm_a "}, {"itm_a|1", "itm_a|2"}, {"itm_a|2", "itm_a "}},
    MergeCase{"SpaceBeforeBarNamesNothing", {"itm_a "}, {"itm_a |1"}, {"itm_a "}},
    MergeCase{"CaseCounts", {"itm_a "}, {"ITM_A|1"}, {"itm_a "}},
    MergeCase{"EmptyRowTakesTheLastLineWithoutBar", {"", ""}, {"x", "itm_a|1", "", "y"}, {"y", ""}}),
    testing::CaseName);

class AppendMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(AppendMergeTest, AppendsTheTextAfterTheBar) {
    RowList catalogue = ListOf(GetParam().catalogue);
    // The text after the bar is appended to the row with its leading blanks kept and its trailing
    // blanks dropped, and the first non-empty text wins.
    AppendMerge(Gbk(), catalogue, ListOf(GetParam().scratch), [] {});
    EXPECT_EQ(catalogue.Rows(), GetParam().merged);
}

// The chain in AppendedTextCanMatchALaterKey: "a|b" turns row "a " into "a b", which "a b|c" then
// matches to give "a bc", and "a|x" no longer matches; a row without a trailing space ("imod_a")
// also takes the text.
INSTANTIATE_TEST_SUITE_P(Table, AppendMergeTest, ::testing::Values(
    MergeCase{"FirstTextWins", {"imod_a "}, {"imod_a|1", "imod_a|2"}, {"imod_a 1"}},
    MergeCase{"EmptyTextLetsTheNextOneIn", {"imod_a "}, {"imod_a|", "imod_a|2"}, {"imod_a 2"}},
    MergeCase{"LeadingBlanksAppendedTrailingNot", {"imod_a "}, {"\nimod_a|  x %s \r"}, {"imod_a   x %s"}},
    MergeCase{"OneLineNamesEqualRows", {"imod_a ", "imod_a"}, {"imod_a|1"}, {"imod_a 1", "imod_a1"}},
    MergeCase{"AppendedTextCanMatchALaterKey", {"a "}, {"a|b", "a b|c", "a|x"}, {"a bc"}},
    MergeCase{"EmptyRowTakesALineWithoutBarWhole", {""}, {"xy"}, {"xy"}}),
    testing::CaseName);

// Generated inputs with many repeated and empty keys, lines ending in "|", lines
// without one and keys that only appended text produces.
TEST(Merges, AgreeWithTheLiteralScans) {
    // Keys come from a small set, so repeated and empty keys are common, and catalogue rows get a
    // trailing space half the time.
    std::mt19937 random(11);
    const std::vector<std::string> keys = {"", "a", "b", "a b", "a 1", "c"};
    const std::vector<std::string> texts = {"", "1", " b", "x y", "|z"};
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> catalogue, scratch;
        for (int i = random() % 8; i > 0; --i) catalogue.push_back(pick(keys) + (random() % 2 ? " " : ""));
        for (int k = random() % 12; k > 0; --k)
            scratch.push_back(random() % 5 == 0 ? pick(keys) : (random() % 3 ? " " : "") + pick(keys) + "|" + pick(texts));
        for (bool append : {false, true}) {
            // Both lists start from the same rows and take the same lines, and ASSERT stops at the
            // first round where their rows differ.
            RowList fast = ListOf(catalogue), literal = ListOf(catalogue);
            const RowList lines = ListOf(scratch);
            if (append) {
                AppendMerge(Gbk(), fast, lines, [] {});
                testing::LiteralAppendMerge(Gbk(), literal, lines);
            } else {
                ReplaceMerge(Gbk(), fast, lines, [] {});
                testing::LiteralReplaceMerge(Gbk(), literal, lines);
            }
            ASSERT_EQ(fast.Rows(), literal.Rows()) << "round " << round << (append ? " append" : " replace");
        }
    }
}

// ---- the stages, on a game install built in a temporary folder

class NameStageTest : public ::testing::Test {
protected:
    NameStageTest() {
        // ProgramDir is an editor path ending in a backslash, and the two catalogue rows start
        // unnamed, each identifier followed by a space.
        folders.ProgramDir = host::ToEditorPath((dir.Path() / "Mount&Blade Warband").string()) + "\\";
        folders.ModuleName = "M";
        folders.LangPrimary = "cns";
        folders.LangSecondary = "cnt";
        items.Assign({"itm_a ", "itm_b "});
    }
    void Write(const std::string& relative, const std::string& content) { dir.Write("Mount&Blade Warband/" + relative, content); }
    NameSource LoadItems() {
        // Each progress point is recorded so that tests can check which steps ran and in what
        // order.
        return LoadItemNames(Gbk(), folders, scratch, items, moduleNames, [] {}, [&](NamePoint point) { points.push_back(point); });
    }
    testing::TempDir dir;
    GameFolders folders;
    RowList scratch, items;
    // Module names stand in, by position, when no localised file is found; the empty second one
    // leaves itm_b unnamed.
    std::vector<std::string> moduleNames{"Sword of A", ""};
    std::vector<NamePoint> points;
};

TEST_F(NameStageTest, ItemNamesReplaceRowsAndEmptyTheScratchList) {
    Write("Modules/M/languages/cns/item_kinds.csv", "\xEF\xBB\xBFitm_a|\xE7\x9F\x9B\nitm_c|C\n");
    // The itm_c line matches no row and is ignored, and the first candidate file reports all three
    // points.
    EXPECT_EQ(LoadItems(), NameSource::Localised);
    EXPECT_EQ(items.Rows(), (std::vector<std::string>{"itm_a|\xC3\xAC", "itm_b "}));
    EXPECT_EQ(scratch.Count(), 0);
    EXPECT_EQ(points, (std::vector{NamePoint::Converting, NamePoint::Splitting, NamePoint::Merging}));
}

TEST_F(NameStageTest, ConversionPointOnlyAtTheFirstCandidate) {
    // The only file is the secondary language under Modules/Native, a later candidate: it still
    // names itm_b, yet Converting is not among the points.
    Write("Modules/Native/languages/cnt/item_kinds.csv", "itm_b|B\n");
    EXPECT_EQ(LoadItems(), NameSource::Localised);
    EXPECT_EQ(items.Row(1), "itm_b|B");
    EXPECT_EQ(points, (std::vector{NamePoint::Splitting, NamePoint::Merging}));
}

TEST_F(NameStageTest, WithoutAFileTheModulesNamesStandIn) {
    // With no file at all no point is reported; items get the module name after a bar, while
    // modifiers get it appended after the row's space.
    EXPECT_EQ(LoadItems(), NameSource::Module);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(items.Rows(), (std::vector<std::string>{"itm_a|Sword of A", "itm_b "})) << "an item without a name keeps its identifier";
    RowList modifiers = ListOf({"imod_a "});
    EXPECT_EQ(LoadModifierNames(Gbk(), folders, scratch, modifiers, {"Cracked %s"}, [] {}, [](NamePoint) {}), NameSource::Module);
    EXPECT_EQ(modifiers.Rows(), (std::vector<std::string>{"imod_a Cracked %s"}));
}

TEST_F(NameStageTest, BadUtf8NamesNothing) {
    // An invalid byte makes the whole conversion give nothing, as it did for a sequence cut short,
    // so itm_a stays unnamed too, though the source is still Localised.
    Write("Modules/M/languages/cns/item_kinds.csv", "itm_a|A\nitm_b|\xFF\n");
    EXPECT_EQ(LoadItems(), NameSource::Localised);
    EXPECT_EQ(items.Rows(), (std::vector<std::string>{"itm_a ", "itm_b "}));
}

TEST_F(NameStageTest, PartiesTakeTheirLocalisedNamesOrTheSavesOwn) {
    const std::vector<SavedPartyName> saved = {{"p_town_6", "Praven"}, {"p_castle_4", "Veluca Castle"}, {"p_town_1", "Sargoth"}};
    EXPECT_EQ(LoadPartyNames(Gbk(), folders, saved, [] {}), (std::vector<std::string>{"Praven", "Veluca Castle", "Sargoth"}))
        << "without parties.csv every party keeps the save's name";
    // p_town_6 takes its name with the trailing blanks dropped, p_castle_4 has only blanks, and
    // p_town_10 must not be matched to p_town_1 by its prefix.
    Write("Modules/M/languages/cns/parties.csv", "\xEF\xBB\xBFp_town_6|\xE7\x9F\x9B \r\np_castle_4|  \r\np_town_10|X\r\n");
    EXPECT_EQ(LoadPartyNames(Gbk(), folders, saved, [] {}), (std::vector<std::string>{"\xC3\xAC", "Veluca Castle", "Sargoth"}))
        << "a blank name and a party the file does not name keep the save's name";
}

TEST_F(NameStageTest, AFileThatCannotBeReadFails) {
    if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no unreadable file on this host";
    std::filesystem::create_directories(dir.Path() / "Mount&Blade Warband/Modules/M/languages/cns");
    // A link to /proc/self/mem gives a candidate that exists but cannot be read, and the stage
    // must throw rather than fall back to module names.
    std::filesystem::create_symlink("/proc/self/mem", dir.Path() / "Mount&Blade Warband/Modules/M/languages/cns/item_kinds.csv");
    EXPECT_THROW(LoadItems(), EditorError);
}

TEST_F(NameStageTest, ModifiersAppendAndKeepTheirScratchRows) {
    // The file starts with an LF, so splitting gives three rows with an empty one first; unlike
    // the item stage, the scratch rows stay after the merge.
    Write("Modules/Native/languages/cns/item_modifiers.csv", "\nimod_a|\xE7\x9F\x9B %s\nimod_b|B");
    RowList modifiers = ListOf({"imod_a ", "imod_b "});
    int calls = 0;
    EXPECT_EQ(LoadModifierNames(Gbk(), folders, scratch, modifiers, {"", ""}, [] {}, [&](NamePoint) { ++calls; }), NameSource::Localised);
    EXPECT_EQ(modifiers.Rows(), (std::vector<std::string>{"imod_a \xC3\xAC %s", "imod_b B"}));
    EXPECT_EQ(scratch.Count(), 3);
}

// ---- the real Native and Pendor data

struct RealModule {
    // install is the folder below the real data directory, and the counts are the expected rows
    // and named rows for items and troops.
    const char* name;
    const char* install;  // below the real data folder
    const char* module;
    int items, itemsNamed, troops, troopsNamed;
    friend void PrintTo(const RealModule& c, std::ostream* os) { *os << c.name; }
};

class RealCatalogueTest : public ::testing::TestWithParam<RealModule> {};

TEST_P(RealCatalogueTest, GivesOneRowPerDefinitionWithChineseNames) {
    VANTOREL_REQUIRE_REALDATA();
    const RealModule& m = GetParam();
    GameFolders folders;
    folders.ProgramDir = host::ToEditorPath((testing::RealDataDir() / m.install).string()) + "\\";
    folders.ModuleName = m.module;
    // ResolveLanguages fills in the language codes, and this data must give cns as the primary
    // one.
    ResolveLanguages(Gbk(), folders);
    EXPECT_EQ(folders.LangPrimary, "cns");
    RowList scratch, items, modifiers, troops;
    const Pump none = [] {};
    const NameProgress ignore = [](NamePoint) {};
    std::vector<std::string> names;
    // A single names vector is shared: each id loader's names go to the matching name loader
    // before the next id loader runs.
    LoadItemIds(folders, scratch, items, names, none);
    ASSERT_EQ(LoadItemNames(Gbk(), folders, scratch, items, names, none, ignore), NameSource::Localised);
    LoadModifierIds(folders, scratch, modifiers, names, none);
    ASSERT_EQ(LoadModifierNames(Gbk(), folders, scratch, modifiers, names, none, ignore), NameSource::Localised);
    LoadTroopIds(folders, scratch, troops, names, none);
    ASSERT_EQ(LoadTroopNames(Gbk(), folders, scratch, troops, names, none, ignore), NameSource::Localised);

    // A row counts as named when it holds a bar; modifier names are appended without one, so
    // modifiers are checked by row length instead.
    const auto named = [](const RowList& list) {
        return std::count_if(list.Rows().begin(), list.Rows().end(), [](const std::string& row) { return row.find('|') != std::string::npos; });
    };
    EXPECT_EQ(items.Count(), m.items);
    EXPECT_EQ(named(items), m.itemsNamed);
    EXPECT_EQ(troops.Count(), m.troops);
    EXPECT_EQ(named(troops), m.troopsNamed);
    EXPECT_EQ(modifiers.Count(), 43);
    EXPECT_EQ(modifiers.Row(0).substr(0, 11), "imod_plain ");
    EXPECT_GT(modifiers.Row(1).size(), std::string("imod_cracked ").size()) << "modifier names appended";
    // A named row carries GBK text after its bar.
    const std::string& row = items.Row(1);
    ASSERT_NE(row.find('|'), std::string::npos) << row;
    // The byte after the bar must be a lead byte of the code page, so the name starts with a
    // double-byte character.
    EXPECT_TRUE(Gbk().IsLeadByte(static_cast<unsigned char>(row[row.find('|') + 1]))) << row;
}

INSTANTIATE_TEST_SUITE_P(Real, RealCatalogueTest, ::testing::Values(
    RealModule{"Native", "native/Mount&Blade Warband", "Native", 620, 480, 1072, 633},
    RealModule{"Pendor", "pendor/MountBlade Warband", "Pendor", 1733, 1731, 1315, 1222}),
    testing::CaseName);

}  // namespace
}  // namespace vantorel

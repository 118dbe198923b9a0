/*
 * Tests BuildIdentifierList and the three id loaders, which read a text file and keep, for each
 * accepted line, its leading token followed by one space. The fixture writes ids.txt into a
 * temporary folder and passes a scratch list and a catalogue list; after every build the scratch
 * list must be empty, and the catalogue rows are returned. A table of line cases pins down
 * prefixes, blanks, line breaks and a zero byte. Further tests check the pump count, overwriting
 * on a second load, and that a failed open leaves both lists as they were.
 */
#include "catalog/identifier_list.h"
#include "platform/host_fs.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

std::vector<std::string> Rows(const RowList& list) { return list.Rows(); }

class IdentifierFileTest : public ::testing::Test {
protected:
    // Builds a catalogue from a file with the given content.
    std::vector<std::string> Build(const std::string& content, std::string_view prefix, int* pumps = nullptr) {
        const std::string path = host::ToEditorPath(dir.Write("ids.txt", content).string());
        int calls = 0;
        // The pump lambda counts its calls; the count is handed back only when the caller passes
        // pumps.
        BuildIdentifierList(path, scratch, prefix, catalogue, [&] { ++calls; });
        if (pumps) *pumps = calls;
        EXPECT_EQ(scratch.Count(), 0) << "the scratch list is emptied";
        return Rows(catalogue);
    }
    testing::TempDir dir;
    RowList scratch;
    RowList catalogue;
};

// prefix is what an accepted line must start with, and rows is the expected catalogue; PrintTo
// prints only the name, so gtest shows the case name rather than the raw content.
struct LineCase {
    const char* name;
    const char* prefix;
    std::string content;
    std::vector<std::string> rows;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class IdentifierLineTest : public IdentifierFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(IdentifierLineTest, GivesTheTokenOfEachAcceptedLine) {
    EXPECT_EQ(Build(GetParam().content, GetParam().prefix), GetParam().rows);
}

// Leading blanks and control bytes are skipped, the prefix match is case-sensitive, a trimmed line
// of three bytes or fewer adds no row ("  abc" is dropped), only a space ends a token so a tab
// stays inside it, CR, LF and CRLF all end lines, and a zero byte ends the text; the length 24
// keeps that zero byte in the std::string.
INSTANTIATE_TEST_SUITE_P(Table, IdentifierLineTest, ::testing::Values(
    LineCase{"LeadingBlanksDropped", "itm", "    itm_a 1 2\r\n", {"itm_a "}},
    LineCase{"ThreeBytesAreTooShort", "itm", "itm\r\nitm_\r\n", {""}},
    LineCase{"PrefixIsExact", "itm", "ITM_a 1\r\nitmx 1\r\n", {"itmx "}},
    LineCase{"OnlyASpaceEndsAToken", "itm", "itm_a\t1 2\r\n", {"itm_a\t1 "}},
    LineCase{"ControlCharactersAreBlanks", "itm", "\t\x01 itm_b x\r\n", {"itm_b "}},
    LineCase{"ModifiersTakeEveryLongLine", "", "imod_plain P 1\r\n\r\nab\r\n  abc\r\nxyz1 2\r\n", {"imod_plain ", "xyz1 "}},
    LineCase{"TroopPrefixIsTrp", "trp", "troopsfile version 2\ntrp_player P 0\n", {"trp_player "}},
    LineCase{"CrLf", "itm", "itm_a 1\r\nitm_b 2\r\nitm_c 3", {"itm_a ", "itm_b ", "itm_c "}},
    LineCase{"LfAlone", "itm", "itm_a 1\nitm_b 2\nitm_c 3\n", {"itm_a ", "itm_b ", "itm_c "}},
    LineCase{"CrAlone", "itm", "itm_a 1\ritm_b 2\ritm_c 3\r", {"itm_a ", "itm_b ", "itm_c "}},
    LineCase{"ZeroByteEndsTheText", "itm", std::string("itm_a 1\nitm_b 2\0\nitm_c 3\n", 24), {"itm_a ", "itm_b "}},
    LineCase{"EmptyFile", "itm", "", {}}),
    testing::CaseName);

TEST_F(IdentifierFileTest, PumpsAfterEveryLine) {
    int pumps = 0;
    Build("itm_a 1\nno\n\nitm_b 1\n", "itm", &pumps);
    // Four lines, including the rejected one and the blank one, give four pumps, so the pump runs
    // once per line read and not once per row kept.
    EXPECT_EQ(pumps, 4);
}

TEST_F(IdentifierFileTest, ASecondLoadWritesOverTheRowsAndKeepsThoseBeyond) {
    Build("itm_a 1\nitm_b 1\nitm_c 1\n", "itm");
    // The second load writes its single row over row 0 and leaves rows 1 and 2 from the first
    // load, so the catalogue is not cleared before a load.
    EXPECT_EQ(Build("itm_x 1\n", "itm"), (std::vector<std::string>{"itm_x ", "itm_b ", "itm_c "}));
}

TEST_F(IdentifierFileTest, AMissingFileFailsAndTheListsKeepTheirRows) {
    Build("itm_a 1\n", "itm");
    // A marker row in scratch shows that the failing call neither empties nor rewrites it.
    scratch.SetRow(0, "kept");
    const std::string missing = (dir.Path() / "none.txt").string();
    try {
        BuildIdentifierList(host::ToEditorPath(missing), scratch, "itm", catalogue, [] {});
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot open file \"" + missing + "\"")) << e.what();
    }
    EXPECT_EQ(Rows(catalogue), (std::vector<std::string>{"itm_a "}));
    EXPECT_EQ(Rows(scratch), (std::vector<std::string>{"kept"}));
}

TEST(IdentifierStages, ReadTheirFilesFromTheModuleAndDataFolders) {
    testing::TempDir dir;
    // The header lines and the count line add no rows; only the identifier lines do.
    dir.Write("game/Modules/M/item_kinds1.txt", "itemsfile version 3\r\n1\r\n itm_no_item X\r\n");
    dir.Write("game/Data/item_modifiers.txt", "imod_plain Plain\r\n");
    dir.Write("game/Modules/M/troops.txt", "troopsfile version 2\r\ntrp_player P\r\n");
    // The fields are ProgramDir, ModuleName, LangPrimary, LangSecondary and a fifth string left
    // empty; ProgramDir is an editor path ending in a backslash.
    GameFolders folders{host::ToEditorPath((dir.Path() / "game").string()) + "\\", "M", "cns", "cnt", ""};
    RowList scratch, items, modifiers, troops;
    const Pump none = [] {};
    std::vector<std::string> itemNames, modifierNames, troopNames;
    LoadItemIds(folders, scratch, items, itemNames, none);
    LoadModifierIds(folders, scratch, modifiers, modifierNames, none);
    LoadTroopIds(folders, scratch, troops, troopNames, none);
    EXPECT_EQ(Rows(items), (std::vector<std::string>{"itm_no_item "}));
    EXPECT_EQ(Rows(modifiers), (std::vector<std::string>{"imod_plain "}));
    EXPECT_EQ(Rows(troops), (std::vector<std::string>{"trp_player "}));
    // The second field of each accepted line is collected into the matching names vector, one
    // entry per row.
    EXPECT_EQ(itemNames, (std::vector<std::string>{"X"}));
    EXPECT_EQ(modifierNames, (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(troopNames, (std::vector<std::string>{"P"}));
}

}  // namespace
}  // namespace vantorel

/*
 * Tests the table of variable names. ParseVariableNames reads one trimmed name per line, skipping
 * blanks and a byte-order mark, and keeps at most as many names as there are values. FindVariable
 * gives the index of an exact name. LoadVariableNames reads the names of a module folder, which is
 * checked against the real game data when that is present.
 */
#include "catalog/variable_names.h"

#include "platform/host_fs.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorel {
namespace {

using Names = std::vector<std::string>;

struct NamesCase {
    const char* what;
    std::string text;
    // The number of values; the parsed list is cut to at most this many names.
    std::size_t count;
    Names names;
};

TEST(VariableNames, ReadOneNameALine) {
    // CR before LF, a missing final break, blank or space-only lines and blanks around a name all
    // leave just the names. "a\nb\nc\nd" with a count of 2 keeps "a" and "b", and a short file is
    // not padded up to the count.
    const NamesCase cases[] = {
        {"LF", "player_honor\nplayer_right_to_rule\n", 8, {"player_honor", "player_right_to_rule"}},
        {"CRLF", "player_honor\r\nplayer_right_to_rule\r\n", 8, {"player_honor", "player_right_to_rule"}},
        {"no break at the end", "a\r\nb", 8, {"a", "b"}},
        {"byte-order mark", "\xEF\xBB\xBF" "a\r\nb\r\n", 8, {"a", "b"}},
        {"blank lines skipped", "a\r\n\r\n  \r\nb\n\n", 8, {"a", "b"}},
        {"blanks around a name", "  a \t\r\nb\n", 8, {"a", "b"}},
        {"more names than values", "a\nb\nc\nd\n", 2, {"a", "b"}},
        {"fewer names than values", "a\n", 2048, {"a"}},
        {"empty file", "", 2048, {}},
        {"a mark alone", "\xEF\xBB\xBF", 2048, {}},
    };
    for (const NamesCase& c : cases) EXPECT_EQ(ParseVariableNames(c.text, c.count), c.names) << c.what;
}

TEST(VariableNames, FindsAValueByItsName) {
    const Names names = {"reserved_01", "player_honor", "players_kingdom"};
    // The match must be exact: the prefix "player" and the empty name both give nullopt.
    EXPECT_EQ(FindVariable(names, "players_kingdom"), 2u);
    EXPECT_EQ(FindVariable(names, "player"), std::nullopt);
    EXPECT_EQ(FindVariable(names, ""), std::nullopt);
}

TEST(VariableNames, NameNativesValuesByTheirIndices) {
    VANTOREL_REQUIRE_REALDATA();
    GameFolders folders;
    // The folder is turned into the editor's path form and must end in a backslash.
    folders.ProgramDir = host::ToEditorPath((testing::RealDataDir() / "native/Mount&Blade Warband").string()) + "\\";
    folders.ModuleName = "Native";
    const Names names = LoadVariableNames(folders, 2048);
    // Only 1259 names are read for 2048 values, since a short list is not padded.
    EXPECT_EQ(names.size(), 1259u);
    EXPECT_EQ(FindVariable(names, "player_honor"), 308u);
    EXPECT_EQ(FindVariable(names, "player_right_to_rule"), 159u);
    EXPECT_EQ(FindVariable(names, "players_kingdom"), 415u);
    EXPECT_EQ(FindVariable(names, "g_player_luck"), 883u);
    folders.ModuleName = "Pendor";
    // A module without the names file gives an empty list and does not throw.
    EXPECT_TRUE(LoadVariableNames(folders, 2048).empty()) << "a module without the file names nothing";
}

}  // namespace
}  // namespace vantorel

/*
 * Tests the catalog's path helpers: the folder name that holds a path, the program folder cut from
 * the program path, the language codes chosen for an install, and the search for localised files.
 * LastFolderName and ProgramDirOf are driven by tables of Windows-style paths, including
 * double-byte names whose trail byte equals the separator. GameInstallTest builds a game folder in
 * a scratch directory and fills GameFolders by hand. It then calls ResolveLanguages, whose
 * LangPrimary and LangSecondary the lookup functions read together with ProgramDir and ModuleName.
 */
#include "catalog/game_folders.h"
#include "platform/host_fs.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantorel {
namespace {

// One row of the LastFolderName table: name labels the generated test through testing::CaseName,
// path is the input, and folder is the expected result, with an empty string when the path yields
// no folder. PrintTo makes gtest print the path on failure.
struct FolderCase {
    const char* name;
    const char* path;
    const char* folder;
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.path; }
};

class LastFolderNameTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(LastFolderNameTest, NamesTheFolderBeforeTheLastSeparator) {
    // Every case runs under SystemCodePage(), so the double-byte rows hold only when the host code
    // page reads 0x95 as the lead byte of a two-byte character.
    EXPECT_EQ(LastFolderName(SystemCodePage(), GetParam().path), GetParam().folder);
}

// A folder name needs a separator on each side: "C:\\sg00.sav" and "Native\\sg00.sav" give "". A
// trailing separator makes the last folder itself the answer. In the last row the 0x5C inside the
// two-byte character is no separator, so the file name starts after "Saves\\" and "Saves" is the
// folder.
INSTANTIATE_TEST_SUITE_P(Table, LastFolderNameTest, ::testing::Values(
    FolderCase{"SaveInModule", "C:\\Games\\Modules\\Native\\sg00.sav", "Native"},
    FolderCase{"GameFolder", "C:\\Games\\Mount&Blade Warband\\", "Mount&Blade Warband"},
    FolderCase{"GameFolderAtRoot", "C:\\Mount&Blade Warband\\", "Mount&Blade Warband"},
    FolderCase{"SaveAtRoot", "C:\\sg00.sav", ""},
    FolderCase{"BareName", "sg00.sav", ""},
    FolderCase{"RelativeFolder", "Native\\sg00.sav", ""},
    FolderCase{"DriveRoot", "C:\\", ""},
    // 0x95 0x5C is one GBK character whose second byte is "\".
    FolderCase{"DoubleByteFolder", "C:\\Saves\\\x95\x5C\\sg00.sav", "\x95\x5C"},
    FolderCase{"DoubleByteBeforeFile", "C:\\Saves\\\x95\x5Csg00.sav", "Saves"}),
    testing::CaseName);

// ProgramDirOf keeps everything through the last real separator, so "C:\\\x95\x5Cvantorel.exe" is
// cut to "C:\\" because its 0x5C is a trail byte. The last check only confirms that the test
// binary's own path ends in the test target's name.
TEST(ProgramDir, IsTheProgramPathCutAfterItsLastSeparator) {
    EXPECT_EQ(ProgramDirOf(SystemCodePage(), "C:\\Games\\Mount&Blade Warband\\vantorel.exe"), "C:\\Games\\Mount&Blade Warband\\");
    EXPECT_EQ(ProgramDirOf(SystemCodePage(), "C:\\\x95\x5Cvantorel.exe"), "C:\\");
    EXPECT_TRUE(host::ProgramPath().ends_with("catalog_tests")) << host::ProgramPath();
}

class GameInstallTest : public ::testing::Test {
protected:
    // Creates the program folder under the scratch directory and fills GameFolders with that
    // folder in editor form plus a trailing backslash, and with the module name converted from
    // UTF-8 to the code page. The language fields stay unresolved.
    GameFolders Folders(const std::string& programFolder, const std::string& module) {
        std::filesystem::create_directories(dir.Path() / programFolder);
        GameFolders folders;
        folders.ProgramDir = host::ToEditorPath((dir.Path() / programFolder).string()) + "\\";
        folders.ModuleName = SystemCodePage().FromUtf8(module);
        return folders;
    }
    // ResolveLanguages must run before LangPrimary, LangSecondary or FindLocalisedFile are
    // checked.
    GameFolders Resolved(const std::string& programFolder, const std::string& module) {
        GameFolders folders = Folders(programFolder, module);
        ResolveLanguages(SystemCodePage(), folders);
        return folders;
    }
    // Each written file holds just "x"; only its name and existence matter here.
    void Write(const std::string& relative) { dir.Write(relative, "x"); }
    testing::TempDir dir;
};

// With no item names file, the codes come from the program folder's name alone. The same name in
// lower case falls back to "cn_s" and "ZH-HK", so the name match is case-sensitive.
TEST_F(GameInstallTest, AGameFolderNameGivesCnsWithoutAnyFile) {
    EXPECT_EQ(Resolved("Mount&Blade Warband", "Native").LangPrimary, "cns");
    EXPECT_EQ(Resolved("Mount&Blade With Fire and Sword", "Native").LangSecondary, "cnt");
    EXPECT_EQ(Resolved("mount&blade warband", "Native").LangPrimary, "cn_s") << "case counts";
    EXPECT_EQ(Resolved("mount&blade warband", "Native").LangSecondary, "ZH-HK");
}

// Other csv files, another module's item_kinds.csv and a directory named item_kinds.csv all leave
// the "cn_s" default. Only a file of that name among the chosen module's own language folders
// changes it, and here it sits in cnt.
TEST_F(GameInstallTest, OnlyTheModulesItemNamesFileDecides) {
    Write("game/Modules/M/languages/cns/troops.csv");
    Write("game/Modules/M/languages/cns/item_modifiers.csv");
    Write("game/Modules/Native/languages/cns/item_kinds.csv");
    std::filesystem::create_directories(dir.Path() / "game/Modules/M/languages/cnt/item_kinds.csv");
    EXPECT_EQ(Resolved("game", "M").LangPrimary, "cn_s") << "a folder of that name does not count";
    Write("game/Modules/N/LANGUAGES/cnt/ITEM_KINDS.CSV");
    EXPECT_EQ(Resolved("game", "N").LangPrimary, "cns") << "names are found regardless of case";
}

// Traced order: nothing written finds nothing, and Native's cnt copy alone is returned. Once the
// module's own cnt copy exists, it wins over Native's cns copy. The returned path uses the
// lower-case "languages\\cnt" spelling although the file was written as "Languages/CNT", and
// FileExists shows the host still finds it there.
TEST_F(GameInstallTest, LocalisedFilesAreLookedForInOrder) {
    GameFolders folders = Resolved("Mount&Blade Warband", "M");
    EXPECT_FALSE(FindLocalisedFile(folders, "\\troops.csv"));
    Write("Mount&Blade Warband/Modules/Native/languages/cnt/troops.csv");
    EXPECT_EQ(*FindLocalisedFile(folders, "\\troops.csv"), folders.ProgramDir + "Modules\\Native\\languages\\cnt\\troops.csv");
    Write("Mount&Blade Warband/Modules/Native/languages/cns/troops.csv");
    Write("Mount&Blade Warband/Modules/M/Languages/CNT/troops.csv");
    const auto found = FindLocalisedFile(folders, "\\troops.csv");
    EXPECT_EQ(*found, folders.ProgramDir + "Modules\\M\\languages\\cnt\\troops.csv") << "the module's second before Native's first";
    EXPECT_FALSE(IsFirstCandidate(folders, "\\troops.csv", *found));
    EXPECT_TRUE(host::FileExists(*found));
}

// The module name is UTF-8 as the host spells it and is stored in the code page. FindLocalisedFile
// and LastFolderName must both map between the two forms.
TEST_F(GameInstallTest, DoubleByteNamesMapOntoTheHostsNames) {
    const std::string module = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文, as the host names it
    Write("Mount&Blade Warband/Modules/" + module + "/languages/cns/item_kinds.csv");
    GameFolders folders = Resolved("Mount&Blade Warband", module);
    EXPECT_EQ(folders.ModuleName, "\xD6\xD0\xCE\xC4");
    EXPECT_TRUE(FindLocalisedFile(folders, "\\item_kinds.csv"));
    EXPECT_EQ(LastFolderName(SystemCodePage(), host::ToEditorPath((dir.Path() / module / "sg00.sav").string())),
              "\xD6\xD0\xCE\xC4");
}

// An empty module name leaves an empty segment, so the item and troop paths keep a doubled
// backslash. The modifier file lies under Data, not under the module.
TEST_F(GameInstallTest, PathsAreConcatenatedAsTheyStand) {
    GameFolders folders = Folders("game", "");
    EXPECT_EQ(ItemIdFile(folders), folders.ProgramDir + "Modules\\\\item_kinds1.txt");
    EXPECT_EQ(ModifierIdFile(folders), folders.ProgramDir + "Data\\item_modifiers.txt");
    EXPECT_EQ(TroopIdFile(folders), folders.ProgramDir + "Modules\\\\troops.txt");
}

}  // namespace
}  // namespace vantorel

/*
 * Tests the search for a game install and the parser of Steam library lists. GameInstallSearch
 * builds a scratch home holding Steam folders, library lists, an optional VANTOREL_GAME folder and
 * a program folder, then calls FindGameInstall. It compares both the folder found and the ordered
 * list of folders tested. When nothing is found, it also checks that GameNotFoundMessage names
 * every tested folder and gives the usage hints. SteamLibraryList feeds SteamLibraryFolders raw
 * texts and expects either the listed paths or nullopt for malformed input.
 */
#include "app/ui_texts.h"
#include "catalog/game_install.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vantorel {
namespace {

// The Steam folders of the home "home" and the two game folders of a library.
const std::string kLocal = "home/.local/share/Steam";
// The second Steam folder. It is tested after the first one and after every library the first one
// lists.
const std::string kDotSteam = "home/.steam/steam";
// Game folder suffixes appended to each Steam or library root; in every root the first suffix is
// tested before the second.
const std::string kWarband = "/steamapps/common/MountBlade Warband";
const std::string kFireAndSword = "/steamapps/common/MountBlade With Fire and Sword";

// A library list as Steam writes it now; "@" stands for the scratch folder.
std::string LibraryList(const std::vector<std::string>& libraries) {
    // Each library becomes a numbered block with a path, an empty label and an apps block. Paths
    // are written as given, and a leading "@" is expanded only when Search writes the file.
    std::string text = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[i] +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"48700\"\t\t\"1024\"\n\t\t}\n\t}\n";
    }
    return text + "}\n";
}

// One search scenario; found and looked are scratch-relative and are converted with EditorFolder
// before they are compared.
struct HomeCase {
    const char* name;
    std::vector<std::string> games;                            // folders made with "Modules/Native" inside
    std::vector<std::pair<std::string, std::string>> files;    // folder-relative files and their texts
    std::string gameVariable;                                  // VANTOREL_GAME, "@"-relative; empty: not set
    const char* found;                                         // the folder found; nullptr: none
    std::vector<std::string> looked;                           // the folders tested, in order
    friend void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }
};

class GameInstallSearch : public ::testing::TestWithParam<HomeCase> {
protected:
    // A path below the scratch folder, "@" at its start standing for it.
    std::string Scratch(const std::string& relative) const {
        // Strips a leading "@/", so the same strings serve as "@"-marked paths and as plain
        // relative ones.
        const std::string rest = relative.starts_with("@/") ? relative.substr(2) : relative;
        return (dir.Path() / rest).string();
    }
    std::string EditorFolder(const std::string& relative) const { return host::ToEditorPath(Scratch(relative)); }
    // Replaces each "@" in a file text with the scratch path, so library lists can name absolute
    // folders that exist only during the test.
    std::string ExpandedText(std::string text) const {
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
            text.replace(at, 1, dir.Path().string());
        return text;
    }
    // Builds the home, the program folder, each game folder with Modules/Native, and the extra
    // files. It then calls FindGameInstall with the program folder in editor form plus a
    // backslash, the home, and the variable, which is passed as an empty string when the case sets
    // none.
    GameSearch Search() {
        const HomeCase& c = GetParam();
        std::filesystem::create_directories(dir.Path() / "home");
        std::filesystem::create_directories(dir.Path() / "program");
        for (const std::string& game : c.games) std::filesystem::create_directories(Scratch(game) + "/Modules/Native");
        for (const auto& [file, text] : c.files) dir.Write(file, ExpandedText(text));
        const std::string variable = c.gameVariable.empty() ? "" : Scratch(c.gameVariable);
        return FindGameInstall({EditorFolder("program") + "\\", Scratch("home"), variable});
    }
    testing::TempDir dir;
};

// Looked is compared in full even when a folder is found, so the search must stop at its first
// match. On failure, each tested folder must appear in host form, indented by two spaces and ended
// by a newline.
TEST_P(GameInstallSearch, FindsTheFirstGameInstallOrSaysWhereItLooked) {
    const HomeCase& c = GetParam();
    const GameSearch search = Search();
    std::vector<std::string> looked;
    for (const std::string& folder : c.looked) looked.push_back(EditorFolder(folder));
    EXPECT_EQ(search.Looked, looked);
    if (c.found) {
        ASSERT_TRUE(search.Found);
        EXPECT_EQ(*search.Found, EditorFolder(c.found) + "\\");
        return;
    }
    EXPECT_FALSE(search.Found);
    // The message is code page text, converted to UTF-8 before the Chinese phrase is searched for.
    const std::string message = SystemCodePage().ToUtf8(GameNotFoundMessage(search.Looked));
    for (const std::string& folder : c.looked) EXPECT_NE(message.find("  " + Scratch(folder) + "\n"), std::string::npos) << message;
    EXPECT_NE(message.find("未找到游戏"), std::string::npos) << message;
    EXPECT_NE(message.find("The game was not found"), std::string::npos) << message;
    EXPECT_NE(message.find("vantorel --game DIR"), std::string::npos) << message;
    EXPECT_NE(message.find("VANTOREL_GAME"), std::string::npos) << message;
}

// The cases fix the order. The variable comes first and needs Modules/Native, and a trailing slash
// on it is dropped. The first Steam folder comes next, then the libraries it lists, then the
// second Steam folder. A library listed twice, or one naming the Steam folder itself, is tested
// once. A broken list is ignored whole. The program's own folder is accepted with a Modules folder
// lacking Native, is checked before all others, and never appears in Looked.
INSTANTIATE_TEST_SUITE_P(Homes, GameInstallSearch, ::testing::Values(
    HomeCase{"SteamInLocalShare", {kLocal + kWarband}, {}, "", "home/.local/share/Steam/steamapps/common/MountBlade Warband",
             {kLocal + kWarband}},
    HomeCase{"SteamInDotSteam", {kDotSteam + kFireAndSword}, {}, "",
             "home/.steam/steam/steamapps/common/MountBlade With Fire and Sword",
             {kLocal + kWarband, kLocal + kFireAndSword, kDotSteam + kWarband, kDotSteam + kFireAndSword}},
    HomeCase{"WarbandBeforeFireAndSword", {kLocal + kFireAndSword, kLocal + kWarband}, {}, "",
             "home/.local/share/Steam/steamapps/common/MountBlade Warband", {kLocal + kWarband}},
    HomeCase{"SecondLibraryListed", {"library" + kWarband, kDotSteam + kWarband},
             {{kLocal + "/steamapps/libraryfolders.vdf", LibraryList({"@/home/.local/share/Steam", "@/library/"})}}, "",
             "library/steamapps/common/MountBlade Warband",
             {kLocal + kWarband, kLocal + kFireAndSword, "library" + kWarband}},
    HomeCase{"ListedLibrariesComeBeforeTheSecondSteamFolder", {kDotSteam + kFireAndSword},
             {{kLocal + "/steamapps/libraryfolders.vdf", LibraryList({"@/home/.local/share/Steam", "@/library"})},
              {kDotSteam + "/steamapps/libraryfolders.vdf", LibraryList({"@/library"})}}, "",
             "home/.steam/steam/steamapps/common/MountBlade With Fire and Sword",
             {kLocal + kWarband, kLocal + kFireAndSword, "library" + kWarband, "library" + kFireAndSword,
              kDotSteam + kWarband, kDotSteam + kFireAndSword}},
    HomeCase{"BrokenLibraryListIsPassedOver", {"library" + kWarband, kDotSteam + kFireAndSword},
             {{kLocal + "/steamapps/libraryfolders.vdf", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"@/library\"\n"}},
             "", "home/.steam/steam/steamapps/common/MountBlade With Fire and Sword",
             {kLocal + kWarband, kLocal + kFireAndSword, kDotSteam + kWarband, kDotSteam + kFireAndSword}},
    HomeCase{"GameVariableComesFirst", {"mygame", kLocal + kWarband}, {}, "@/mygame", "mygame", {"mygame"}},
    HomeCase{"GameVariableWithoutNative", {kLocal + kWarband}, {{"mygame/Modules/readme.txt", "x"}}, "@/mygame/",
             "home/.local/share/Steam/steamapps/common/MountBlade Warband", {"mygame", kLocal + kWarband}},
    HomeCase{"ProgramInAGameFolder", {kLocal + kWarband}, {{"program/Modules/readme.txt", "x"}}, "@/mygame", "program", {}},
    HomeCase{"NoneAtAll", {}, {{kLocal + "/steamapps/common/MountBlade Warband/Modules/readme.txt", "x"}}, "@/mygame", nullptr,
             {"mygame", kLocal + kWarband, kLocal + kFireAndSword, kDotSteam + kWarband, kDotSteam + kFireAndSword}}),
    testing::CaseName);

// folders is nullopt when the whole text is refused.
struct ListCase {
    const char* name;
    const char* text;
    std::optional<std::vector<std::string>> folders;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class SteamLibraryList : public ::testing::TestWithParam<ListCase> {};

TEST_P(SteamLibraryList, ListsThePathsOfAWellFormedText) { EXPECT_EQ(SteamLibraryFolders(GetParam().text), GetParam().folders); }

using Folders = std::vector<std::string>;

// Within a block the path may follow other keys, and the apps block is ignored. Numbered keys may
// also hold a path directly, while other top-level keys are skipped. A leading BOM and // comments
// are skipped, and blocks under other top keys are ignored. "PATH" and "LibraryFolders" match
// regardless of case, escapes yield a single backslash or quote, and a block without a path adds
// nothing. Empty text gives an empty list, not nullopt.
INSTANTIATE_TEST_SUITE_P(Texts, SteamLibraryList, ::testing::Values(
    ListCase{"Blocks", "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
                       "\t\t\"apps\"\n\t\t{\n\t\t\t\"48700\"\t\t\"1\"\n\t\t}\n\t}\n"
                       "\t\"1\"\n\t{\n\t\t\"label\"\t\t\"games\"\n\t\t\"path\"\t\t\"/mnt/g\"\n\t}\n}\n",
             Folders{"/home/u/.local/share/Steam", "/mnt/g"}},
    ListCase{"NumberedValues", "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                               "\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"/mnt/g\"\n}\n",
             Folders{"/mnt/g"}},
    ListCase{"EscapesCommentsAndOtherKeys", "\xEF\xBB\xBF// written by Steam\n\"other\" { \"0\" { \"path\" \"/no\" } \"1\" \"/no\" }\n"
                                            "\"libraryfolders\" { \"0\" { \"PATH\" \"C:\\\\Games\\\\\\\"S\\\"\" } "
                                            "\"1\" { \"label\" \"no path\" } }",
             Folders{"C:\\Games\\\"S\""}},
    ListCase{"Empty", "", Folders{}},
    ListCase{"UnclosedBlock", "\"libraryfolders\" { \"0\" { \"path\" \"/mnt/g\" }", std::nullopt},
    ListCase{"StrayBrace", "\"libraryfolders\" { \"1\" \"/mnt/g\" } }", std::nullopt},
    ListCase{"UnquotedWord", "libraryfolders { \"1\" \"/mnt/g\" }", std::nullopt},
    ListCase{"UnclosedQuote", "\"libraryfolders\" { \"1\" \"/mnt/g }", std::nullopt},
    ListCase{"KeyWithoutValue", "\"libraryfolders\" { \"1\" }", std::nullopt},
    ListCase{"BinaryBytes", "\x7F" "ELF\x02\x01", std::nullopt}),
    testing::CaseName);

// The brackets balance, yet the result is nullopt: nesting is capped below a thousand levels, and
// deeper input is refused rather than read.
TEST(SteamLibraryNesting, RefusesBlocksNestedBeyondAnyList) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "\"a\" {";
    for (int i = 0; i < 1000; ++i) text += "}";
    EXPECT_EQ(SteamLibraryFolders(text), std::nullopt);
}

}  // namespace
}  // namespace vantorel

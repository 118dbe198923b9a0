#pragma once
// Which folders of the game install a load reads: the program's own folder, the module
// the save belongs to, and the pair of language folder codes. Every path is a plain
// concatenation of these pieces with "\" separators.

#include "text/codepage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

struct GameFolders {
    std::string ProgramDir;     // the program's folder with its closing "\"
    std::string ModuleName;     // the folder that holds the chosen save
    std::string LangPrimary;    // "cns" or "cn_s", or the language asked for
    std::string LangSecondary;  // "cnt" or "ZH-HK", or the language asked for
    std::string Language;       // a language folder the user asked for ("de", "fr", ...); empty for Chinese
};

// The name of the last folder of a path: "C:\Games\Modules\Native\sg00.sav" gives
// "Native", "C:\Mount&Blade Warband\" gives "Mount&Blade Warband", "C:\sg00.sav" and
// "Native\sg00.sav" give "".
std::string LastFolderName(const CodePage& cp, std::string_view path);

// The folder part of a program file's full path, cut after its last "\".
std::string ProgramDirOf(const CodePage& cp, std::string_view programPath);

// Sets the language codes: both to the language asked for when there is one; else
// "cns"/"cnt" when the program's folder bears a game folder name or the module has an
// item names file under either; "cn_s"/"ZH-HK" otherwise.
void ResolveLanguages(const CodePage& cp, GameFolders& folders);

// The four places of a localised file piece ("\\item_kinds.csv", ...), in the order they
// are tried: the module before "Native", the primary code first.
std::array<std::string, 4> LocalisedCandidates(const GameFolders& folders, std::string_view piece);
// The first of the four candidates for a localised file piece ("\item_kinds.csv",
// ...) that exists as a file: the module before "Native", the primary code first.
std::optional<std::string> FindLocalisedFile(const GameFolders& folders, std::string_view piece);
// Whether the file was found at the first candidate (the module's primary language).
bool IsFirstCandidate(const GameFolders& folders, std::string_view piece, std::string_view path);

std::string ItemIdFile(const GameFolders& folders);
std::string ModifierIdFile(const GameFolders& folders);
std::string TroopIdFile(const GameFolders& folders);

}  // namespace vantorel

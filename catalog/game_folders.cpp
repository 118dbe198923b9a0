/*
 * Builds every path a load reads from the pieces held in GameFolders: the program folder, the
 * module name and the two language codes, joined with "\" by plain concatenation. ResolveLanguages
 * must run after ProgramDir and ModuleName are set, since its file checks are built from them. It
 * must also run before any localised lookup, which reads LangPrimary and LangSecondary.
 * FindLocalisedFile and IsFirstCandidate rebuild the same four candidates, so a found path counts
 * as the first only when it is that exact string.
 */
#include "catalog/game_folders.h"

#include "platform/host_fs.h"
#include "text/cptext.h"

#include <array>

namespace vantorel {

namespace {

// ProgramDir must already end in "\": "C:\G\" and "Native" give "C:\G\Modules\Native", with no
// closing "\".
std::string ModuleDir(const GameFolders& folders, std::string_view module) {
    return folders.ProgramDir + "Modules\\" + std::string(module);
}

}  // namespace

std::array<std::string, 4> LocalisedCandidates(const GameFolders& folders, std::string_view piece) {
    const auto candidate = [&](std::string_view module, const std::string& code) {
        // piece carries its own leading "\": primary "cns" and "\item_kinds.csv" give
        // "...\Modules\Native\languages\cns\item_kinds.csv".
        return ModuleDir(folders, module) + "\\languages\\" + code + std::string(piece);
    };
    return {candidate(folders.ModuleName, folders.LangPrimary), candidate(folders.ModuleName, folders.LangSecondary),
            candidate("Native", folders.LangPrimary), candidate("Native", folders.LangSecondary)};
}

std::string LastFolderName(const CodePage& cp, std::string_view path) {
    // Either separator ends the folder part, so "C:sg00.sav" cuts at the colon, then finds no "\"
    // in "C" and gives "".
    const std::size_t folderEnd = FindLastCharOf(cp, path, "\\:");
    if (folderEnd == std::string_view::npos) return {};
    const std::string_view rest = path.substr(0, folderEnd);  // the folder part without its last character
    const std::size_t slash = FindLastCharOf(cp, rest, "\\");
    return slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash + 1));
}

std::string ProgramDirOf(const CodePage& cp, std::string_view programPath) {
    const std::size_t slash = FindLastCharOf(cp, programPath, "\\");
    return slash == std::string_view::npos ? std::string() : std::string(programPath.substr(0, slash + 1));
}

void ResolveLanguages(const CodePage& cp, GameFolders& folders) {
    if (!folders.Language.empty()) {
        // A language asked for wins outright, and none of the file checks below are made.
        folders.LangPrimary = folders.LangSecondary = folders.Language;
        return;
    }
    const std::string programFolder = LastFolderName(cp, folders.ProgramDir);
    const bool chinese = programFolder == "Mount&Blade With Fire and Sword" || programFolder == "Mount&Blade Warband" ||
                         host::FileExists(ModuleDir(folders, folders.ModuleName) + "\\languages\\cns\\item_kinds.csv") ||
                         host::FileExists(ModuleDir(folders, folders.ModuleName) + "\\languages\\cnt\\item_kinds.csv");
    folders.LangPrimary = chinese ? "cns" : "cn_s";
    folders.LangSecondary = chinese ? "cnt" : "ZH-HK";
}

std::optional<std::string> FindLocalisedFile(const GameFolders& folders, std::string_view piece) {
    for (std::string& candidate : LocalisedCandidates(folders, piece)) {
        if (host::FileExists(candidate)) return std::move(candidate);
    }
    return std::nullopt;
}

bool IsFirstCandidate(const GameFolders& folders, std::string_view piece, std::string_view path) {
    return LocalisedCandidates(folders, piece)[0] == path;
}

std::string ItemIdFile(const GameFolders& folders) { return ModuleDir(folders, folders.ModuleName) + "\\item_kinds1.txt"; }

std::string ModifierIdFile(const GameFolders& folders) { return folders.ProgramDir + "Data\\item_modifiers.txt"; }

std::string TroopIdFile(const GameFolders& folders) { return ModuleDir(folders, folders.ModuleName) + "\\troops.txt"; }

}  // namespace vantorel

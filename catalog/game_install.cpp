/*
 * Looks for the game install along a fixed order of folders and records each folder it tests.
 * FindGameInstall first checks the program's own folder. Otherwise GameCandidates lists the
 * VANTOREL_GAME folder, then two game folders under each Steam library, and each is tested for
 * "Modules\Native" in turn. SteamLibraries gathers those libraries from two Steam folders under
 * HOME and from the libraryfolders.vdf list in each, which VdfReader parses into VdfEntry trees
 * and SteamLibraryFolders walks. A list that fails to read with EditorError or to parse adds no
 * libraries.
 */
#include "catalog/game_install.h"

#include "platform/host_fs.h"
#include "text/error.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace vantorel {

namespace {

constexpr std::array<const char*, 2> kSteamGameFolders = {"\\steamapps\\common\\MountBlade Warband",
                                                          "\\steamapps\\common\\MountBlade With Fire and Sword"};
// A text whose blocks nest deeper than this is no library list.
constexpr int kDeepestBlock = 32;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

// An entry of a VDF text: a key with a value, or with a block of entries.
struct VdfEntry {
    std::string Key;
    std::string Value;
    std::vector<VdfEntry> Block;
    bool IsBlock = false;
};

// Reads a VDF text: keys and values in double quotes with "\" escapes, blocks in
// braces, blanks and "//" comments between them.
class VdfReader {
public:
    explicit VdfReader(std::string_view text) : text_(text) {
        // A three-byte marker ahead of the first quote is dropped, so that the first Take('"')
        // sees the quote.
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    }

    // The text's entries; nothing when it is not well formed.
    std::optional<std::vector<VdfEntry>> Entries() {
        std::vector<VdfEntry> entries;
        // ReadEntries at depth 0 stops at an unmatched "}" and returns true; the AtEnd check makes
        // such a text fail instead of ending the read there.
        if (!ReadEntries(entries, 0) || !AtEnd()) return std::nullopt;
        return entries;
    }

private:
    void SkipBlanks() {
        while (at_ < text_.size()) {
            if (text_.substr(at_).starts_with("//")) {
                const std::size_t lineEnd = text_.find('\n', at_);
                // The position is left on the line feed, which the next pass skips as a blank; a
                // comment on the last line runs to the end of the text.
                at_ = lineEnd == std::string_view::npos ? text_.size() : lineEnd;
            } else if (static_cast<unsigned char>(text_[at_]) <= ' ') {
                ++at_;
            } else {
                return;
            }
        }
    }

    bool AtEnd() {
        SkipBlanks();
        return at_ == text_.size();
    }

    bool Take(char c) {
        SkipBlanks();
        if (at_ == text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    std::optional<std::string> Quoted() {
        if (!Take('"')) return std::nullopt;
        std::string text;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return text;
            // A backslash as the last byte is kept as itself; the loop then ends with no closing
            // quote, and the read fails.
            if (c != '\\' || at_ == text_.size()) {
                text += c;
                continue;
            }
            const char escaped = text_[at_++];
            switch (escaped) {
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case '\\': case '"': text += escaped; break;
                // An unknown escape keeps both bytes, so "\q" stays "\q" while "\\" becomes one
                // "\".
                default: text += {c, escaped};
            }
        }
        return std::nullopt;
    }

    // Entries up to the closing brace of their block, or to the text's end.
    bool ReadEntries(std::vector<VdfEntry>& entries, int depth) {
        // AtEnd has skipped blanks, so text_[at_] is the next real byte; a "}" is left for the
        // caller's Take.
        while (!AtEnd() && text_[at_] != '}') {
            VdfEntry entry;
            std::optional<std::string> key = Quoted();
            if (!key) return false;
            entry.Key = std::move(*key);
            if (Take('{')) {
                entry.IsBlock = true;
                // At kDeepestBlock a further "{" fails the read. A text that ends inside a block
                // reads its entries, then fails on the missing "}".
                if (depth == kDeepestBlock || !ReadEntries(entry.Block, depth + 1) || !Take('}')) return false;
            } else {
                std::optional<std::string> value = Quoted();
                if (!value) return false;
                entry.Value = std::move(*value);
            }
            entries.push_back(std::move(entry));
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A library of the list: a block with its "path", or (as older lists write it) a
// numbered value.
const std::string* LibraryPath(const VdfEntry& library) {
    // A plain entry counts only with an all-digit key, e.g. "1" "D:\\Games"; a block yields its
    // first plain "path" entry, in any case.
    if (!library.IsBlock) return IsNumber(library.Key) ? &library.Value : nullptr;
    const auto path = std::find_if(library.Block.begin(), library.Block.end(),
                                   [](const VdfEntry& e) { return !e.IsBlock && SameIgnoringCase(e.Key, "path"); });
    return path == library.Block.end() ? nullptr : &path->Value;
}

// A host path of a folder as an editor path, absolute, without a closing "\".
std::string EditorFolder(const std::string& hostPath) {
    std::filesystem::path folder(host::AbsolutePath(hostPath));
    // A path ending in a separator has no filename, so "/a/b/" becomes "/a/b"; a bare root has no
    // relative path and is kept.
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return host::ToEditorPath(folder.string());
}

bool IsFolder(const std::string& editorPath) {
    std::error_code error;
    return std::filesystem::is_directory(host::ToHostPath(editorPath), error);
}

// The libraries that a Steam folder's list names; none when the list is missing,
// unreadable or not well formed.
std::vector<std::string> ListedLibraries(const std::string& steam) {
    std::optional<std::vector<std::string>> listed;
    try {
        // Only EditorError from the read is caught. The parser returns nothing for a malformed
        // list rather than throwing, and value_or turns that into no libraries.
        listed = SteamLibraryFolders(host::ReadWholeFile(steam + "\\steamapps\\libraryfolders.vdf"));
    } catch (const EditorError&) {
        return {};
    }
    std::vector<std::string> libraries;
    for (const std::string& path : listed.value_or(std::vector<std::string>{})) {
        // Empty path values are skipped. The rest are made absolute and lose any closing
        // separator, so they compare like the other library strings.
        if (!path.empty()) libraries.push_back(EditorFolder(path));
    }
    return libraries;
}

std::vector<std::string> SteamLibraries(const std::string& home) {
    std::vector<std::string> libraries;
    if (home.empty()) return libraries;
    const auto add = [&](const std::string& library) {
        // Libraries compare as exact strings, so a folder reached from both Steam folders, or
        // listed twice, is tested once.
        if (std::find(libraries.begin(), libraries.end(), library) == libraries.end()) libraries.push_back(library);
    };
    const std::filesystem::path homeFolder(home);
    for (const std::filesystem::path& steamFolder :
         {homeFolder / ".local" / "share" / "Steam", homeFolder / ".steam" / "steam"}) {
        const std::string steam = EditorFolder(steamFolder.string());
        add(steam);
        for (const std::string& library : ListedLibraries(steam)) add(library);
    }
    return libraries;
}

std::vector<std::string> GameCandidates(const GameEnvironment& environment) {
    std::vector<std::string> candidates;
    if (!environment.GameVariable.empty()) candidates.push_back(EditorFolder(environment.GameVariable));
    for (const std::string& library : SteamLibraries(environment.Home)) {
        for (const char* game : kSteamGameFolders) candidates.push_back(library + game);
    }
    return candidates;
}

}  // namespace

GameSearch FindGameInstall(const GameEnvironment& environment) {
    GameSearch search;
    // ProgramDir ends in "\", and only "Modules" is needed here, not "Modules\Native"; Looked
    // stays empty.
    if (IsFolder(environment.ProgramDir + "Modules")) {
        search.Found = environment.ProgramDir;
        return search;
    }
    for (std::string& candidate : GameCandidates(environment)) {
        search.Looked.push_back(std::move(candidate));
        if (IsFolder(search.Looked.back() + "\\Modules\\Native")) {
            search.Found = search.Looked.back() + "\\";
            return search;
        }
    }
    return search;
}

std::optional<std::vector<std::string>> SteamLibraryFolders(std::string_view vdfText) {
    const std::optional<std::vector<VdfEntry>> entries = VdfReader(vdfText).Entries();
    if (!entries) return std::nullopt;
    std::vector<std::string> folders;
    for (const VdfEntry& list : *entries) {
        // Every top-level "libraryfolders" block is read, in any case; other top-level entries are
        // passed over.
        if (!list.IsBlock || !SameIgnoringCase(list.Key, "libraryfolders")) continue;
        for (const VdfEntry& library : list.Block) {
            if (const std::string* path = LibraryPath(library)) folders.push_back(*path);
        }
    }
    return folders;
}

}  // namespace vantorel

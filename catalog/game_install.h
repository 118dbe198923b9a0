#pragma once
// Where the game is installed when the program does not lie in its install folder: the
// folder that VANTOREL_GAME names, then the game folders of every Steam library. A game
// install is a folder that holds "Modules\Native".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// What the search reads of the process: its own folder and two environment variables.
struct GameEnvironment {
    std::string ProgramDir;    // the program's folder (an editor path) with its closing "\"
    std::string Home;          // HOME as the host gives it; empty when it is not set
    std::string GameVariable;  // VANTOREL_GAME as the host gives it; empty when it is not set
};

struct GameSearch {
    // The game folder with its closing "\", an editor path; nothing when none was found.
    std::optional<std::string> Found;
    // The folders tested for "Modules\Native", in order, as editor paths without a
    // closing "\"; empty when the program lies in a game install.
    std::vector<std::string> Looked;
};

// The program's own folder when it holds "Modules"; otherwise the first of these that
// holds "Modules\Native": VANTOREL_GAME's folder, then "steamapps\common\MountBlade
// Warband" and "steamapps\common\MountBlade With Fire and Sword" of each Steam library:
// "~/.local/share/Steam", the libraries its "steamapps\libraryfolders.vdf" lists, then
// "~/.steam/steam" and the libraries of its list. A library is tested once.
GameSearch FindGameInstall(const GameEnvironment& environment);

// The library folders that the text of a "libraryfolders.vdf" lists, as the file writes
// them; nothing when the text is not a well-formed file of quoted keys, values and
// blocks. Keys the list does not know are passed over.
std::optional<std::vector<std::string>> SteamLibraryFolders(std::string_view vdfText);

}  // namespace vantorel

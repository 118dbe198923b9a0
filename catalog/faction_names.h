#pragma once
// The factions' names: the module's "factions.txt" (a version line and a count, then per
// faction its identifier, name, flags and colour, a line of its default relations and
// its ranks) named by "factions.csv" of its languages, the way the troops are named.
// The save keeps a name per faction too, which stands in where the module cannot say.

#include "catalog/game_folders.h"
#include "save/save_layout.h"
#include "text/codepage.h"
#include "text/pump.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

struct FactionName {
    std::string Identifier;  // "fac_kingdom_1"; empty when the save names its factions itself
    std::string Name;        // in the code page
};

// The module's factions file.
std::string FactionIdFile(const GameFolders& folders);

// One name per faction of the save, in its order. Each faction whose identifier can be
// known gets it and the name the localised file gives it: by its place when the module's
// factions file holds as many factions as the save, otherwise (a save of another version
// of the module) by the save's name of a faction the game has not renamed, matched
// against the module's names. One the localised file does not name, or one renamed in
// the game, gets the save's own name; one whose identifier cannot be known (no such
// file, a renamed faction of another version) gets the save's own name and no identifier.
std::vector<FactionName> LoadFactionNames(const CodePage& cp, const GameFolders& folders,
                                          const std::vector<FactionLayout>& saved, const Pump& pump);

// The faction's row in a list: "fac_kingdom_1|斯 瓦 迪 亚 王 国", the name alone without an
// identifier.
std::string FactionRow(const FactionName& faction);
// The faction with this identifier; -1 for none (and for the empty identifier).
int FindFaction(const std::vector<FactionName>& factions, std::string_view identifier);

}  // namespace vantorel

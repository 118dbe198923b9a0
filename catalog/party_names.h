#pragma once
// The names of the map's parties (towns, castles, villages, ...): "parties.csv" of the
// module's languages names them by identifier ("p_town_6|帕 拉 汶 "); the save's own name
// of a party stands in where the file says nothing.

#include "catalog/game_folders.h"
#include "text/codepage.h"
#include "text/pump.h"

#include <string>
#include <vector>

namespace vantorel {

struct SavedPartyName {
    std::string Identifier;  // "p_town_6"
    std::string Name;        // the save's own name, in the code page
};

// One name per party, in the code page and in the same order.
std::vector<std::string> LoadPartyNames(const CodePage& cp, const GameFolders& folders,
                                        const std::vector<SavedPartyName>& saved, const Pump& pump);

}  // namespace vantorel

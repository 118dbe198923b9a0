#pragma once
// The names of the save's global variables: the module's compiled "variables.txt", one
// name a line, where line k + 1 names value k. The compiled scripts refer to the variables
// by that index, so the names come from the module's own file: another module's file
// names other values.

#include "catalog/game_folders.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// The module's own variables file; nullopt when the module has none.
std::optional<std::string> VariableNamesFile(const GameFolders& folders);

// The names of the first count values: lines end at CR LF or LF, a byte-order mark at the
// start is left out, blank lines are skipped, and names past the count name nothing.
std::vector<std::string> ParseVariableNames(std::string_view text, std::size_t count);

// The module's names of the first count values; empty without a variables file.
std::vector<std::string> LoadVariableNames(const GameFolders& folders, std::size_t count);

// The index of the value that name names; nullopt for none.
std::optional<std::size_t> FindVariable(const std::vector<std::string>& names, std::string_view name);

}  // namespace vantorel

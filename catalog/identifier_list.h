#pragma once
// The game's definition files as catalogue lists: one row per accepted definition line,
// holding its identifier token, so that row n stands for id n.

#include "catalog/game_folders.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Writes the token of each accepted line of the file (longer than three bytes after its
// leading blanks, beginning with prefix) from row 0 of catalogue on, and pumps after
// every line. The lines are read in place in the file's bytes; scratch, the load's line
// buffer, is emptied.
void BuildIdentifierList(std::string_view path, RowList& scratch, std::string_view prefix, RowList& catalogue,
                         const Pump& pump);
// The same on the bytes of a file that was read already.
void BuildIdentifierListFromBytes(std::string_view bytes, RowList& scratch, std::string_view prefix, RowList& catalogue,
                                  const Pump& pump);

// The name a definition line gives its identifier, in the module's own language: the
// field after the identifier, each "_" read as a space ("trp_npc1 Borcha Borcha ..."
// gives "Borcha", "imod_cracked Cracked_%s ..." gives "Cracked %s").
std::string ModuleNameOfLine(std::string_view line);

// Each stage also gives, in moduleNames (entry n for row n), the name of each line.
void LoadItemIds(const GameFolders& folders, RowList& scratch, RowList& items, std::vector<std::string>& moduleNames,
                 const Pump& pump);
// LoadItemIds, and in the same pass over the file each item's type in types (entry n for
// row n): the low byte of the flags that follow the item's meshes on its line, the
// identifier, two names, the mesh count and a name and a number per mesh; 0 for a line
// that has no such flags.
void LoadItemIdsAndTypes(const GameFolders& folders, RowList& scratch, RowList& items, std::vector<std::string>& moduleNames,
                         std::vector<std::uint8_t>& types, const Pump& pump);
void LoadModifierIds(const GameFolders& folders, RowList& scratch, RowList& modifiers,
                     std::vector<std::string>& moduleNames, const Pump& pump);
void LoadTroopIds(const GameFolders& folders, RowList& scratch, RowList& troops, std::vector<std::string>& moduleNames,
                  const Pump& pump);

}  // namespace vantorel

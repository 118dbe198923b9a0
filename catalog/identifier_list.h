#pragma once
// The game's definition files as catalogue lists: one row per accepted definition line,
// holding its identifier token, so that row n stands for id n.

#include "catalog/game_folders.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <string_view>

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

void LoadItemIds(const GameFolders& folders, RowList& scratch, RowList& items, const Pump& pump);
void LoadModifierIds(const GameFolders& folders, RowList& scratch, RowList& modifiers, const Pump& pump);
void LoadTroopIds(const GameFolders& folders, RowList& scratch, RowList& troops, const Pump& pump);

}  // namespace vantorel

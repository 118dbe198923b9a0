#pragma once
// The name field of the windows that rename what they show (the character window's heroes,
// the relations window's factions): the names of the save (UTF-8) as the windows show them,
// in the code page the editor runs with. The rules of a name are save/names.h's; a window
// words their refusals as its other messages (app/windows/window_messages.h).

#include <string>
#include <string_view>

namespace vantorel {

// A name of the save (UTF-8) as the field shows it.
std::string ShownName(std::string_view utf8);
// The name of a list's row ("trp_npc1|波 尔 查"): what follows the identifier, or the row
// as it is when it has none.
std::string NameOfRow(std::string_view row);
// The row with this name after its identifier ("trp_player|伊 尔 莎 "), or the name alone
// when the row has no identifier.
std::string RowWithName(std::string_view row, std::string_view name);

}  // namespace vantorel

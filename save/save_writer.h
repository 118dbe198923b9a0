#pragma once
// Writing the edited regions back into the save file.

#include "save/save_data.h"
#include "text/pump.h"

#include <functional>
#include <string_view>

namespace vantorel {

// Throws unless the save's edits may be written: an incomplete or damaged save is shown
// for reading only.
void RequireWritable(const SaveData& data);

// Encodes the tables, writes the inventory block, the party block and its stack records
// (when the party has members), the renown field (when it is offered) and the player's
// character (when the save's structure was recognised) into the image, replaces the file
// with the image in one step, keeping its previous content as "<file name>.bak", and
// releases the image. When the file on disk no longer holds what the load read (checked
// first and again just before the new file takes the old one's place), or when two of
// those regions would give the same bytes different values, nothing is written.
// beforeCommit runs just before that last check. A save shown for reading only is refused
// before anything is read or written.
void WriteSave(SaveData& data, std::string_view fileName, const Pump& pump,
               const std::function<void()>& beforeCommit = {});

}  // namespace vantorel

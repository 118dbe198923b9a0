#pragma once
// Writing the edited regions back into the save file.

#include "platform/host_fs.h"
#include "save/save_data.h"
#include "text/pump.h"

#include <functional>
#include <string_view>

namespace vantorel {

// Throws unless the save's edits may be written: an incomplete or damaged save is shown
// for reading only.
void RequireWritable(const SaveData& data);

// Where a test steps into the last moments of a save.
struct WriteHooks {
    // Just before the file on disk is compared with the load once more, before the new
    // file takes its place.
    std::function<void()> BeforeLastCheck;
    // Where the old file is taken out of the save's place (exchanged with the new one, or
    // moved to the .bak's name): between that and the check of what it took out.
    std::function<void()> AfterExchange;
    // Before each step of the replacement that changes the files' names.
    std::function<void(host::ReplaceStep)> BeforeStep;
    // Replaces as a host without the exchange does.
    bool WithoutExchange = false;
    // Replaces as on a file system that refuses the exchange.
    bool ExchangeRefused = false;
};

// Encodes every kind of region that the load offered (save/region_kinds.h), writes
// their regions into the image, replaces the file with the image in one
// step, keeping its previous content as "<file name>.bak", and releases the image. When
// the file on disk no longer holds what the load read (checked first, again just before
// the new file takes the old one's place, and where the two are exchanged, on what the
// exchange took out), or when two of those regions would give the same bytes different
// values, nothing is written. A save shown for reading only is refused before anything
// is read or written.
void WriteSave(SaveData& data, std::string_view fileName, const Pump& pump, const WriteHooks& hooks = {});

}  // namespace vantorel

#pragma once
// The load of a save: the file with its walk and placement, from which the kinds of
// region (save/region_kinds.h) are read, and another hero's character on first use.

#include "save/save_data.h"
#include "text/pump.h"

#include <functional>
#include <string_view>

namespace vantorel {

// Loads the file into the image, walks it and places the regions. A file that does not
// exist leaves the image as it was and is not walked: the landmarks place the regions.
void LoadAndPlace(SaveData& data, std::string_view fileName, const Pump& pump);
// The character of a hero troop: the player's for troop 0, another hero's as first read
// or as edited since. Throws, naming the troop, for a troop the save does not have or
// whose record has no hero block, and when the save's structure was not recognised.
Character& HeroCharacter(SaveData& data, std::int32_t troop, const Pump& pump);
// Runs a step that reads or shows what the landmarks' regions hold. In a file cut short
// they hold whatever bytes they reach: none is read or shown, and the error names where
// the file ends instead.
void ShowingPlacedRegions(const SaveData& data, const std::function<void()>& step);

}  // namespace vantorel

#pragma once
// The load of a save's regions, in the steps the load command runs between its other
// stages: the file with its walk and placement, then the renown and the party where
// the placement puts them.

#include "save/save_data.h"
#include "text/pump.h"

#include <functional>
#include <string_view>

namespace vantorel {

// Loads the file into the image, walks it and places the regions. A file that does not
// exist leaves the image as it was and is not walked: the landmarks place the regions.
void LoadAndPlace(SaveData& data, std::string_view fileName, const Pump& pump);
// The player's renown slot by the structure, unless the marker rule points elsewhere
// (then the renown is not offered); by the marker rule without the structure, its error
// in a file cut short the one naming where the file ends.
void LoadPlacedRenown(SaveData& data, const Pump& pump);
// The player's character, offered only by the structure; no other hero's is read yet.
void LoadPlacedCharacter(SaveData& data, const Pump& pump);
// The relations between the factions, offered only by the structure.
void LoadPlacedFactions(SaveData& data, const Pump& pump);
// The character of a hero troop: the player's for troop 0, another hero's as first read
// or as edited since. Throws, naming the troop, for a troop the save does not have or
// whose record has no hero block, and when the save's structure was not recognised.
Character& HeroCharacter(SaveData& data, std::int32_t troop, const Pump& pump);
// The members by the structure, or by the landmarks without it; in a file cut short an
// error of the landmarks' members is the error naming where the file ends.
void LoadPlacedParty(SaveData& data, const Pump& pump, const std::function<void(int)>& showMember);
// Runs a step that shows what the regions hold. In a file cut short the landmarks' regions
// hold whatever bytes they reach, and the step's error (an id that names no row) is the
// error naming where the file ends.
void ShowingPlacedRegions(const SaveData& data, const std::function<void()>& step);

}  // namespace vantorel

#pragma once
// Everything the editor holds of one save between its load and its save: the image, its
// walk and placement, and the state of each kind of region (save/region_kinds.h): the
// kinds the editor began with as members, a kind added since by its type in Kinds.

#include "save/character.h"
#include "save/factions.h"
#include "save/fiefs.h"
#include "save/global_variables.h"
#include "save/hero_items.h"
#include "save/inventory.h"
#include "save/kind_states.h"
#include "save/length_edits.h"
#include "save/party.h"
#include "save/placement.h"
#include "save/renown.h"
#include "save/save_layout.h"
#include "save/save_stream.h"

#include <cstdint>
#include <map>

namespace vantorel {

struct SaveData {
    SaveStream Stream;
    std::int32_t AnchorPos = 0;
    SaveLayout Layout;
    Placement RegionPlacement;
    Inventory PlayerInventory;
    Renown PlayerRenown;
    Party Members;
    Character Player;
    FactionRelations Factions;
    GlobalVariables Globals;
    // The characters of the other heroes, by troop, each read on first use (HeroCharacter)
    // and kept with its edits until the save writes them.
    std::map<std::int32_t, Character> OtherHeroes;
    std::map<std::int32_t, HeroItems> HeroItemSlots;  // the heroes whose item slots were read, by troop
    Fiefs MapFiefs;
    // The stacks of the parties other than the main one whose troops were asked for, by
    // the party's id, each read on first use (LoadedPartyStacks).
    std::map<std::int32_t, PartyStacks> PartyTroops;
    // The state of every other kind, by its type: Kinds.Of<Quests>().
    KindStates Kinds;
    // The edits that change the file's length; the save then writes it anew from its records.
    LengthEdits Resized;
};

}  // namespace vantorel

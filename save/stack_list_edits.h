#pragma once
// The rules of adding a stack to a party and removing one: the main party (its new
// regular stacks get their stack records at the save) and any other party the walk
// placed. The world's rules hold: no stack of the player but his own first one, a hero
// in one party at most and alone in his stack, 1 to 65534 men with no more wounded, the
// members before the prisoners, the main party at most 32 stacks and its first stack, the
// player's, never removed. Each refusal is an EditorError with the reason, the party as
// it was. Both change the file's length (save/record_writer.h).

#include "save/party.h"
#include "save/save_data.h"

#include <cstdint>
#include <vector>

namespace vantorel {

inline constexpr std::size_t kMostMainPartyStacks = 32;

// The main party's stacks now: as read (the members' rows as edited), with the stacks
// added and removed since.
std::vector<StackValues> MainPartyStacksNow(const SaveData& data);

// A stack of count men of troop, prisoners when prisoner, added to the main party.
void AddMainPartyStack(SaveData& data, std::int32_t troop, std::int32_t count, bool prisoner);
// Stack row (from 1; row 0 is the player's own) removed from the main party.
void RemoveMainPartyStack(SaveData& data, int row);

// The same for a party other than the main one (LoadedPartyStacks); row from 1.
void AddPartyStack(SaveData& data, PartyStacks& party, std::int32_t troop, std::int32_t count, bool prisoner);
void RemovePartyStack(PartyStacks& party, int row);

}  // namespace vantorel

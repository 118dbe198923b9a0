#pragma once
// The rules of the edits of the parties and the renown: which member changes the save
// allows, the limits of head counts and renown, and the reorder of whole stacks when a
// member is made a prisoner or taken into the party. Each takes the decoded values,
// changes them or throws EditorError with the reason. The main party's members move with
// their stack records; any other party has none, so its stacks change in place.

#include "save/party.h"
#include "save/save_data.h"
#include "save/save_layout.h"
#include "text/row_list.h"

#include <cstdint>
#include <string>

namespace vantorel {

inline constexpr std::int32_t kHeadCountLimit = 65534;
inline constexpr std::int32_t kRenownLimit = 2147483646;

// A head count from 1 to 65534 is kept as typed; any other integer becomes 65534.
// Throws the conversion error for a text that is no integer.
std::string KeptHeadCount(const std::string& text);
// A renown from 1 to 2147483646 is kept as typed; any other integer becomes 2147483646.
std::string KeptRenown(const std::string& text);

// Member edits move stacks and their stack records, which only the save's structure
// tells apart: throws for a party placed by the landmarks.
void RequireStructuredParty(const Party& party);

// Member k becomes count men of troop (count as KeptHeadCount gave it); its wounded are
// lowered to the count. A member cannot change between a hero and a regular troop: the
// save keeps a stack record for each regular stack and none for a hero. troopNames
// (row n names troop n) names both troops in that refusal.
void ChangeMember(Party& party, const SaveLayout& layout, const RowList& troopNames, int k, int troop,
                  const std::string& count);

// Member k made a prisoner, or a prisoner taken into the party: the flag changes and
// whole stacks move so that members come before prisoners (a member of the first row made
// a prisoner stays there). Refused when the order would move a regular stack across the
// party's 32nd stack, or would put a prisoner before a free stack beyond the members
// listed. party is left as it was when refused.
void TogglePrisoner(Party& party, const SaveLayout& layout, int k);

// The stacks of party id, read the first time they are asked for and kept in SaveData
// with their edits until the save writes them. Refused for a save whose structure was
// not recognised, for a party the walk did not find, and for the main party, whose
// members are edited with their stack records (Party).
PartyStacks& LoadedPartyStacks(SaveData& data, std::int32_t id, const Pump& pump);

// Row r (from 1) of a party other than the main one is its stack r - 1; throws for a row
// the party does not have.
void RequireStackRow(const PartyStacks& party, int row);
// Row row becomes count men of troop (count as KeptHeadCount gave it); its wounded are
// lowered to the count. As for the main party, a stack cannot change between a hero and
// a regular troop. troopNames (row n names troop n) names the troops of a refusal.
void ChangePartyStack(PartyStacks& party, const SaveLayout& layout, const RowList& troopNames, int row, int troop,
                      const std::string& count);
// Row row made a prisoner, or a prisoner taken into the party: the stack, its flag
// changed, moves to the boundary between the members and the prisoners (just after the
// last member that stays); the other stacks keep their order. A hero held by a fief
// stays its prisoner: no hero is a member of a garrison. Gives the stack's new row.
int TogglePartyPrisoner(PartyStacks& party, const SaveLayout& layout, const RowList& troopNames, int row);

}  // namespace vantorel

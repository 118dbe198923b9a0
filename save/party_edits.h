#pragma once
// The rules of the edits of the main party and the renown: which member changes the
// save allows, the limits of head counts and renown, and the reorder of whole stacks
// when a member is made a prisoner or taken into the party. Each takes the decoded
// values, changes them or throws EditorError with the reason.

#include "save/party.h"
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

}  // namespace vantorel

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
#include <map>
#include <string>

namespace vantorel {

inline constexpr std::int32_t kHeadCountLimit = 65534;
inline constexpr std::int32_t kRenownLimit = 2147483646;

// A head count from 1 to 65534 is kept as typed; any other integer becomes 65534.
// Throws the conversion error for a text that is no integer.
std::string KeptHeadCount(const std::string& text);
// A renown from 1 to 2147483646 is kept as typed; any other integer becomes 2147483646.
std::string KeptRenown(const std::string& text);

// ---- the game's world: the rules every change or addition of a stack meets

// Where a stack is: its party's id and its index among the party's stacks (the main
// party's stack 0 is the player's own and member k is its stack k; row r of any other
// party is its stack r - 1), or kNewStack for a stack an edit adds (save/party.h).
struct StackPlace {
    std::int32_t Party = 0;
    int Stack = kNewStack;
};
// Member k of the main party.
StackPlace MemberPlace(const SaveLayout& layout, int k);

// Stacks that an open window edits apart from SaveData until it is confirmed, by party id;
// where a party is among them, the rules read its stacks there.
using PendingStacks = std::map<std::int32_t, PartyStacks>;

// The player, troop 0, is the main party's first stack and no other: throws for troop 0
// at any other place. troopNames (row n names troop n) names him.
void CheckNoSecondPlayer(const SaveLayout& layout, const RowList& troopNames, StackPlace place, std::int32_t troop);
// A hero is a member or a prisoner of one party at most: throws for a hero that a stack
// of another party, or another stack of this one, holds, naming that party. Every party is
// read as the editor holds it now: pending first, then the main party's members and the
// edited stacks of SaveData, the rest as the walk read them.
void CheckHeroInOneParty(const SaveData& data, const PendingStacks& pending, const RowList& troopNames, StackPlace place,
                         std::int32_t troop);
// A hero's stack holds him alone: its count is 1. A regular stack of any party but the
// main one holds 1 man or more (above 65534 KeptHeadCount keeps it at 65534); the main
// party's regular stacks take any integer, which KeptHeadCount keeps. Throws the
// conversion error for a count that is no integer.
void CheckStackCount(const SaveLayout& layout, const RowList& troopNames, StackPlace place, std::int32_t troop,
                     const std::string& count);
// The stack at place (not a new one) becoming count men (as typed) of troop: the count is
// an integer, a hero stays a hero and a regular troop a regular one, then CheckStackCount,
// CheckNoSecondPlayer and, when the troop changes, CheckHeroInOneParty. Throws the first
// refusal; changes nothing.
void CheckStackChange(const SaveData& data, const PendingStacks& pending, const RowList& troopNames, StackPlace place,
                      std::int32_t troop, const std::string& count);

// Member edits move stacks and their stack records, which only the save's structure
// tells apart: throws for a party placed by the landmarks.
void RequireStructuredParty(const Party& party);

// The stack of any party becomes count men of troop (count as KeptHeadCount gave it); its
// wounded are lowered to the count. A stack cannot change between a hero and a regular
// troop: the main party's stack records hold one for each regular stack and none for a
// hero, and a hero stands for one man of the world. troopNames (row n names troop n)
// names both troops in that refusal.
void ChangeStack(StackValues& stack, const SaveLayout& layout, const RowList& troopNames, int troop, const std::string& count);

// Member k of the main party changed by ChangeStack; its texts keep the count as given.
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
// The stack of that row, for ChangeStack.
StackValues& StackAtRow(PartyStacks& party, int row);
// Row row made a prisoner, or a prisoner taken into the party: the stack, its flag
// changed, moves to the boundary between the members and the prisoners (just after the
// last member that stays); the other stacks keep their order. A hero held by a fief
// stays its prisoner: no hero is a member of a garrison. Gives the stack's new row.
int TogglePartyPrisoner(PartyStacks& party, const SaveLayout& layout, const RowList& troopNames, int row);

}  // namespace vantorel

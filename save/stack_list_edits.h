#pragma once
// The rules of adding a stack to a party and removing one: the main party (its new
// regular stacks get their stack records at the save) and any other party the walk
// placed. The world's rules hold: no stack of the player but his own first one, a hero
// in one party at most and alone in his stack, 1 to 65534 men with no more wounded, the
// members before the prisoners, the main party at most 32 stacks and its first stack, the
// player's, never removed. Each refusal is an EditorError with the reason and its
// problem, the party as it was. Both change the file's length (save/record_writer.h).

#include "save/party.h"
#include "save/party_edits.h"
#include "save/save_data.h"
#include "text/row_list.h"

#include <cstdint>
#include <vector>

namespace vantorel {

inline constexpr std::size_t kMostMainPartyStacks = 32;

// The main party's stacks as read, the members' rows as edited: the places the member
// edits name (member k is stack k).
std::vector<StackValues> MainPartyStacksAsLoaded(const SaveData& data);
// The place as read of each of those stacks: a member made a prisoner or taken into the
// party moves stacks, and a stack removed is named by this place (save/length_edits.h).
std::vector<int> MainPartyReadPlaces(const SaveData& data);
// The same stacks with the stacks added and removed since: the rows the window's member
// list shows (row r is stack r, row 0 the player's).
std::vector<StackValues> MainPartyStacksNow(const SaveData& data);
// The member (stack k of MainPartyStacksAsLoaded) that row of MainPartyStacksNow is, or
// kNewStack for a stack added since the load. Without stacks added or removed, row r is
// member r; else throws for a row that does not exist.
int MemberAtRow(const SaveData& data, int row);
// The same for a member edit (save/party_edits.h): throws for a stack added since the
// load, which is changed by removing it and adding it anew, and for a stack beyond the
// members the editor lists.
int MemberToEditAtRow(const SaveData& data, int row);
// The row of MainPartyStacksNow that member k is; throws when it was removed.
int RowOfMember(const SaveData& data, int k);

// A stack of count men of troop, prisoners when prisoner, added to the main party;
// troopNames (row n names troop n) names the troops of a refusal. Gives its row of
// MainPartyStacksNow.
int AddMainPartyStack(SaveData& data, const RowList& troopNames, std::int32_t troop, std::int32_t count, bool prisoner);
// Stack row (from 1; row 0 is the player's own) of MainPartyStacksNow removed from the
// main party: a stack of the load is named by its place as read, a stack added since is
// no longer added.
void RemoveMainPartyStack(SaveData& data, int row);

// The same for a party other than the main one (LoadedPartyStacks, or a window's copy of
// it among pending, whose parties the one-party rule reads as they are there): party is
// party partyId's stacks; no hero is a member of a fief's garrison. Gives the new stack's
// row (from 1).
int AddPartyStack(SaveData& data, const PendingStacks& pending, const RowList& troopNames, std::int32_t partyId,
                  PartyStacks& party, std::int32_t troop, std::int32_t count, bool prisoner);
// Row row (from 1) removed.
void RemovePartyStack(PartyStacks& party, int row);

}  // namespace vantorel

#pragma once
// The stacks of a party record, 16 bytes each (troop, count, wounded, flags), for any
// party the walk placed; and the member block of the player's main party: its stacks
// after the player's own, and its extra, the stack records that follow the party
// records with one entry per regular stack.
// Without the structure the block is found 87 bytes after the first party gap that
// follows the party name, and its members end at the first record whose bytes 2 and 3
// are both non-zero.

#include "save/region.h"
#include "save/save_format.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "save/text_table.h"
#include "text/pump.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

inline constexpr int kMemberRecords = 50;
inline constexpr int kMemberRecordSize = kStackSize;
inline constexpr int kMostMembers = kMemberRecords - 1;

// One stack as a party record holds it: troop, count, wounded and flags (bit 0:
// prisoners), an int32 each.
struct StackValues {
    std::int32_t Troop = 0, Count = 0, Wounded = 0, Flags = 0;
    bool operator==(const StackValues&) const = default;
};

// The place of a stack an edit adds, which the party's stacks as read do not hold.
inline constexpr int kNewStack = -1;

// Whether the party is a lord's war party by its type slot (slot 0) in the image.
bool IsLordWarParty(std::string_view image, const PartyLayout& party);

// Whether the stack holds prisoners.
inline bool IsPrisonerStack(const StackValues& stack) { return HasPrisonerFlag(stack.Flags); }

StackValues DecodeStack(std::span<const std::uint8_t, kStackSize> record);
void EncodeStack(std::span<std::uint8_t, kStackSize> record, const StackValues& stack);

// The stacks of any party record, read where the walk placed them and written in place:
// the same number of stacks, each changed only in its 16 bytes.
struct PartyStacks {
    std::string Identifier;  // the party's, "p_town_6", which names its regions
    bool Garrison = false;   // a town's, castle's or village's own stacks
    std::int32_t NumStacksPos = 0;
    std::vector<std::uint8_t> ReadRecords;  // as read
    std::vector<std::uint8_t> Records;      // as the last EncodePartyStacks made them
    std::vector<StackValues> Stacks;        // as read, or as set
};

void LoadPartyStacks(SaveStream& stream, const PartyLayout& layout, PartyStacks& party, const Pump& pump);
// Makes the records from the stacks.
void EncodePartyStacks(PartyStacks& party);
// Whether the records EncodePartyStacks made are more or fewer than were read: the
// party's stack list then changes the file's length (save/record_writer.h).
bool Resized(const PartyStacks& party);
// Every stack whose record EncodePartyStacks changed, where it lies, named after the
// party and the stack; none for a resized party, whose list is written anew.
std::vector<EditedRegion> PartyStackRegions(const PartyStacks& party);

// One stack's entry among the stack records: where it lies in StackRecords, its size.
struct StackRecordSlice {
    std::int32_t Pos = 0, Size = 0;
};

struct Party {
    bool Structured = false;  // placed by the save's structure, so its members can be edited
    bool GapFound = false;
    std::int32_t PartyBase = 0;  // the gap's second byte
    std::int32_t PartyPos = 0;   // member 1's record
    std::array<std::uint8_t, kMemberRecords * kMemberRecordSize> PartyBuffer{};
    std::int32_t MemberCount = 0;
    TextTable<kMemberRecords> MemberTroop;
    TextTable<kMemberRecords> MemberNumber;
    TextTable<kMemberRecords> MemberPrisoner;
    TextTable<kMemberRecords> MemberWounded;
    // MemberOrigin[k - 1]: the member whose record, as read, member k now is.
    std::array<int, kMemberRecords> MemberOrigin{};
    // The stack records as read, and each stack's entry (stack 0 is the player).
    std::int32_t StackRecordsPos = 0;
    std::vector<std::uint8_t> StackRecords;
    std::vector<StackRecordSlice> StackSlices;
};

// Member k's stack as its texts hold it.
StackValues MemberStack(const Party& party, int k);

// Member count by the end mark: the records before the first whose bytes 2 and 3 are
// both non-zero; 0 when no record has them.
std::int32_t CountMembers(std::span<const std::uint8_t, kMemberRecords * kMemberRecordSize> block);

// Finds the block by the landmarks, reads it and decodes its members. After member k is
// decoded, showMember(k) runs and then the pump. Without a party gap the party has no
// members and nothing is read.
void LoadParty(SaveStream& stream, Party& party, const Pump& pump, const std::function<void(int)>& showMember);
// Reads the main party's members and its stack records where the save's structure puts
// them (the main party's own load; LoadPartyStacks reads any other party).
void LoadMainPartyStacks(SaveStream& stream, const SaveLayout& layout, Party& party, const Pump& pump,
                         const std::function<void(int)>& showMember);

// Exchanges two members whole: their texts and the rest of their records.
void ExchangeMembers(Party& party, int p, int q);
// Whether every regular member's stack record keeps its size at the member's place:
// 136 bytes below stack 32, 8 from there on.
bool StackRecordsFitOrder(const Party& party);

// Writes members 1 to MemberCount into the buffer and the stack records in the members'
// order; throws the conversion error.
void EncodeParty(Party& party);
// The bytes EncodeParty sets: the member records in use.
std::span<const std::uint8_t> MemberRecords(const Party& party);

}  // namespace vantorel

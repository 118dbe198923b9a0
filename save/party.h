#pragma once
// The member block of the player's main party: the stacks after the player's own, 16
// bytes each (troop, count, wounded, flags). The save's structure places them, and
// the stack records that follow the party records hold one entry per regular stack.
// Without the structure the block is found 87 bytes after the first party gap that
// follows the party name, and its members end at the first record whose bytes 2 and 3
// are both non-zero.

#include "save/save_layout.h"
#include "save/save_stream.h"
#include "save/text_table.h"
#include "text/pump.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vantorel {

inline constexpr int kMemberRecords = 50;
inline constexpr int kMemberRecordSize = kStackSize;
inline constexpr int kMostMembers = kMemberRecords - 1;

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

// Member count by the end mark: the records before the first whose bytes 2 and 3 are
// both non-zero; 0 when no record has them.
std::int32_t CountMembers(std::span<const std::uint8_t, kMemberRecords * kMemberRecordSize> block);

// Finds the block by the landmarks, reads it and decodes its members. After member k is
// decoded, showMember(k) runs and then the pump. Without a party gap the party has no
// members and nothing is read.
void LoadParty(SaveStream& stream, Party& party, const Pump& pump, const std::function<void(int)>& showMember);
// Reads the members and the stack records where the save's structure puts them.
void LoadPartyStacks(SaveStream& stream, const SaveLayout& layout, Party& party, const Pump& pump,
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

/*
 * Reads, edits and writes back party stacks in two forms. A party other than the main one is held
 * as PartyStacks: its 16-byte records are read once into ReadRecords and decoded to StackValues.
 * EncodePartyStacks turns them back into Records, and comparing those with the read bytes gives
 * the regions to write. The main party is held as Party: DecodeMembers turns its member records
 * into text tables, and MemberOrigin tracks which as-read record each member now is. From that,
 * EncodeParty rebuilds the member block and the stack records in the new order.
 */
#include "save/party.h"

#include "save/landmarks.h"
#include "save/region.h"
#include "save/word.h"
#include "text/integer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vantorel {

namespace {

// Added to PartyBase, itself one past the gap, so member 1 lies 87 bytes after the gap's first
// byte.
constexpr std::int32_t kPartyPosFromBase = 86;

std::uint8_t* MemberRecord(Party& party, int k) { return party.PartyBuffer.data() + (k - 1) * kMemberRecordSize; }


// Each text goes to the member's 1-based index: troop and count come from the words at bytes 0 and
// 4, wounded from the int32 at 8, and the prisoner text from byte 12 alone.
void DecodeMembers(Party& party, const Pump& pump, const std::function<void(int)>& showMember) {
    for (int k = 1; k <= party.MemberCount; ++k) {
        const std::uint8_t* b = MemberRecord(party, k);
        party.MemberTroop[k] = IntToStr(GetWord(b));
        party.MemberNumber[k] = IntToStr(GetWord(b + 4));
        party.MemberWounded[k] = IntToStr(ValueAt<std::int32_t>(b + 8));
        party.MemberPrisoner[k] = IntToStr(b[12]);
        showMember(k);
        pump();
    }
}

// Stacks are counted from 0, unlike members: stack k's bytes begin at k * kStackSize.
std::span<const std::uint8_t, kStackSize> StackRecord(const std::vector<std::uint8_t>& records, std::size_t k) {
    return std::span(records).subspan(k * kStackSize).first<kStackSize>();
}

// MemberOrigin becomes 1, 2, 3 and on, so each member is its own record until ExchangeMembers
// swaps entries; EncodeParty copies bytes by it.
void StartParty(Party& party) {
    party.MemberCount = 0;
    std::iota(party.MemberOrigin.begin(), party.MemberOrigin.end(), 1);
    party.StackRecords.clear();
    party.StackSlices.clear();
}

}  // namespace

bool IsLordWarParty(std::string_view image, const PartyLayout& party) {
    if (!party.Slots.Has(kPartyTypeSlot)) return false;
    return ImageValue<std::int64_t>(image, party.Slots.SlotPos(kPartyTypeSlot)) == kLordWarParty;
}

StackValues DecodeStack(std::span<const std::uint8_t, kStackSize> record) {
    const std::uint8_t* b = record.data();
    return {ValueAt<std::int32_t>(b), ValueAt<std::int32_t>(b + 4), ValueAt<std::int32_t>(b + 8), ValueAt<std::int32_t>(b + 12)};
}

void EncodeStack(std::span<std::uint8_t, kStackSize> record, const StackValues& stack) {
    std::uint8_t* b = record.data();
    PutValue<std::int32_t>(b, stack.Troop);
    PutValue<std::int32_t>(b + 4, stack.Count);
    PutValue<std::int32_t>(b + 8, stack.Wounded);
    PutValue<std::int32_t>(b + 12, stack.Flags);
}

// Records starts as a copy of ReadRecords, so until a stack is changed and encoded, Resized is
// false and PartyStackRegions finds nothing.
void LoadPartyStacks(SaveStream& stream, const PartyLayout& layout, PartyStacks& party, const Pump& pump) {
    party.Identifier = layout.Identifier;
    party.NumStacksPos = layout.NumStacksPos;
    party.ReadRecords.assign(layout.Stacks.size() * kStackSize, 0);
    ReadRegion(stream, StackPos(party.NumStacksPos, 0), party.ReadRecords, pump);
    party.Records = party.ReadRecords;
    party.Stacks.clear();
    for (std::size_t k = 0; k < layout.Stacks.size(); ++k) party.Stacks.push_back(DecodeStack(StackRecord(party.ReadRecords, k)));
}

bool Resized(const PartyStacks& party) { return party.Records.size() != party.ReadRecords.size(); }

void EncodePartyStacks(PartyStacks& party) {
    party.Records.resize(party.Stacks.size() * kStackSize);
    for (std::size_t k = 0; k < party.Stacks.size(); ++k)
        EncodeStack(std::span(party.Records).subspan(k * kStackSize).first<kStackSize>(), party.Stacks[k]);
}

// Regions follow Records as the last EncodePartyStacks left them, not later changes to Stacks; a
// changed stack at index 2 becomes "stack 3 of" the identifier, at StackPos(NumStacksPos, 2).
std::vector<EditedRegion> PartyStackRegions(const PartyStacks& party) {
    std::vector<EditedRegion> regions;
    if (Resized(party)) return regions;
    for (std::size_t k = 0; k < party.Stacks.size(); ++k) {
        const auto record = StackRecord(party.Records, k);
        if (std::ranges::equal(record, StackRecord(party.ReadRecords, k))) continue;
        regions.push_back({"stack " + std::to_string(k + 1) + " of " + party.Identifier,
                           StackPos(party.NumStacksPos, static_cast<std::int32_t>(k)), record});
    }
    return regions;
}

StackValues MemberStack(const Party& party, int k) {
    return {StrToInt(party.MemberTroop[k]), StrToInt(party.MemberNumber[k]), StrToInt(party.MemberWounded[k]),
            StrToInt(party.MemberPrisoner[k])};
}

// If record 4 is the first with both bytes 2 and 3 non-zero, the count is 3; a mark on record 1
// gives 0, the same as no mark at all.
std::int32_t CountMembers(std::span<const std::uint8_t, kMemberRecords * kMemberRecordSize> block) {
    for (int k = 1; k <= kMemberRecords; ++k) {
        const std::uint8_t* b = block.data() + (k - 1) * kMemberRecordSize;
        if (b[2] != 0 && b[3] != 0) return k - 1;
    }
    return 0;
}

// Without a gap, PartyPos is still set to 86 but the return comes before any read, so nothing from
// the stream is taken as members; with one, all 50 records are read and then cut at the end mark.
void LoadParty(SaveStream& stream, Party& party, const Pump& pump, const std::function<void(int)>& showMember) {
    StartParty(party);
    party.Structured = false;
    const auto gap = SearchPartyGap(stream, FindPartyName(stream));
    party.GapFound = gap.has_value();
    party.PartyBase = gap ? *gap + 1 : 0;
    party.PartyPos = party.PartyBase + kPartyPosFromBase;
    if (!party.GapFound) return;
    ReadRegion(stream, party.PartyPos, party.PartyBuffer, pump);
    party.MemberCount = CountMembers(party.PartyBuffer);
    DecodeMembers(party, pump, showMember);
}

// Member 1 is stack 1, stack 0 being the player's; only the member records in use are read.
// StackSlices has an entry for every stack, the player's too, each relative to StackRecordsPos.
void LoadMainPartyStacks(SaveStream& stream, const SaveLayout& layout, Party& party, const Pump& pump,
                         const std::function<void(int)>& showMember) {
    StartParty(party);
    party.Structured = true;
    party.PartyPos = StackPos(layout.NumStacksPos(), 1);
    party.MemberCount = std::min(static_cast<std::int32_t>(layout.Stacks().size()) - 1, kMostMembers);
    ReadRegion(stream, party.PartyPos, std::span(party.PartyBuffer).first(static_cast<std::size_t>(party.MemberCount) * kMemberRecordSize), pump);
    party.StackRecordsPos = layout.StackRecordsPos;
    for (const StackLayout& stack : layout.Stacks())
        party.StackSlices.push_back({stack.RecordPos - layout.StackRecordsPos, stack.RecordSize});
    const StackLayout& last = layout.Stacks().back();
    party.StackRecords.resize(static_cast<std::size_t>(last.RecordPos + last.RecordSize - layout.StackRecordsPos));
    ReadRegion(stream, party.StackRecordsPos, party.StackRecords, pump);
    DecodeMembers(party, pump, showMember);
}

// Only texts and origins move; the record bytes stay where they were read until EncodeParty copies
// them by origin.
void ExchangeMembers(Party& party, int p, int q) {
    for (auto* table : {&party.MemberTroop, &party.MemberNumber, &party.MemberPrisoner, &party.MemberWounded})
        std::swap((*table)[p], (*table)[q]);
    std::swap(party.MemberOrigin[static_cast<std::size_t>(p - 1)], party.MemberOrigin[static_cast<std::size_t>(q - 1)]);
}

// Member k's record as read is slice MemberOrigin[k - 1], the origin being both member number and
// stack index; its size must be the one stack k takes.
bool StackRecordsFitOrder(const Party& party) {
    if (party.StackSlices.empty()) return true;
    for (int k = 1; k <= party.MemberCount; ++k) {
        const std::int32_t size = party.StackSlices[static_cast<std::size_t>(party.MemberOrigin[static_cast<std::size_t>(k - 1)])].Size;
        // Member k is stack k; a hero's stack has no record anywhere.
        if (size != StackRecordSizeAt(static_cast<std::size_t>(k), size == 0)) return false;
    }
    return true;
}

// Works from copies taken before any write, so an origin's bytes are never read after being
// overwritten. Writing starts StackSlices[0].Size bytes in, leaving the player's entry as read.
// Each member gets its origin's whole record with its four values written over it, then its
// origin's stack record laid next; members are only reordered, so their records cover the same
// bytes.
void EncodeParty(Party& party) {
    const auto read = party.PartyBuffer;
    const std::vector<std::uint8_t> readRecords = party.StackRecords;
    std::size_t at = party.StackSlices.empty() ? 0 : static_cast<std::size_t>(party.StackSlices[0].Size);
    for (int k = 1; k <= party.MemberCount; ++k) {
        const int origin = party.MemberOrigin[static_cast<std::size_t>(k - 1)];
        std::uint8_t* b = MemberRecord(party, k);
        std::memcpy(b, read.data() + (origin - 1) * kMemberRecordSize, kMemberRecordSize);
        b[12] = static_cast<std::uint8_t>(StrToInt(party.MemberPrisoner[k]));
        PutWord(b, StrToInt(party.MemberTroop[k]));
        PutWord(b + 4, StrToInt(party.MemberNumber[k]));
        PutValue<std::int32_t>(b + 8, StrToInt(party.MemberWounded[k]));
        if (party.StackSlices.empty()) continue;
        // Iterators, not pointers: a party of heroes only has no stack records at all.
        const StackRecordSlice& slice = party.StackSlices[static_cast<std::size_t>(origin)];
        std::copy_n(readRecords.begin() + slice.Pos, slice.Size, party.StackRecords.begin() + static_cast<std::ptrdiff_t>(at));
        at += static_cast<std::size_t>(slice.Size);
    }
}

std::span<const std::uint8_t> MemberRecords(const Party& party) {
    return std::span(party.PartyBuffer).first(static_cast<std::size_t>(party.MemberCount) * kMemberRecordSize);
}

}  // namespace vantorel

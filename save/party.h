#pragma once
// The member block of the player's main party: 50 records of 16 bytes, 87 bytes after
// the first party gap that follows the party name.

#include "save/save_stream.h"
#include "save/text_table.h"
#include "text/pump.h"

#include <array>
#include <cstdint>
#include <functional>

namespace vantorel {

inline constexpr int kMemberRecords = 50;
inline constexpr int kMemberRecordSize = 16;

struct Party {
    bool GapFound = false;
    std::int32_t PartyBase = 0;  // the gap's second byte
    std::array<std::uint8_t, kMemberRecords * kMemberRecordSize> PartyBuffer{};
    std::int32_t MemberCount = 0;
    TextTable<kMemberRecords> MemberTroop;
    TextTable<kMemberRecords> MemberNumber;
    TextTable<kMemberRecords> MemberPrisoner;

    std::int32_t PartyPos() const { return PartyBase + 86; }
};

// Finds and reads the block and decodes its members. After member k is decoded,
// showMember(k) runs and then the pump. Without a party gap the party has no members
// and nothing is read.
void LoadParty(SaveStream& stream, Party& party, const Pump& pump, const std::function<void(int)>& showMember);
// Writes members 1 to MemberCount into the buffer; throws the conversion error.
void EncodeParty(Party& party);

}  // namespace vantorel

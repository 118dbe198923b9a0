#include "save/party.h"

#include "save/landmarks.h"
#include "save/region.h"
#include "save/word.h"
#include "text/integer.h"

namespace vantorel {

namespace {

std::uint8_t* MemberRecord(Party& party, int k) { return party.PartyBuffer.data() + (k - 1) * kMemberRecordSize; }

// The first record whose end mark bytes are both non-zero is the first not in use.
std::int32_t CountMembers(Party& party) {
    for (int k = 1; k <= kMemberRecords; ++k) {
        const std::uint8_t* b = MemberRecord(party, k);
        if (b[2] != 0 && b[3] != 0) return k - 1;
    }
    return 0;
}

}  // namespace

void LoadParty(SaveStream& stream, Party& party, const Pump& pump, const std::function<void(int)>& showMember) {
    party.MemberCount = 0;
    const auto gap = SearchPartyGap(stream, FindPartyName(stream));
    party.GapFound = gap.has_value();
    party.PartyBase = gap ? *gap + 1 : 0;
    if (!party.GapFound) return;
    ReadRegion(stream, party.PartyPos(), party.PartyBuffer, pump);
    party.MemberCount = CountMembers(party);
    for (int k = 1; k <= party.MemberCount; ++k) {
        const std::uint8_t* b = MemberRecord(party, k);
        party.MemberTroop[k] = IntToStr(GetWord(b));
        party.MemberNumber[k] = IntToStr(GetWord(b + 4));
        party.MemberPrisoner[k] = IntToStr(b[12]);
        showMember(k);
        pump();
    }
}

void EncodeParty(Party& party) {
    for (int k = 1; k <= party.MemberCount; ++k) {
        std::uint8_t* b = MemberRecord(party, k);
        b[12] = static_cast<std::uint8_t>(StrToInt(party.MemberPrisoner[k]));
        PutWord(b, StrToInt(party.MemberTroop[k]));
        PutWord(b + 4, StrToInt(party.MemberNumber[k]));
    }
}

}  // namespace vantorel

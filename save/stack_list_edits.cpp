#include "save/stack_list_edits.h"

#include "save/party_edits.h"
#include "save/record_writer.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>

namespace vantorel {

namespace {

// A stack of count men of troop for party, by the world's rules (save/party_edits.h):
// no second player, a hero alone in his stack and in one party at most (the parties of
// pending as they are there); a new stack of any party holds 1 to 65534 men.
StackValues NewStack(const SaveData& data, const PendingStacks& pending, const RowList& troopNames, std::int32_t party,
                     std::int32_t troop, std::int32_t count, bool prisoner) {
    if (!data.Layout.Exact) throw EditorError("The structure of this save was not recognised, so its parties cannot get new stacks.");
    if (troop < 0 || static_cast<std::size_t>(troop) >= data.Layout.TroopHero.size())
        throw EditorError("This save has no troop " + IntToStr(troop) + ".");
    const StackPlace place{party, kNewStack};
    CheckNoSecondPlayer(data.Layout, troopNames, place, troop);
    CheckStackCount(data.Layout, troopNames, place, troop, IntToStr(count));
    if (count < 1 || count > kHeadCountLimit)
        throw EditorError("A stack holds 1 to " + IntToStr(kHeadCountLimit) + " men.", OutOfRange(IntToStr(count), 1, kHeadCountLimit));
    CheckHeroInOneParty(data, pending, troopNames, place, troop);
    return {troop, count, 0, prisoner ? 1 : 0};
}

}  // namespace

std::vector<StackValues> MainPartyStacksAsLoaded(const SaveData& data) {
    std::vector<StackValues> stacks;
    if (data.Layout.Stacks().empty()) return stacks;
    const StackLayout& player = data.Layout.Stacks().front();
    stacks.push_back({player.Troop, player.Count, player.Wounded, player.Flags});
    const Party& members = data.Members;
    if (members.Structured)
        for (int k = 1; k <= members.MemberCount; ++k)
            stacks.push_back({StrToInt(members.MemberTroop[k]), StrToInt(members.MemberNumber[k]), StrToInt(members.MemberWounded[k]),
                              StrToInt(members.MemberPrisoner[k])});
    for (std::size_t k = stacks.size(); k < data.Layout.Stacks().size(); ++k) {
        const StackLayout& s = data.Layout.Stacks()[k];
        stacks.push_back({s.Troop, s.Count, s.Wounded, s.Flags});
    }
    return stacks;
}

std::vector<StackValues> MainPartyStacksNow(const SaveData& data) {
    std::vector<StackValues> stacks = MainPartyStacksAsLoaded(data);
    for (const MainStackChange& change : data.Resized.MainStacks) {
        if (change.Added) stacks.insert(stacks.begin() + PlaceOfNewStack(stacks, IsPrisonerStack(*change.Added)), *change.Added);
        else stacks.erase(stacks.begin() + change.RemovedRow);
    }
    return stacks;
}

void AddMainPartyStack(SaveData& data, const RowList& troopNames, std::int32_t troop, std::int32_t count, bool prisoner) {
    const StackValues stack = NewStack(data, {}, troopNames, MemberPlace(data.Layout, 0).Party, troop, count, prisoner);
    if (MainPartyStacksNow(data).size() >= kMostMainPartyStacks)
        throw EditorError("The main party holds " + IntToStr(kMostMainPartyStacks) + " stacks at most.");
    data.Resized.MainStacks.push_back({stack, 0});
}

void RemoveMainPartyStack(SaveData& data, int row) {
    const std::size_t stacks = MainPartyStacksNow(data).size();
    if (row == 0) throw EditorError("The player's own first stack is never removed.");
    if (row < 0 || static_cast<std::size_t>(row) >= stacks)
        throw EditorError("The main party has no stack row " + IntToStr(row) + ": its rows are 1 to " + IntToStr(static_cast<std::int64_t>(stacks) - 1) + ".");
    data.Resized.MainStacks.push_back({std::nullopt, row});
}

int AddPartyStack(SaveData& data, const PendingStacks& pending, const RowList& troopNames, std::int32_t partyId,
                  PartyStacks& party, std::int32_t troop, std::int32_t count, bool prisoner) {
    const StackValues stack = NewStack(data, pending, troopNames, partyId, troop, count, prisoner);
    if (party.Garrison && !prisoner && data.Layout.IsHero(troop))
        throw EditorError("No hero is a member of a fief's garrison: add him as its prisoner.",
                          {.Kind = ProblemKind::Refused, .Refusal = Rule::HeroNotGarrisonMember, .Troop = troop, .Party = partyId});
    const auto at = party.Stacks.insert(party.Stacks.begin() + PlaceOfNewStack(party.Stacks, prisoner), stack);
    return static_cast<int>(at - party.Stacks.begin()) + 1;
}

void RemovePartyStack(PartyStacks& party, int row) {
    if (row < 1 || static_cast<std::size_t>(row) > party.Stacks.size())
        throw EditorError("The party has no stack row " + IntToStr(row) + ": its rows are 1 to " + IntToStr(static_cast<std::int64_t>(party.Stacks.size())) + ".",
                          NotInList(IntToStr(row), 1, static_cast<std::int64_t>(party.Stacks.size())));
    party.Stacks.erase(party.Stacks.begin() + (row - 1));
}

}  // namespace vantorel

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

// The stacks now, and for each the change that added it (-1 for a stack of the load).
struct MainPartyNow {
    MainStackOrder Order;
    std::vector<int> AddedBy;
};

MainPartyNow MainPartyRowsNow(const SaveData& data) {
    MainPartyNow now{{MainPartyStacksAsLoaded(data), MainPartyReadPlaces(data)}, {}};
    now.AddedBy.assign(now.Order.Stacks.size(), -1);
    const std::vector<MainStackChange>& changes = data.Resized.MainStacks;
    for (std::size_t c = 0; c < changes.size(); ++c) {
        const std::ptrdiff_t place = ApplyMainStackChange(now.Order, changes[c]);
        if (changes[c].Added) now.AddedBy.insert(now.AddedBy.begin() + place, static_cast<int>(c));
        else now.AddedBy.erase(now.AddedBy.begin() + place);
    }
    return now;
}

void RequireRow(std::size_t stacks, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= stacks)
        throw EditorError("The main party has no stack row " + IntToStr(row) + ": its rows are 1 to " +
                              IntToStr(static_cast<std::int64_t>(stacks) - 1) + ".",
                          NotInList(IntToStr(row), 1, static_cast<std::int64_t>(stacks) - 1));
}

}  // namespace

std::vector<StackValues> MainPartyStacksAsLoaded(const SaveData& data) {
    std::vector<StackValues> stacks;
    if (data.Layout.Stacks().empty()) return stacks;
    const StackLayout& player = data.Layout.Stacks().front();
    stacks.push_back({player.Troop, player.Count, player.Wounded, player.Flags});
    const Party& members = data.Members;
    if (members.Structured)
        for (int k = 1; k <= members.MemberCount; ++k) stacks.push_back(MemberStack(members, k));
    for (std::size_t k = stacks.size(); k < data.Layout.Stacks().size(); ++k) {
        const StackLayout& s = data.Layout.Stacks()[k];
        stacks.push_back({s.Troop, s.Count, s.Wounded, s.Flags});
    }
    return stacks;
}

std::vector<int> MainPartyReadPlaces(const SaveData& data) {
    std::vector<int> places;
    const Party& members = data.Members;
    for (std::size_t k = 0; k < data.Layout.Stacks().size(); ++k) {
        const bool member = members.Structured && k >= 1 && k <= static_cast<std::size_t>(members.MemberCount);
        places.push_back(member ? members.MemberOrigin[k - 1] : static_cast<int>(k));
    }
    return places;
}

std::vector<StackValues> MainPartyStacksNow(const SaveData& data) { return MainPartyRowsNow(data).Order.Stacks; }

int MemberAtRow(const SaveData& data, int row) {
    if (data.Resized.MainStacks.empty()) return row;
    const MainPartyNow now = MainPartyRowsNow(data);
    RequireRow(now.Order.Stacks.size(), row);
    const int read = now.Order.ReadPlaces[static_cast<std::size_t>(row)];
    if (read == kNewStack) return kNewStack;
    const std::vector<int> places = MainPartyReadPlaces(data);
    return static_cast<int>(std::ranges::find(places, read) - places.begin());
}

int MemberToEditAtRow(const SaveData& data, int row) {
    const int k = MemberAtRow(data, row);
    if (k == kNewStack)
        throw EditorError("This stack was added since the load: to change it, remove it and add it anew; nothing was changed.");
    if (k > data.Members.MemberCount)
        throw EditorError("This stack lies beyond the " + IntToStr(kMostMembers) + " members the editor edits; nothing was changed.");
    return k;
}

int RowOfMember(const SaveData& data, int k) {
    if (data.Resized.MainStacks.empty()) return k;
    const std::vector<int> places = MainPartyReadPlaces(data);
    RequireRow(places.size(), k);
    const MainPartyNow now = MainPartyRowsNow(data);
    const auto row = std::ranges::find(now.Order.ReadPlaces, places[static_cast<std::size_t>(k)]);
    if (row == now.Order.ReadPlaces.end())
        throw EditorError("Member row " + IntToStr(k) + " was removed from the main party; nothing was changed.");
    return static_cast<int>(row - now.Order.ReadPlaces.begin());
}

int AddMainPartyStack(SaveData& data, const RowList& troopNames, std::int32_t troop, std::int32_t count, bool prisoner) {
    const StackValues stack = NewStack(data, {}, troopNames, MemberPlace(data.Layout, 0).Party, troop, count, prisoner);
    const std::vector<StackValues> now = MainPartyStacksNow(data);
    if (now.size() >= kMostMainPartyStacks)
        throw EditorError("The main party holds " + IntToStr(kMostMainPartyStacks) + " stacks at most.");
    data.Resized.MainStacks.push_back({stack, 0});
    return static_cast<int>(PlaceOfNewStack(now, prisoner));
}

void RemoveMainPartyStack(SaveData& data, int row) {
    if (!data.Layout.Exact) throw EditorError("The structure of this save was not recognised, so its parties cannot lose stacks.");
    const MainPartyNow now = MainPartyRowsNow(data);
    if (row == 0) throw EditorError("The player's own first stack is never removed.");
    RequireRow(now.Order.Stacks.size(), row);
    std::vector<MainStackChange>& changes = data.Resized.MainStacks;
    if (const int added = now.AddedBy[static_cast<std::size_t>(row)]; added >= 0) changes.erase(changes.begin() + added);
    else changes.push_back({std::nullopt, now.Order.ReadPlaces[static_cast<std::size_t>(row)]});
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

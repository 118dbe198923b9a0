/*
 * Checks and applies the editor's changes to party stacks, refusing with EditorError any change
 * that breaks the game's rules. The main party's members are edited in its Party text tables. Any
 * other party is loaded once into SaveData::PartyTroops and edited by 1-based row.
 * CheckStackChange judges a change against the stacks as the editor holds them: a window's pending
 * stacks first, then the loaded edits, then the layout as read. Toggling a prisoner moves the
 * member or stack toward the border between free stacks and prisoners.
 */
#include "save/party_edits.h"

#include "save/save_format.h"
#include "save/stack_list_edits.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>
#include <utility>

namespace vantorel {

namespace {


// A value of 0 or less, or above the limit, becomes the limit's own text rather than a refusal; a
// value within range keeps the text as typed.
std::string KeptWithin(const std::string& text, std::int32_t limit) {
    const std::int32_t value = StrToInt(text);
    return value <= 0 || value > limit ? IntToStr(limit) : text;
}

const char* KindOf(const SaveLayout& layout, int troop) { return layout.IsHero(troop) ? "a hero" : "a regular troop"; }

// A troop outside the name list still gets a label with empty quotes, so the message always
// carries its number.
std::string TroopNamed(const RowList& troopNames, int troop) {
    return "\"" + (troop >= 0 && troop < troopNames.Count() ? troopNames.Row(troop) : std::string()) + "\" (troop " +
           IntToStr(troop) + ")";
}

// The refused rule follows the current troop: a hero replaced by a regular troop is HeroToRegular,
// the reverse RegularToHero.
void RequireSameHeroFlag(const SaveLayout& layout, const RowList& troopNames, int current, int troop) {
    if (layout.IsHero(current) != layout.IsHero(troop))
        throw EditorError(TroopNamed(troopNames, current) + " is " + KindOf(layout, current) + " and " +
                          TroopNamed(troopNames, troop) + " is " + KindOf(layout, troop) +
                          ": a member cannot change between a hero and a regular troop.",
                          {.Kind = ProblemKind::Refused, .Refusal = layout.IsHero(current) ? Rule::HeroToRegular : Rule::RegularToHero,
                           .Troop = current, .NewTroop = troop});
}

bool IsPrisoner(const Party& party, int k) { return StrToInt(party.MemberPrisoner[k]) == 1; }

// One bubble pass over the flags, up for a member taken into the party, down for a
// member made a prisoner.
void ReorderAfterToggle(Party& party, int k, bool madePrisoner) {
    const auto flag = [&party](int p) { return StrToInt(party.MemberPrisoner[p]); };
    // With flags 0, 0, 1, 1 and member 4 freed, the flags read 0, 0, 1, 0; the pass swaps members
    // 4 and 3 to give 0, 0, 0, 1, and leaves pairs already in order. A member 1 made prisoner is
    // not moved.
    if (!madePrisoner) {
        for (int p = k; p >= 2; --p)
            if (flag(p) < flag(p - 1)) ExchangeMembers(party, p, p - 1);
    } else if (k != 1) {
        for (int p = k; p <= party.MemberCount - 1; ++p)
            if (flag(p) > flag(p + 1)) ExchangeMembers(party, p, p + 1);
    }
}

// The party's stacks after the members listed: none is free when the last member listed
// is a prisoner.
void RequireNoFreeStackAfter(const Party& party, const SaveLayout& layout) {
    const auto listed = static_cast<std::size_t>(party.MemberCount);
    // Stacks past index MemberCount exist only when the party has more stacks after the player's
    // than the list shows; they are read from the layout as loaded.
    if (party.MemberCount == 0 || !IsPrisoner(party, party.MemberCount) || layout.Stacks().size() <= listed + 1) return;
    for (std::size_t k = listed + 1; k < layout.Stacks().size(); ++k) {
        if (!HasPrisonerFlag(layout.Stacks()[k].Flags))
            throw EditorError("This party has " + IntToStr(static_cast<std::int64_t>(layout.Stacks().size()) - 1) +
                              " stacks after the player's, more than the " + IntToStr(kMostMembers) +
                              " the member list shows, and stack " + IntToStr(static_cast<std::int64_t>(k)) +
                              " beyond it is not a prisoner: prisoners must come after it, which the editor cannot "
                              "arrange; nothing was changed.");
    }
}



// ---- the game's world

const PartyLayout* PlacedParty(const SaveLayout& layout, StackPlace place) { return layout.Party(place.Party); }

bool IsMainParty(const PartyLayout* party) { return party != nullptr && party->Record == 0; }

std::string PartyNamed(const SaveLayout& layout, std::int32_t id) {
    const PartyLayout* party = layout.Party(id);
    if (party == nullptr) return "party " + IntToStr(id);
    return party->Identifier + (party->Name.empty() ? "" : " \"" + party->Name + "\"") + " (party " + IntToStr(id) + ")";
}

// The party's stacks as the editor holds them now.
std::vector<StackValues> HeldStacks(const SaveData& data, const PendingStacks& pending, const PartyLayout& party) {
    // The pending stacks of a window come first, then those loaded into PartyTroops with their
    // edits, then the main party's members as edited, and last the layout as read.
    if (const auto shown = pending.find(party.Id); shown != pending.end()) return shown->second.Stacks;
    if (const auto edited = data.PartyTroops.find(party.Id); edited != data.PartyTroops.end()) return edited->second.Stacks;
    // The main party with its members as edited and the stacks added and removed since.
    if (party.Record == 0) return MainPartyStacksNow(data);
    std::vector<StackValues> stacks;
    stacks.reserve(party.Stacks.size());
    for (const StackLayout& s : party.Stacks) stacks.push_back({s.Troop, s.Count, s.Wounded, s.Flags});
    return stacks;
}

// The index among party's held stacks of the stack at place; -1 for a new stack or
// another party's. The main party's places are the load's: a member's stack is found
// among the stacks added and removed since.
int HeldRow(const SaveData& data, const PartyLayout& party, StackPlace place) {
    if (party.Id != place.Party || place.Stack == kNewStack) return -1;
    return party.Record == 0 ? RowOfMember(data, place.Stack) : place.Stack;
}

// The troop at an existing place as the editor holds it; -1 for a new stack or none.
std::int32_t HeldTroop(const SaveData& data, const PendingStacks& pending, StackPlace place) {
    const PartyLayout* party = PlacedParty(data.Layout, place);
    if (party == nullptr || place.Stack == kNewStack) return -1;
    // The main party's places are the load's, before any stack added or removed.
    const std::vector<StackValues> stacks = IsMainParty(party) ? MainPartyStacksAsLoaded(data) : HeldStacks(data, pending, *party);
    // An index beyond the stacks gives -1, as for a new stack, so the hero-flag check is skipped
    // for it.
    return static_cast<std::size_t>(place.Stack) < stacks.size() ? stacks[static_cast<std::size_t>(place.Stack)].Troop : -1;
}

}  // namespace

std::string KeptHeadCount(const std::string& text) { return KeptWithin(text, kHeadCountLimit); }

std::string KeptRenown(const std::string& text) { return KeptWithin(text, kRenownLimit); }

void RequireStructuredParty(const Party& party) {
    if (!party.Structured)
        throw EditorError("The structure of this save was not recognised, so its party cannot be edited safely: "
                          "hero stacks and their records cannot be told apart.");
}

// The hero-flag check runs before any assignment, so a refusal leaves the stack as it was. With 7
// wounded and a count of "5", 5 wounded remain.
void ChangeStack(StackValues& stack, const SaveLayout& layout, const RowList& troopNames, int troop, const std::string& count) {
    RequireSameHeroFlag(layout, troopNames, stack.Troop, troop);
    const std::int32_t men = StrToInt(count);
    stack.Troop = troop;
    stack.Count = men;
    // Never more wounded than men.
    stack.Wounded = std::min(stack.Wounded, men);
}

// The count is kept as the text given. The wounded text is replaced by the count only when
// ChangeStack cut it, so "5" over 7 wounded writes "5" to both.
void ChangeMember(Party& party, const SaveLayout& layout, const RowList& troopNames, int k, int troop,
                  const std::string& count) {
    StackValues stack = MemberStack(party, k);
    ChangeStack(stack, layout, troopNames, troop, count);
    party.MemberTroop[k] = IntToStr(stack.Troop);
    party.MemberNumber[k] = count;
    if (stack.Wounded != StrToInt(party.MemberWounded[k])) party.MemberWounded[k] = count;
}

// Works on a copy, so a refused reorder or a free stack behind the last prisoner leaves the party
// untouched. A prisoner text other than "0" or "1" makes the toggle do nothing. The size check
// follows the reorder because the swaps can carry a record across stack 32.
void TogglePrisoner(Party& party, const SaveLayout& layout, int k) {
    Party changed = party;
    const std::string& flag = changed.MemberPrisoner[k];
    if (flag != "0" && flag != "1") return;
    const bool madePrisoner = flag == "0";
    changed.MemberPrisoner[k] = madePrisoner ? "1" : "0";
    ReorderAfterToggle(changed, k, madePrisoner);
    if (!StackRecordsFitOrder(changed))
        throw EditorError("This reorder would move a regular stack across the 32nd stack of the party, whose stack "
                          "records have another size there; nothing was changed.");
    if (changed.Structured) RequireNoFreeStackAfter(changed, layout);
    party = std::move(changed);
}

PartyStacks& LoadedPartyStacks(SaveData& data, std::int32_t id, const Pump& pump) {
    if (!data.RegionPlacement.ByStructure)
        throw EditorError("The structure of this save was not recognised, so the troops of its parties cannot be edited.");
    const PartyLayout* layout = data.Layout.Party(id);
    if (layout == nullptr) throw EditorError("Party " + IntToStr(id) + " does not exist in this save.");
    if (layout->Record == 0)
        throw EditorError("The main party's members are edited with their stack records, as the member list shows them.");
    // On later calls try_emplace returns the existing entry, so a party is read once and keeps its
    // edits. A failed read erases the new entry, which HeldStacks would otherwise take as a party
    // with no stacks.
    const auto [entry, added] = data.PartyTroops.try_emplace(id);
    if (added) {
        try {
            LoadPartyStacks(data.Stream, *layout, entry->second, pump);
        } catch (...) {
            data.PartyTroops.erase(entry);
            throw;
        }
        // A party counts as a garrison when MapFiefs finds it among the fiefs.
        entry->second.Garrison = data.MapFiefs.Find(id) >= 0;
    }
    return entry->second;
}

void RequireStackRow(const PartyStacks& party, int row) {
    if (row < 1 || static_cast<std::size_t>(row) > party.Stacks.size())
        throw EditorError("Party " + party.Identifier + " has no row " + IntToStr(row) + ": its rows are 1 to " +
                          IntToStr(static_cast<std::int64_t>(party.Stacks.size())) + ", one per stack.");
}

StackValues& StackAtRow(PartyStacks& party, int row) {
    RequireStackRow(party, row);
    return party.Stacks[static_cast<std::size_t>(row - 1)];
}

// The stack is taken out and put back after the last free stack. With A, B free and P, Q
// prisoners, making row 1 a prisoner gives B, A, P, Q and returns 2. Freeing row 4 gives A, B, Q,
// P and returns 3. With no free stack left, it goes to row 1.
int TogglePartyPrisoner(PartyStacks& party, const SaveLayout& layout, const RowList& troopNames, int row) {
    StackValues stack = StackAtRow(party, row);
    const bool madePrisoner = !IsPrisonerStack(stack);
    // Only a garrison refuses to free a hero; any other party may take a hero prisoner in as a
    // member.
    if (party.Garrison && !madePrisoner && layout.IsHero(stack.Troop))
        throw EditorError(TroopNamed(troopNames, stack.Troop) + " is a hero held by " + party.Identifier +
                          ": a hero cannot become a member of a fief's garrison, so a hero prisoner stays a prisoner.",
                          Refused(Rule::HeroStaysPrisoner, stack.Troop));
    stack.Flags ^= kStackPrisonerFlag;
    std::vector<StackValues>& stacks = party.Stacks;
    stacks.erase(stacks.begin() + (row - 1));
    const auto lastMember = std::ranges::find_if(stacks.rbegin(), stacks.rend(), [](const StackValues& s) { return !IsPrisonerStack(s); });
    return static_cast<int>(stacks.insert(lastMember.base(), stack) - stacks.begin()) + 1;
}

StackPlace MemberPlace(const SaveLayout& layout, int k) {
    // k serves as the stack index, member k being stack k; with no parties the place names party
    // 0.
    return {layout.Parties.empty() ? 0 : layout.MainParty().Id, k};
}

void CheckNoSecondPlayer(const SaveLayout& layout, const RowList& troopNames, StackPlace place, std::int32_t troop) {
    // The player is accepted only at stack 0 of the main party; any other troop passes.
    if (troop != kPlayerTroop || (IsMainParty(PlacedParty(layout, place)) && place.Stack == 0)) return;
    throw EditorError(TroopNamed(troopNames, troop) +
                      " is the player, whose one stack is the first of his own party: no other stack can hold him; "
                      "nothing was changed.",
                      Refused(Rule::SecondPlayer, troop));
}

void CheckHeroInOneParty(const SaveData& data, const PendingStacks& pending, const RowList& troopNames, StackPlace place,
                         std::int32_t troop) {
    if (!data.Layout.IsHero(troop)) return;
    for (const PartyLayout& party : data.Layout.Parties) {
        const std::vector<StackValues> stacks = HeldStacks(data, pending, party);
        // own is the row of the stack being edited, so a hero already there is not held against
        // himself; for any other party it is -1.
        const int own = HeldRow(data, party, place);
        for (std::size_t k = 0; k < stacks.size(); ++k) {
            if (stacks[k].Troop != troop || static_cast<int>(k) == own) continue;
            throw EditorError(TroopNamed(troopNames, troop) + " is already " +
                              (IsPrisonerStack(stacks[k]) ? "a prisoner" : "a member") + " of " +
                              PartyNamed(data.Layout, party.Id) +
                              ": a hero is in one party at most, so no other stack can hold him; nothing was changed.",
                              {.Kind = ProblemKind::Refused, .Refusal = Rule::HeroInOneParty, .Troop = troop, .Party = party.Id,
                               .Prisoner = IsPrisonerStack(stacks[k])});
        }
    }
}

void CheckStackCount(const SaveLayout& layout, const RowList& troopNames, StackPlace place, std::int32_t troop,
                     const std::string& count) {
    const std::int32_t men = StrToInt(count);
    if (layout.IsHero(troop) && men != 1)
        throw EditorError(TroopNamed(troopNames, troop) + " is a hero, who stands alone in his stack: its count is 1, not " +
                          IntToStr(men) + "; nothing was changed.",
                          {.Kind = ProblemKind::Refused, .Refusal = Rule::HeroAlone, .Value = IntToStr(men), .Troop = troop});
    // Only the lower bound is refused here, and a regular stack of the main party passes even at 0
    // or below.
    if (!layout.IsHero(troop) && men <= 0 && !IsMainParty(PlacedParty(layout, place)))
        throw EditorError("A stack of " + PartyNamed(layout, place.Party) + " holds from 1 to " + IntToStr(kHeadCountLimit) +
                          " men (a larger count is kept as " + IntToStr(kHeadCountLimit) + "), not " + IntToStr(men) +
                          "; nothing was changed.",
                          OutOfRange(IntToStr(men), 1, kHeadCountLimit));
}

void CheckStackChange(const SaveData& data, const PendingStacks& pending, const RowList& troopNames, StackPlace place,
                      std::int32_t troop, const std::string& count) {
    StrToInt(count);  // a count that is no integer first, as the windows convert it first
    // The order fixes which refusal comes first: a count that is no integer, a change between hero
    // and regular, the count, a second player, then a hero held elsewhere. A new stack has no
    // current troop and skips the hero-flag check.
    const std::int32_t current = HeldTroop(data, pending, place);
    if (current >= 0) RequireSameHeroFlag(data.Layout, troopNames, current, troop);
    CheckStackCount(data.Layout, troopNames, place, troop, count);
    CheckNoSecondPlayer(data.Layout, troopNames, place, troop);
    // Keeping the same troop adds no hero to another party, so the search across all parties runs
    // only when the troop changes.
    if (troop != current) CheckHeroInOneParty(data, pending, troopNames, place, troop);
}

}  // namespace vantorel

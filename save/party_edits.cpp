#include "save/party_edits.h"

#include "text/error.h"
#include "text/integer.h"

#include <utility>

namespace vantorel {

namespace {

std::string KeptWithin(const std::string& text, std::int32_t limit) {
    const std::int32_t value = StrToInt(text);
    return value <= 0 || value > limit ? IntToStr(limit) : text;
}

const char* KindOf(const SaveLayout& layout, int troop) { return layout.IsHero(troop) ? "a hero" : "a regular troop"; }

std::string TroopNamed(const RowList& troopNames, int troop) {
    return "\"" + (troop >= 0 && troop < troopNames.Count() ? troopNames.Row(troop) : std::string()) + "\" (troop " +
           IntToStr(troop) + ")";
}

void RequireSameHeroFlag(const SaveLayout& layout, const RowList& troopNames, int current, int troop) {
    if (layout.IsHero(current) != layout.IsHero(troop))
        throw EditorError(TroopNamed(troopNames, current) + " is " + KindOf(layout, current) + " and " +
                          TroopNamed(troopNames, troop) + " is " + KindOf(layout, troop) +
                          ": a member cannot change between a hero and a regular troop.");
}

bool IsPrisoner(const Party& party, int k) { return StrToInt(party.MemberPrisoner[k]) == 1; }

// One bubble pass over the flags, up for a member taken into the party, down for a
// member made a prisoner.
void ReorderAfterToggle(Party& party, int k, bool madePrisoner) {
    const auto flag = [&party](int p) { return StrToInt(party.MemberPrisoner[p]); };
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
    if (party.MemberCount == 0 || !IsPrisoner(party, party.MemberCount) || layout.Stacks().size() <= listed + 1) return;
    for (std::size_t k = listed + 1; k < layout.Stacks().size(); ++k) {
        if ((layout.Stacks()[k].Flags & 1) == 0)
            throw EditorError("This party has " + IntToStr(static_cast<std::int64_t>(layout.Stacks().size()) - 1) +
                              " stacks after the player's, more than the " + IntToStr(kMostMembers) +
                              " the member list shows, and stack " + IntToStr(static_cast<std::int64_t>(k)) +
                              " beyond it is not a prisoner: prisoners must come after it, which the editor cannot "
                              "arrange; nothing was changed.");
    }
}

}  // namespace

std::string KeptHeadCount(const std::string& text) { return KeptWithin(text, kHeadCountLimit); }

std::string KeptRenown(const std::string& text) { return KeptWithin(text, kRenownLimit); }

void RequireStructuredParty(const Party& party) {
    if (!party.Structured)
        throw EditorError("The structure of this save was not recognised, so its party cannot be edited safely: "
                          "hero stacks and their records cannot be told apart.");
}

void ChangeMember(Party& party, const SaveLayout& layout, const RowList& troopNames, int k, int troop,
                  const std::string& count) {
    RequireSameHeroFlag(layout, troopNames, StrToInt(party.MemberTroop[k]), troop);
    party.MemberTroop[k] = IntToStr(troop);
    party.MemberNumber[k] = count;
    // Never more wounded than men.
    if (StrToInt(party.MemberWounded[k]) > StrToInt(count)) party.MemberWounded[k] = count;
}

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

}  // namespace vantorel

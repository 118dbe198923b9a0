#include "save/fiefs.h"

#include "save/save_format.h"
#include "save/word.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

namespace vantorel {

namespace {

constexpr std::string_view kVariablesFile = "variables.txt";
constexpr std::string_view kFactionsFile = "factions.txt";

struct KindTest {
    FiefKind kind;
    std::int64_t partyType;  // slot 0
    std::string_view prefix;
};

constexpr KindTest kKinds[] = {
    {FiefKind::Town, kTownParty, "p_town_"},
    {FiefKind::Castle, kCastleParty, "p_castle_"},
    {FiefKind::Village, kVillageParty, "p_village_"},
};

struct ValueRange {
    FiefValue value;
    std::string_view name;
    std::int32_t slot;
    std::int64_t lowest, highest;
};

constexpr ValueRange kValues[] = {
    {FiefValue::Prosperity, "prosperity", kPartyProsperitySlot, 0, 100},
    {FiefValue::Wealth, "wealth", kPartyWealthSlot, 0, std::numeric_limits<std::int32_t>::max()},
    {FiefValue::Relation, "relation", kPartyRelationSlot, -100, 100},
};

const ValueRange& RangeOf(FiefValue value) { return kValues[static_cast<std::size_t>(value)]; }

std::int64_t Slot(SaveStream& stream, const SlotsLayout& slots, std::int32_t index, const Pump& pump) {
    return slots.Has(index) ? ReadFieldValue<std::int64_t>(stream, slots.SlotPos(index), pump) : 0;
}


bool HoldsBanner(const Fief& fief) { return fief.Kind != FiefKind::Village; }

template <typename T>
void Put(Fiefs& fiefs, std::int32_t pos, T value, std::string name) {
    Fiefs::Field& field = fiefs.Written[pos];
    field.Name = std::move(name);
    field.Bytes.resize(sizeof value);
    PutValue(field.Bytes.data(), value);
}

void PutSlot(Fiefs& fiefs, const Fief& fief, std::int32_t slot, std::int64_t value, std::string_view what) {
    Put(fiefs, fief.Slots.SlotPos(slot), value, "the " + std::string(what) + " of " + FiefText(fief) + " (slot " + IntToStr(slot) + ")");
}

void SetLord(Fiefs& fiefs, Fief& fief, std::int64_t lord) {
    fief.Lord = lord;
    PutSlot(fiefs, fief, kPartyLordSlot, lord, "lord");
}

void SetFaction(Fiefs& fiefs, Fief& fief, std::int32_t faction) {
    fief.Faction = faction;
    Put(fiefs, fief.FactionPos, faction, "the faction of " + FiefText(fief));
}

void SetBanner(Fiefs& fiefs, Fief& fief, std::int32_t banner) {
    fief.Banner = banner;
    Put(fiefs, fief.BannerPos, banner, "the banner icon of " + FiefText(fief));
}

// The kingdom a fief joins with lord: the lord's faction, the player's kingdom; its own
// for nobody, and for a lord the check refuses (the player without a kingdom, no hero).
std::int32_t KingdomOf(const Fiefs& fiefs, const Fief& fief, std::int64_t lord, const PlayerKingdom& player) {
    if (lord == kPlayerLord) return player.Refusal.empty() ? player.Faction : fief.Faction;
    const FiefLord* hero = lord > 0 ? fiefs.Lord(lord) : nullptr;
    return hero != nullptr ? hero->Faction : fief.Faction;
}

// The banner constant: what every town and castle held by a lord with a banner agrees
// on (the player's own fiefs may carry another banner and are not counted); the game's
// rule in Native where no such fief says.
std::optional<std::int64_t> FindBannerOffset(const Fiefs& fiefs) {
    std::set<std::int64_t> offsets;
    for (const Fief& fief : fiefs.List) {
        const FiefLord* lord = HoldsBanner(fief) && fief.Lord != kPlayerLord ? fiefs.Lord(fief.Lord) : nullptr;
        if (lord != nullptr && lord->Banner > 0) offsets.insert(fief.Banner - lord->Banner);
    }
    if (offsets.empty()) return kNativeBannerOffset;
    if (offsets.size() != 1) return std::nullopt;
    return *offsets.begin();
}

void Give(Fiefs& fiefs, int f, std::int64_t lord, const PlayerKingdom& player) {
    Fief& fief = fiefs.List[static_cast<std::size_t>(f)];
    if (lord == kNoLord) {
        SetLord(fiefs, fief, lord);
        if (HoldsBanner(fief)) SetBanner(fiefs, fief, 0);
        return;
    }
    const std::int32_t kingdom = KingdomOf(fiefs, fief, lord, player);
    SetLord(fiefs, fief, lord);
    SetFaction(fiefs, fief, kingdom);
    if (fief.FarmersFactionPos >= 0) Put(fiefs, fief.FarmersFactionPos, kingdom, "the faction of the farmers of " + FiefText(fief));
    if (!HoldsBanner(fief)) return;
    const FiefLord* hero = fiefs.Lord(lord);
    if (hero != nullptr && hero->Banner > 0 && fiefs.BannerOffset)
        SetBanner(fiefs, fief, static_cast<std::int32_t>(hero->Banner + *fiefs.BannerOffset));
    for (std::size_t v = 0; v < fiefs.List.size(); ++v) {
        const Fief& village = fiefs.List[v];
        if (village.Kind == FiefKind::Village && village.BoundTo == fief.Party && village.Faction != kingdom)
            Give(fiefs, static_cast<int>(v), lord, player);
    }
}

}  // namespace

std::optional<FiefKind> FiefKindOf(std::int64_t partyType, std::string_view identifier) {
    for (const KindTest& test : kKinds)
        if (test.partyType == partyType && identifier.starts_with(test.prefix)) return test.kind;
    return std::nullopt;
}

std::string_view FiefKindName(FiefKind kind) {
    switch (kind) {
    case FiefKind::Town: return "town";
    case FiefKind::Castle: return "castle";
    case FiefKind::Village: return "village";
    }
    return "village";
}

PlayerKingdom FindPlayerKingdom(bool variablesNamed, std::optional<std::int64_t> playersKingdom, int supportersFaction) {
    if (!variablesNamed)
        return {-1, "The module's " + std::string(kVariablesFile) +
                        " is missing: without it the player's kingdom is unknown, so no fief can be given to the player",
                Rule::NoVariablesFile};
    if (playersKingdom && *playersKingdom > 0 && *playersKingdom <= std::numeric_limits<std::int32_t>::max())
        return {static_cast<std::int32_t>(*playersKingdom), {}};
    if (supportersFaction >= 0) return {supportersFaction, {}};
    return {-1, "The module's " + std::string(kFactionsFile) +
                    " names no fac_player_supporters_faction and players_kingdom is not set: the player has no kingdom, so no "
                    "fief can be given to the player",
            Rule::NoPlayerKingdom};
}

int Fiefs::Find(std::int64_t party) const {
    const auto at = std::ranges::lower_bound(List, party, {}, &Fief::Party);
    return at != List.end() && at->Party == party ? static_cast<int>(at - List.begin()) : -1;
}

const FiefLord* Fiefs::Lord(std::int64_t troop) const {
    const auto at = std::ranges::lower_bound(Lords, troop, {}, &FiefLord::Troop);
    return at != Lords.end() && at->Troop == troop ? &*at : nullptr;
}

void LoadFiefs(SaveStream& stream, const SaveLayout& layout, Fiefs& fiefs, const Pump& pump) {
    fiefs = Fiefs{};
    for (const PartyLayout& party : layout.Parties) {
        if (!party.Slots.Has(kFarmerPartySlot)) continue;
        const std::optional<FiefKind> kind = FiefKindOf(Slot(stream, party.Slots, kPartyTypeSlot, pump), party.Identifier);
        if (!kind) continue;
        Fief fief;
        fief.Party = party.Id;
        fief.Identifier = party.Identifier;
        fief.Name = party.Name;
        fief.Kind = *kind;
        fief.Lord = Slot(stream, party.Slots, kPartyLordSlot, pump);
        fief.Faction = party.Faction;
        fief.Prosperity = Slot(stream, party.Slots, kPartyProsperitySlot, pump);
        fief.Wealth = Slot(stream, party.Slots, kPartyWealthSlot, pump);
        fief.Relation = Slot(stream, party.Slots, kPartyRelationSlot, pump);
        fief.Banner = party.Banner;
        fief.FactionPos = party.FactionPos;
        fief.BannerPos = party.BannerPos;
        fief.Slots = party.Slots;
        if (fief.Kind == FiefKind::Village) {
            fief.BoundTo = Slot(stream, party.Slots, kBoundFiefSlot, pump);
            const std::int64_t farmers = Slot(stream, party.Slots, kFarmerPartySlot, pump);
            const PartyLayout* record =
                farmers > 0 && farmers <= std::numeric_limits<std::int32_t>::max() ? layout.Party(static_cast<std::int32_t>(farmers)) : nullptr;
            if (record != nullptr) fief.FarmersFactionPos = record->FactionPos;
        }
        fiefs.List.push_back(std::move(fief));
    }
    std::ranges::sort(fiefs.List, {}, &Fief::Party);
    for (const HeroTroop& hero : layout.Heroes) {
        if (hero.Troop != 0 && !layout.IsHero(hero.Troop)) continue;
        const SlotsLayout& slots = layout.TroopSlots[static_cast<std::size_t>(hero.Troop)];
        fiefs.Lords.push_back({hero.Troop, ReadFieldValue<std::int32_t>(stream, hero.FactionIdPos, pump),
                               Slot(stream, slots, kBannerSlot, pump), Slot(stream, slots, kOccupationSlot, pump)});
    }
    fiefs.BannerOffset = FindBannerOffset(fiefs);
    fiefs.Offered = true;
}

std::string FiefText(const Fief& fief) { return fief.Identifier + (fief.Name.empty() ? "" : " (" + fief.Name + ")"); }

std::int32_t KingdomWithLord(const Fiefs& fiefs, const Fief& fief, std::int64_t lord, const GlobalVariables& globals) {
    return KingdomOf(fiefs, fief, lord, PlayerKingdomOf(fiefs, globals));
}

PlayerKingdom PlayerKingdomOf(const Fiefs& fiefs, const GlobalVariables& globals) {
    const KingdomSource& source = fiefs.Kingdom;
    const bool held = globals.Offered && source.PlayersKingdom >= 0 && source.PlayersKingdom < globals.Count();
    return FindPlayerKingdom(source.VariablesNamed, held ? std::optional(GlobalValue(globals, source.PlayersKingdom)) : std::nullopt,
                             source.SupportersFaction);
}

void CheckFiefLord(const Fiefs& fiefs, int f, std::int64_t lord, const GlobalVariables& globals) {
    const Fief& fief = fiefs.List.at(static_cast<std::size_t>(f));
    if (lord == kNoLord) return;
    if (lord == kPlayerLord) {
        const PlayerKingdom player = PlayerKingdomOf(fiefs, globals);
        if (!player.Refusal.empty()) throw EditorError(player.Refusal, Refused(player.Why));
        return;
    }
    if (fiefs.Lord(lord) == nullptr)
        throw EditorError("Troop " + IntToStr(lord) + " is not a hero and cannot hold " + FiefText(fief) +
                          ": a fief's lord is a hero, the player (0) or nobody (-1)",
                          {.Kind = ProblemKind::Refused, .Refusal = Rule::LordNotHero, .Troop = lord, .Party = fief.Party});
}

void GiveFief(Fiefs& fiefs, int f, std::int64_t lord, const GlobalVariables& globals) {
    CheckFiefLord(fiefs, f, lord, globals);
    Give(fiefs, f, lord, PlayerKingdomOf(fiefs, globals));
}

std::optional<FiefValue> FindFiefValue(std::string_view name) {
    for (const ValueRange& range : kValues)
        if (range.name == name) return range.value;
    return std::nullopt;
}

std::int64_t FiefValueOf(const Fief& fief, FiefValue value) {
    switch (value) {
    case FiefValue::Prosperity: return fief.Prosperity;
    case FiefValue::Wealth: return fief.Wealth;
    case FiefValue::Relation: return fief.Relation;
    }
    return 0;
}

void CheckFiefValue(const Fiefs& fiefs, int f, FiefValue value, std::int64_t v) {
    const ValueRange& range = RangeOf(value);
    if (v >= range.lowest && v <= range.highest) return;
    throw EditorError("The " + std::string(range.name) + " of " + FiefText(fiefs.List.at(static_cast<std::size_t>(f))) +
                      " must be from " + IntToStr(range.lowest) + " to " + IntToStr(range.highest) + ", not " + IntToStr(v),
                      OutOfRange(IntToStr(v), range.lowest, range.highest));
}

void SetFiefValue(Fiefs& fiefs, int f, FiefValue value, std::int64_t v) {
    CheckFiefValue(fiefs, f, value, v);
    Fief& fief = fiefs.List[static_cast<std::size_t>(f)];
    switch (value) {
    case FiefValue::Prosperity: fief.Prosperity = v; break;
    case FiefValue::Wealth: fief.Wealth = v; break;
    case FiefValue::Relation: fief.Relation = v; break;
    }
    PutSlot(fiefs, fief, RangeOf(value).slot, v, RangeOf(value).name);
}

std::vector<EditedRegion> FiefRegions(const Fiefs& fiefs) {
    std::vector<EditedRegion> regions;
    for (const auto& [pos, field] : fiefs.Written) regions.push_back({field.Name, pos, field.Bytes});
    return regions;
}

}  // namespace vantorel

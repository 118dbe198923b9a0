#include "save/region_kinds.h"

#include "save/save_load.h"

#include <array>
#include <cstddef>

namespace vantorel {

namespace {

bool Always(const SaveData&) { return true; }

// ---- the inventory: 856 bytes before the anchor, whichever way it was found

void LoadPlacedInventory(SaveData& data, const RegionLoad& load) {
    ShowingPlacedRegions(data, [&] { LoadInventory(data.Stream, data.AnchorPos, data.PlayerInventory, load.ProcessMessages); });
}

void EncodeInventoryRegion(SaveData& data, std::vector<EditedRegion>& regions) {
    EncodeInventory(data.PlayerInventory);
    regions.push_back({"the inventory", InventoryPos(data.AnchorPos), data.PlayerInventory.InventoryBuffer});
}

// ---- the party's members: by the structure, or by the landmarks without it

void LoadPlacedParty(SaveData& data, const RegionLoad& load) {
    if (data.RegionPlacement.ByStructure)
        LoadMainPartyStacks(data.Stream, data.Layout, data.Members, load.ProcessMessages, load.ShowMember);
    else ShowingPlacedRegions(data, [&] { LoadParty(data.Stream, data.Members, load.ProcessMessages, load.ShowMember); });
}

bool PartyOffered(const SaveData& data) { return data.Members.MemberCount != 0; }

void EncodePartyRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    EncodeParty(data.Members);
    regions.push_back({"the party's members", data.Members.PartyPos, MemberRecords(data.Members)});
    regions.push_back({"the party's stack records", data.Members.StackRecordsPos, data.Members.StackRecords});
}

// ---- the renown: the player's slot by the structure, unless the marker rule points
// elsewhere (then it is not offered); by the marker rule without the structure

void LoadPlacedRenown(SaveData& data, const RegionLoad& load) {
    if (!data.RegionPlacement.ByStructure)
        ShowingPlacedRegions(data, [&] { LoadRenown(data.Stream, data.AnchorPos, data.PlayerRenown, load.ProcessMessages); });
    else if (data.RegionPlacement.RenownRefusal.empty())
        LoadRenownSlot(data.Stream, data.Layout.RenownPos(), data.PlayerRenown, load.ProcessMessages);
    else data.PlayerRenown = Renown{};
}

bool RenownOffered(const SaveData& data) { return data.PlayerRenown.Found(); }

void EncodeRenownRegion(SaveData& data, std::vector<EditedRegion>& regions) {
    Renown& renown = data.PlayerRenown;
    EncodeRenown(renown);
    const auto field = std::span(renown.RenownBytes).first(static_cast<std::size_t>(renown.FieldSize));
    regions.push_back({"the renown", renown.RenownPos, field});
}

// ---- the characters: the player's, offered only by the structure; another hero's is
// read on first use (HeroCharacter) and written with the player's

void LoadPlacedCharacter(SaveData& data, const RegionLoad& load) {
    data.OtherHeroes.clear();
    if (data.RegionPlacement.ByStructure) LoadCharacter(data.Stream, data.Layout.Player(), data.Player, load.ProcessMessages);
    else data.Player = Character{};
}

bool CharacterOffered(const SaveData& data) { return data.Player.Offered; }

void AppendCharacterRegions(Character& character, std::vector<EditedRegion>& regions) {
    EncodeCharacter(character);
    for (EditedRegion& region : CharacterRegions(character)) regions.push_back(std::move(region));
}

void EncodeCharacterRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    AppendCharacterRegions(data.Player, regions);
    for (auto& [troop, character] : data.OtherHeroes) AppendCharacterRegions(character, regions);
}

// ---- the relations between the factions, offered only by the structure; the entries
// an edit set

void LoadPlacedFactions(SaveData& data, const RegionLoad& load) {
    if (data.RegionPlacement.ByStructure) LoadFactionRelations(data.Stream, data.Layout, data.Factions, load.ProcessMessages);
    else data.Factions = FactionRelations{};
}

bool FactionsOffered(const SaveData& data) { return data.Factions.Offered; }

void EncodeFactionRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    for (EditedRegion& region : FactionRelationRegions(data.Factions)) regions.push_back(std::move(region));
}

// ---- the heroes' item slots: a hero's are read on first use (LoadedHeroItems), so the
// slots kept are offered; the slots an edit changed

void ForgetHeroItems(SaveData& data, const RegionLoad&) { data.HeroItemSlots.clear(); }

void EncodeHeroItemRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    for (auto& [troop, items] : data.HeroItemSlots) {
        EncodeHeroItems(items);
        for (EditedRegion& region : HeroItemRegions(items)) regions.push_back(std::move(region));
    }
}

// ---- the global variables, offered only by the structure; the values an edit set

void LoadPlacedGlobals(SaveData& data, const RegionLoad& load) {
    if (data.RegionPlacement.ByStructure) LoadGlobalVariables(data.Stream, data.Layout, data.Globals, load.ProcessMessages);
    else data.Globals = GlobalVariables{};
}

bool GlobalsOffered(const SaveData& data) { return data.Globals.Offered; }

void EncodeGlobalRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    for (EditedRegion& region : GlobalVariableRegions(data.Globals)) regions.push_back(std::move(region));
}

// ---- the fiefs, offered only by the structure and only when the save has some; the
// fields an edit set

void LoadPlacedFiefs(SaveData& data, const RegionLoad& load) {
    if (data.RegionPlacement.ByStructure) LoadFiefs(data.Stream, data.Layout, data.MapFiefs, load.ProcessMessages);
    else data.MapFiefs = Fiefs{};
}

bool FiefsOffered(const SaveData& data) { return data.MapFiefs.Offered && !data.MapFiefs.List.empty(); }

void EncodeFiefRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    for (EditedRegion& region : FiefRegions(data.MapFiefs)) regions.push_back(std::move(region));
}

// ---- the troops of the parties other than the main one: a party's stacks are read on
// first use (LoadedPartyStacks), so the parties kept are offered; the stacks an edit
// changed, each in its 16 bytes

void ForgetPartyTroops(SaveData& data, const RegionLoad&) { data.PartyTroops.clear(); }

void EncodePartyTroopRegions(SaveData& data, std::vector<EditedRegion>& regions) {
    for (auto& [id, stacks] : data.PartyTroops) {
        EncodePartyStacks(stacks);
        for (EditedRegion& region : PartyStackRegions(stacks)) regions.push_back(std::move(region));
    }
}

}  // namespace

// The entries of the kinds the editor began with; a kind added since defines its entry
// in its own file.

const RegionKind& InventoryRegion() {
    static constexpr RegionKind kind{RegionKindId::Inventory, LoadStage::Placed, LoadPlacedInventory, Always, EncodeInventoryRegion, &kInventoryDiff};
    return kind;
}

const RegionKind& PartyRegion() {
    static constexpr RegionKind kind{RegionKindId::Party, LoadStage::AfterNames, LoadPlacedParty, PartyOffered, EncodePartyRegions, &kMembersDiff};
    return kind;
}

const RegionKind& RenownRegion() {
    static constexpr RegionKind kind{RegionKindId::Renown, LoadStage::BeforeNames, LoadPlacedRenown, RenownOffered, EncodeRenownRegion, nullptr};
    return kind;
}

const RegionKind& CharacterRegion() {
    static constexpr RegionKind kind{RegionKindId::Character, LoadStage::AfterNames, LoadPlacedCharacter, CharacterOffered, EncodeCharacterRegions, &kCharacterDiff};
    return kind;
}

const RegionKind& FactionsRegion() {
    static constexpr RegionKind kind{RegionKindId::Factions, LoadStage::AfterNames, LoadPlacedFactions, FactionsOffered, EncodeFactionRegions, &kFactionsDiff};
    return kind;
}

const RegionKind& HeroItemSlotsRegion() {
    static constexpr RegionKind kind{RegionKindId::HeroItemSlots, LoadStage::AfterNames, ForgetHeroItems, Always, EncodeHeroItemRegions, &kEquipmentDiff};
    return kind;
}

const RegionKind& GlobalsRegion() {
    static constexpr RegionKind kind{RegionKindId::Globals, LoadStage::AfterNames, LoadPlacedGlobals, GlobalsOffered, EncodeGlobalRegions, &kGlobalsDiff};
    return kind;
}

const RegionKind& FiefsRegion() {
    static constexpr RegionKind kind{RegionKindId::Fiefs, LoadStage::AfterNames, LoadPlacedFiefs, FiefsOffered, EncodeFiefRegions, &kFiefsDiff};
    return kind;
}

const RegionKind& PartyTroopsRegion() {
    static constexpr RegionKind kind{RegionKindId::PartyTroops, LoadStage::AfterNames, ForgetPartyTroops, Always, EncodePartyTroopRegions, &kPartiesDiff};
    return kind;
}

std::span<const RegionKind* const> RegionKinds() {
#define VANTOREL_KIND_ENTRY(Name) &Name##Region(),
    static const std::array kinds{VANTOREL_KINDS(VANTOREL_KIND_ENTRY)};
#undef VANTOREL_KIND_ENTRY
    return kinds;
}

const RegionKind& KindOf(RegionKindId id) { return *RegionKinds()[static_cast<std::size_t>(id)]; }

bool Offered(const SaveData& data, RegionKindId id) { return KindOf(id).Offered(data); }

void LoadRegions(SaveData& data, LoadStage stage, const RegionLoad& load) {
    for (const RegionKind* kind : RegionKinds())
        if (kind->Stage == stage) kind->Load(data, load);
}

}  // namespace vantorel

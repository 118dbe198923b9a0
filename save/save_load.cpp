#include "save/save_load.h"

#include "platform/host_fs.h"
#include "save/landmarks.h"

namespace vantorel {

void LoadAndPlace(SaveData& data, std::string_view fileName, const Pump& pump) {
    const bool fileFound = host::FileExists(fileName);
    const std::int32_t landmarkAnchor = LoadSaveAndFindAnchor(data.Stream, fileName);
    data.Layout = fileFound ? WalkSave(data.Stream.Bytes(), pump) : SaveLayout{};
    data.RegionPlacement = PlaceRegions(data.Stream, data.Layout, landmarkAnchor);
    data.AnchorPos = data.RegionPlacement.AnchorPos;
}

void LoadPlacedRenown(SaveData& data, const Pump& pump) {
    if (!data.RegionPlacement.ByStructure) LoadRenown(data.Stream, data.AnchorPos, data.PlayerRenown, pump);
    else if (data.RegionPlacement.RenownRefusal.empty()) LoadRenownSlot(data.Stream, data.Layout.RenownPos(), data.PlayerRenown, pump);
    else data.PlayerRenown = Renown{};
}

void LoadPlacedCharacter(SaveData& data, const Pump& pump) {
    if (data.RegionPlacement.ByStructure) LoadCharacter(data.Stream, data.Layout, data.Player, pump);
    else data.Player = Character{};
}

void LoadPlacedFactions(SaveData& data, const Pump& pump) {
    if (data.RegionPlacement.ByStructure) LoadFactionRelations(data.Stream, data.Layout, data.Factions, pump);
    else data.Factions = FactionRelations{};
}

void LoadPlacedParty(SaveData& data, const Pump& pump, const std::function<void(int)>& showMember) {
    if (data.RegionPlacement.ByStructure) LoadPartyStacks(data.Stream, data.Layout, data.Members, pump, showMember);
    else LoadParty(data.Stream, data.Members, pump, showMember);
}

}  // namespace vantorel

#include "save/save_load.h"

#include "platform/host_fs.h"
#include "save/landmarks.h"

namespace vantorel {

void LoadAndPlace(SaveData& data, std::string_view fileName, const Pump& pump) {
    const bool fileFound = host::FileExists(fileName);
    const std::int32_t landmarkAnchor = LoadSaveAndFindAnchor(data.Stream, fileName);
    data.Layout = fileFound ? WalkSave(data.Stream.Bytes(), pump) : SaveLayout{};
    data.Places = PlaceRegions(data.Stream, data.Layout, landmarkAnchor);
    data.AnchorPos = data.Places.anchorPos;
}

void LoadPlacedRenown(SaveData& data, const Pump& pump) {
    if (!data.Places.byStructure) LoadRenown(data.Stream, data.AnchorPos, data.Fame, pump);
    else if (data.Places.renownRefusal.empty()) LoadRenownSlot(data.Stream, data.Layout.RenownPos(), data.Fame, pump);
    else data.Fame = Renown{};
}

void LoadPlacedCharacter(SaveData& data, const Pump& pump) {
    if (data.Places.byStructure) LoadCharacter(data.Stream, data.Layout, data.Player, pump);
    else data.Player = Character{};
}

void LoadPlacedParty(SaveData& data, const Pump& pump, const std::function<void(int)>& showMember) {
    if (data.Places.byStructure) LoadPartyStacks(data.Stream, data.Layout, data.Members, pump, showMember);
    else LoadParty(data.Stream, data.Members, pump, showMember);
}

}  // namespace vantorel

/*
 * Loads a save into its stream, walks it, and places the regions from the walk and the landmark
 * anchor. It also serves hero characters and guards reads of placed regions. Heroes other than
 * troop 0 are read from the stream once and kept in OtherHeroes, so later calls return them as
 * edited.
 */
#include "save/save_load.h"

#include "platform/host_fs.h"
#include "save/landmarks.h"
#include "text/error.h"
#include "text/integer.h"

namespace vantorel {

void LoadAndPlace(SaveData& data, std::string_view fileName, const Pump& pump) {
    const bool fileFound = host::FileExists(fileName);
    const std::int32_t landmarkAnchor = LoadSaveAndFindAnchor(data.Stream, fileName);
    // A missing file gets an empty, non-exact layout, so PlaceRegions works from the landmark
    // anchor alone.
    data.Layout = fileFound ? WalkSave(data.Stream.Bytes(), pump) : SaveLayout{};
    data.RegionPlacement = PlaceRegions(data.Stream, data.Layout, landmarkAnchor);
    data.AnchorPos = data.RegionPlacement.AnchorPos;
    data.Resized = {};
}

Character& HeroCharacter(SaveData& data, std::int32_t troop, const Pump& pump) {
    if (!data.Player.Offered) throw EditorError("the structure of this save was not recognised, so its heroes cannot be edited");
    if (troop == 0) return data.Player;
    const auto troops = static_cast<std::int32_t>(data.Layout.TroopHero.size());
    if (troop < 0 || troop >= troops)
        throw EditorError("this save has no troop " + IntToStr(troop) + ": it holds troops 0 to " + IntToStr(troops - 1));
    const HeroTroop* hero = data.Layout.Hero(troop);
    if (hero == nullptr) throw EditorError("troop " + IntToStr(troop) + " is not a hero: its record has no hero block");
    const auto [at, first] = data.OtherHeroes.try_emplace(troop);
    if (first) LoadCharacter(data.Stream, *hero, at->second, pump);
    return at->second;
}

void ShowingPlacedRegions(const SaveData& data, const std::function<void()>& step) {
    // This is checked before step runs, so a cut-short file throws the stream's end-of-file error
    // rather than showing stray bytes.
    if (data.Layout.RanOut) throw data.Stream.EndsEarly();
    step();
}

}  // namespace vantorel

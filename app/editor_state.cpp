#include "app/editor_state.h"

#include "catalog/party_names.h"
#include "catalog/variable_names.h"
#include "save/save_format.h"
#include "text/cptext.h"
#include "text/integer.h"

namespace vantorel {

int EditorState::NamedVariable(std::string_view name) const {
    const auto k = FindVariable(VariableNames, name);
    return k ? static_cast<int>(*k) : -1;
}

std::string EditorState::TroopName(const RowList& troops, std::int32_t troop) const {
    if (const HeroTroop* hero = Save.Layout.Hero(troop); hero != nullptr && !hero->Name.empty()) return hero->Name;
    if (troop < 0 || troop >= troops.Count()) return IntToStr(troop);
    const std::string& row = troops.Row(troop);
    const auto index = static_cast<std::size_t>(troop);
    if (row.find('|') != std::string::npos || index >= TroopModuleNames.size() || TroopModuleNames[index].empty()) return row;
    return std::string(Trim(row)) + "|" + TroopModuleNames[index];
}

void LoadFiefCatalogue(EditorState& state, const CodePage& cp, const Pump& pump) {
    SaveData& save = state.Save;
    Fiefs& fiefs = save.MapFiefs;
    std::vector<SavedPartyName> saved;
    saved.reserve(fiefs.List.size());
    for (const Fief& fief : fiefs.List) saved.push_back({fief.Identifier, fief.Name});
    state.FiefNames = LoadPartyNames(cp, state.Folders, saved, pump);
    // The global variables' names are loaded before the fiefs; the value is read when a
    // fief is given, as the edits have left it.
    fiefs.Kingdom = {VariableNamesFile(state.Folders).has_value(), state.NamedVariable(kPlayersKingdomVariable),
                     FindFaction(state.FactionNames, "fac_player_supporters_faction")};
}

}  // namespace vantorel

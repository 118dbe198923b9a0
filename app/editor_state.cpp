#include "app/editor_state.h"

#include "catalog/party_names.h"
#include "catalog/variable_names.h"

#include <algorithm>

namespace vantorel {

int EditorState::NamedVariable(std::string_view name) const {
    const auto k = FindVariable(VariableNames, name);
    return k ? static_cast<int>(*k) : -1;
}

void LoadFiefCatalogue(EditorState& state, const CodePage& cp, const Pump& pump) {
    SaveData& save = state.Save;
    Fiefs& fiefs = save.MapFiefs;
    std::vector<SavedPartyName> saved;
    saved.reserve(fiefs.List.size());
    for (const Fief& fief : fiefs.List) saved.push_back({fief.Identifier, fief.Name});
    state.FiefNames = LoadPartyNames(cp, state.Folders, saved, pump);
    const bool named = VariableNamesFile(state.Folders).has_value();
    const auto count = static_cast<std::size_t>(std::max(save.Layout.GlobalVariables.Count, 0));
    const std::optional<std::size_t> variable = named ? FindVariable(LoadVariableNames(state.Folders, count), "players_kingdom") : std::nullopt;
    const std::optional<std::int64_t> value = variable ? GlobalVariable(save.Stream, save.Layout, *variable, pump) : std::nullopt;
    fiefs.Kingdom = FindPlayerKingdom(named, value, FindFaction(state.FactionNames, "fac_player_supporters_faction"));
}

}  // namespace vantorel

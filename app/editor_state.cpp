#include "app/editor_state.h"

#include "catalog/party_names.h"
#include "catalog/variable_names.h"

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
    // The global variables and their names are loaded before the fiefs.
    const std::optional<std::size_t> variable = FindVariable(state.VariableNames, "players_kingdom");
    const std::optional<std::int64_t> value =
        variable && save.Globals.Offered ? std::optional(GlobalValue(save.Globals, static_cast<int>(*variable))) : std::nullopt;
    fiefs.Kingdom = FindPlayerKingdom(named, value, FindFaction(state.FactionNames, "fac_player_supporters_faction"));
}

}  // namespace vantorel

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
    // The global variables' names are loaded before the fiefs; the value is read when a
    // fief is given, as the edits have left it.
    fiefs.Kingdom = {VariableNamesFile(state.Folders).has_value(), state.NamedVariable("players_kingdom"),
                     FindFaction(state.FactionNames, "fac_player_supporters_faction")};
}

}  // namespace vantorel

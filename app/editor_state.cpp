/*
 * Implements EditorState's name lookups, each falling back from the save's or the module's names
 * to an identifier or a number, and LoadFiefCatalogue. That loader fills FiefNames from the
 * parties' names files, puts back the save's own names of renamed fiefs, and sets up the player's
 * kingdom. It reads VariableNames and FactionNames, so both must be loaded before it.
 */
#include "app/editor_state.h"

#include "app/ui_texts.h"
#include "catalog/party_names.h"
#include "catalog/variable_names.h"
#include "save/save_format.h"
#include "save/word.h"
#include "text/cptext.h"
#include "text/integer.h"

namespace vantorel {

int EditorState::NamedVariable(std::string_view name) const {
    const auto k = FindVariable(VariableNames, name);
    return k ? static_cast<int>(*k) : -1;
}

std::string EditorState::TroopName(const RowList& troops, std::int32_t troop) const {
    // A renamed hero's save name wins even when the troop lies outside the troop list.
    if (const HeroTroop* hero = Save.Layout.Hero(troop); hero != nullptr && !hero->Name.empty()) return hero->Name;
    // Troop 900 with 500 rows shows as "900".
    if (troop < 0 || troop >= troops.Count()) return IntToStr(troop);
    const std::string& row = troops.Row(troop);
    const auto index = static_cast<std::size_t>(troop);
    // A row that already holds a bar has its name; otherwise "trp_npc1 " plus "Borcha" becomes
    // "trp_npc1|Borcha".
    if (row.find('|') != std::string::npos || index >= TroopModuleNames.size() || TroopModuleNames[index].empty()) return row;
    return std::string(Trim(row)) + "|" + TroopModuleNames[index];
}

namespace {

bool RenamedInGame(const SaveData& save, std::int32_t party) {
    const PartyLayout* layout = save.Layout.Party(party);
    // Only a byte of 1 at RenamedPos counts as renamed.
    return layout != nullptr && ImageValue<std::uint8_t>(save.Stream.Bytes(), layout->RenamedPos) == std::uint8_t{1};
}

}  // namespace

std::string EditorState::FiefName(int f) const {
    const auto n = static_cast<std::size_t>(f);
    // Past FiefNames, which is empty before the catalogue loads, the save's name is used; at()
    // throws past the save's fiefs.
    return n < FiefNames.size() ? FiefNames[n] : Save.MapFiefs.List.at(n).Name;
}

std::string EditorState::PartyName(std::int32_t party) const {
    const PartyLayout* layout = Save.Layout.Party(party);
    if (layout == nullptr) return IntToStr(party);
    // Record 0 is the main party, shown by its caption.
    if (layout->Record == 0) return Texts().mainParty;
    if (const int f = Save.MapFiefs.Find(party); f >= 0) return FiefName(f);
    return layout->Name.empty() ? layout->Identifier : layout->Name;
}

void LoadFiefCatalogue(EditorState& state, const CodePage& cp, const Pump& pump) {
    SaveData& save = state.Save;
    Fiefs& fiefs = save.MapFiefs;
    std::vector<SavedPartyName> saved;
    saved.reserve(fiefs.List.size());
    for (const Fief& fief : fiefs.List) saved.push_back({fief.Identifier, fief.Name});
    // Entry f matches fief f, since saved was built in the fiefs' order.
    state.FiefNames = LoadPartyNames(cp, state.Folders, saved, pump);
    // The game shows a renamed party's own name, not the module's.
    for (std::size_t f = 0; f < fiefs.List.size(); ++f)
        if (RenamedInGame(save, fiefs.List[f].Party)) state.FiefNames[f] = fiefs.List[f].Name;
    // The global variables' names are loaded before the fiefs; the value is read when a
    // fief is given, as the edits have left it.
    fiefs.Kingdom = {VariableNamesFile(state.Folders).has_value(), state.NamedVariable(kPlayersKingdomVariable),
                     FindFaction(state.FactionNames, "fac_player_supporters_faction")};
}

}  // namespace vantorel

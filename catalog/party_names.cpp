/*
 * Collects each saved party's identifier, looks the identifiers up in the localised parties file,
 * and keeps the save's own name wherever that lookup comes back empty.
 */
#include "catalog/party_names.h"

#include "catalog/localised_names.h"

namespace vantorel {

std::vector<std::string> LoadPartyNames(const CodePage& cp, const GameFolders& folders,
                                        const std::vector<SavedPartyName>& saved, const Pump& pump) {
    std::vector<std::string> identifiers;
    identifiers.reserve(saved.size());
    for (const SavedPartyName& party : saved) identifiers.push_back(party.Identifier);
    std::vector<std::string> names = LocalisedNamesOf(cp, folders, "\\parties.csv", identifiers, pump);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty()) names[i] = saved[i].Name;
    return names;
}

}  // namespace vantorel

#include "catalog/faction_names.h"

#include "catalog/localised_names.h"
#include "platform/host_fs.h"
#include "text/cptext.h"
#include "text/row_list.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vantorel {

namespace {

// The words of a text, between characters of codes 0 to 32.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}

    std::optional<std::string_view> Next() {
        text_ = TrimLeft(text_);
        if (text_.empty()) return std::nullopt;
        const auto end = std::find_if(text_.begin(), text_.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
        const std::string_view word = text_.substr(0, static_cast<std::size_t>(end - text_.begin()));
        text_.remove_prefix(word.size());
        return word;
    }
    // The next word as a count; none when it is no whole number of at least 0.
    std::optional<int> Count() {
        const auto word = Next();
        int value = -1;
        if (!word || std::from_chars(word->data(), word->data() + word->size(), value).ptr != word->data() + word->size())
            return std::nullopt;
        return value < 0 ? std::nullopt : std::optional<int>(value);
    }
    bool Skip(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!Next()) return false;
        return true;
    }

private:
    std::string_view text_;
};

// A faction of the module's file: its identifier and its name, "_" read as a space, as
// the save keeps the name of a faction the game has not renamed.
struct ModuleFaction {
    std::string Identifier;
    std::string Name;
};

// The factions of a factions file, in order; none when it does not hold as many records
// as its count says.
std::optional<std::vector<ModuleFaction>> FactionsIn(std::string_view bytes) {
    Words words(bytes);
    if (words.Next() != "factionsfile" || words.Next() != "version" || !words.Next()) return std::nullopt;
    const auto count = words.Count();
    if (!count) return std::nullopt;
    std::vector<ModuleFaction> factions;
    for (int i = 0; i < *count; ++i) {
        const auto identifier = words.Next();
        const auto name = words.Next();
        if (!identifier || !name || !words.Skip(2 + static_cast<std::size_t>(*count))) return std::nullopt;  // flags, colour, relations
        const auto ranks = words.Count();
        if (!ranks || !words.Skip(static_cast<std::size_t>(*ranks))) return std::nullopt;
        std::string spaced(*name);
        std::replace(spaced.begin(), spaced.end(), '_', ' ');
        factions.push_back({std::string(*identifier), std::move(spaced)});
    }
    return factions;
}

// The module's faction of each faction of the save (-1 for none): by place when both
// hold as many, otherwise the first one not taken yet whose name the save keeps for a
// faction the game has not renamed.
std::vector<int> ModuleFactionOf(const std::vector<FactionLayout>& saved, const std::vector<ModuleFaction>& module) {
    std::vector<int> of(saved.size(), -1);
    if (saved.size() == module.size()) {
        for (std::size_t i = 0; i < saved.size(); ++i) of[i] = static_cast<int>(i);
        return of;
    }
    std::vector<bool> taken(module.size(), false);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].Renamed) continue;
        for (std::size_t m = 0; m < module.size(); ++m) {
            if (taken[m] || module[m].Name != saved[i].Name) continue;
            taken[m] = true;
            of[i] = static_cast<int>(m);
            break;
        }
    }
    return of;
}

std::vector<FactionName> SavedNames(const std::vector<FactionLayout>& saved) {
    std::vector<FactionName> names;
    for (const FactionLayout& faction : saved) names.push_back({"", faction.Name});
    return names;
}

}  // namespace

std::string FactionIdFile(const GameFolders& folders) {
    return folders.ProgramDir + "Modules\\" + folders.ModuleName + "\\factions.txt";
}

std::vector<FactionName> LoadFactionNames(const CodePage& cp, const GameFolders& folders,
                                          const std::vector<FactionLayout>& saved, const Pump& pump) {
    const std::string path = FactionIdFile(folders);
    const auto module = host::FileExists(path) ? FactionsIn(host::ReadWholeFile(path)) : std::nullopt;
    if (!module) return SavedNames(saved);
    std::vector<std::string> identifiers;
    for (const ModuleFaction& faction : *module) identifiers.push_back(faction.Identifier);
    const std::vector<std::string> localised = LocalisedNamesOf(cp, folders, "\\factions.csv", identifiers, pump);
    const std::vector<int> of = ModuleFactionOf(saved, *module);
    std::vector<FactionName> names;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (of[i] < 0) {
            names.push_back({"", saved[i].Name});
            continue;
        }
        const auto m = static_cast<std::size_t>(of[i]);
        const bool ownName = saved[i].Renamed || localised[m].empty();
        names.push_back({identifiers[m], ownName ? saved[i].Name : localised[m]});
    }
    return names;
}

std::string FactionRow(const FactionName& faction) {
    return faction.Identifier.empty() ? faction.Name : faction.Identifier + "|" + faction.Name;
}

int FindFaction(const std::vector<FactionName>& factions, std::string_view identifier) {
    if (identifier.empty()) return -1;
    const auto found = std::ranges::find(factions, identifier, &FactionName::Identifier);
    return found == factions.end() ? -1 : static_cast<int>(found - factions.begin());
}

}  // namespace vantorel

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

// The identifiers of a factions file, in order; none when it does not hold as many
// records as its count says.
std::optional<std::vector<std::string>> IdentifiersIn(std::string_view bytes) {
    Words words(bytes);
    if (words.Next() != "factionsfile" || words.Next() != "version" || !words.Next()) return std::nullopt;
    const auto count = words.Count();
    if (!count) return std::nullopt;
    std::vector<std::string> identifiers;
    for (int i = 0; i < *count; ++i) {
        const auto identifier = words.Next();
        if (!identifier || !words.Skip(3 + static_cast<std::size_t>(*count))) return std::nullopt;  // name, flags, colour, relations
        const auto ranks = words.Count();
        if (!ranks || !words.Skip(static_cast<std::size_t>(*ranks))) return std::nullopt;
        identifiers.emplace_back(*identifier);
    }
    return identifiers;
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
    const auto identifiers = host::FileExists(path) ? IdentifiersIn(host::ReadWholeFile(path)) : std::nullopt;
    if (!identifiers || identifiers->size() != saved.size()) return SavedNames(saved);
    const std::vector<std::string> localised = LocalisedNamesOf(cp, folders, "\\factions.csv", *identifiers, pump);
    std::vector<FactionName> names;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const bool ownName = saved[i].Renamed || localised[i].empty();
        names.push_back({(*identifiers)[i], ownName ? saved[i].Name : localised[i]});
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

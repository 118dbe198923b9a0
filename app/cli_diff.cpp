#include "app/cli_diff.h"

#include "app/command_line.h"
#include "catalog/faction_names.h"
#include "catalog/game_folders.h"
#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "catalog/party_names.h"
#include "catalog/skills.h"
#include "catalog/variable_names.h"
#include "platform/host_fs.h"
#include "save/save_diff.h"
#include "text/codepage.h"
#include "text/decimal.h"
#include "text/error.h"
#include "text/row_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

namespace vantorel {

namespace {

using Json = nlohmann::ordered_json;

// One save, read and walked.
struct WalkedSave {
    std::string path;  // as the user gave it
    host::FileBytes bytes;
    SaveLayout layout;
    DiffSide Side() const { return {std::string_view(bytes), layout}; }
};

// Reads and walks the save; an error names the file.
WalkedSave ReadAndWalk(const std::string& hostPath) {
    WalkedSave save{hostPath, {}, {}};
    const std::string file = host::ToEditorPath(hostPath);
    host::CheckReadableFile(file);
    save.bytes = host::ReadWholeFile(file);
    save.layout = WalkSave(save.bytes, [] {}, WalkDetail::Pieces);
    if (!save.layout.Exact)
        throw EditorError(SystemCodePage().FromUtf8(hostPath) + " does not walk by its structure: the walk stopped at byte " +
                          std::to_string(save.layout.StoppedPos) + ", at the field " + save.layout.StoppedField);
    return save;
}

// An identifier and the name the catalogue gives it, in UTF-8; a faction that the module
// does not name has the save's own name and no identifier.
struct Named {
    std::string identifier, name;
};

// The catalogues a diff names its numbers by; each is empty when the game folder has no
// such file.
struct DiffCatalogues {
    RowList items, modifiers, troops, skills;
    std::vector<FactionName> factions;
    std::map<std::int64_t, Named> parties;  // by id: the save's identifier, the module's name
    std::vector<std::string> variables;     // by index

    // Row n of a catalogue row list: "itm_sword|Sword" is split at its first "|".
    static std::optional<Named> RowNamed(const RowList& rows, std::int64_t n) {
        if (n < 0 || n >= rows.Count()) return std::nullopt;
        const std::string row = SystemCodePage().ToUtf8(rows.Row(static_cast<int>(n)));
        const std::size_t bar = row.find('|');
        const std::size_t idEnd = std::min(bar, row.find(' '));
        std::string name = bar == std::string::npos ? std::string() : row.substr(bar + 1, row.find('|', bar + 1) - bar - 1);
        return Named{row.substr(0, idEnd), std::move(name)};
    }

    std::optional<Named> Find(DiffNames names, std::int64_t n) const {
        switch (names) {
        case DiffNames::Troop: return RowNamed(troops, n);
        case DiffNames::Item: return RowNamed(items, n);
        case DiffNames::Modifier: return RowNamed(modifiers, n);
        case DiffNames::Skill: return RowNamed(skills, n);
        case DiffNames::Faction: {
            if (n < 0 || static_cast<std::size_t>(n) >= factions.size()) return std::nullopt;
            const FactionName& f = factions[static_cast<std::size_t>(n)];
            const std::string name = SystemCodePage().ToUtf8(f.Name);
            return Named{f.Identifier, name};
        }
        case DiffNames::Party: {
            const auto party = parties.find(n);
            return party == parties.end() ? std::nullopt : std::optional(party->second);
        }
        case DiffNames::Variable:
            if (n < 0 || static_cast<std::size_t>(n) >= variables.size() || variables[static_cast<std::size_t>(n)].empty())
                return std::nullopt;
            return Named{variables[static_cast<std::size_t>(n)], ""};
        case DiffNames::None: return std::nullopt;
        }
        return std::nullopt;
    }
};

bool ValueUses(const DiffValue& value, DiffNames names) {
    return value.Kind != DiffValue::Type::Absent && value.Names == names;
}

bool Uses(const SaveDiff& diff, DiffNames names) {
    return std::ranges::any_of(diff.Changes, [names](const SaveChange& c) {
        return c.Subject.Names == names || c.Field.Names == names || ValueUses(c.Before, names) || ValueUses(c.After, names) ||
               (names == DiffNames::Modifier && c.Before.Kind == DiffValue::Type::ItemWithModifier);
    });
}

// A catalogue that cannot be read leaves its numbers unnamed.
template <typename Load>
void Quietly(Load load) {
    try {
        load();
    } catch (const EditorError&) {
    }
}

// Every party of the save by its id: its identifier in the save, and its name as the
// module's languages give it or the save's own.
void PartiesNamed(const CodePage& cp, const GameFolders& folders, const SaveLayout& layout, std::map<std::int64_t, Named>& parties) {
    std::vector<SavedPartyName> saved;
    for (const PartyLayout& party : layout.Parties) saved.push_back({party.Identifier, party.Name});
    std::vector<std::string> names;
    Quietly([&] { names = LoadPartyNames(cp, folders, saved, [] {}); });
    for (std::size_t i = 0; i < saved.size(); ++i)
        parties[layout.Parties[i].Id] = {cp.ToUtf8(saved[i].Identifier), cp.ToUtf8(i < names.size() ? names[i] : saved[i].Name)};
}

// Reads only the catalogues that the changes name numbers of.
DiffCatalogues LoadCatalogues(const std::string& gameDir, const WalkedSave& before, const SaveDiff& diff) {
    const CodePage& cp = SystemCodePage();
    GameFolders folders;
    folders.ProgramDir = host::ToEditorPath(gameDir);
    if (!folders.ProgramDir.ends_with('\\')) folders.ProgramDir += '\\';
    folders.ModuleName = LastFolderName(cp, host::ToEditorPath(host::AbsolutePath(before.path)));
    ResolveLanguages(cp, folders);
    DiffCatalogues c;
    RowList scratch;
    const Pump pump = [] {};
    const NameProgress progress = [](NamePoint) {};
    if (Uses(diff, DiffNames::Item)) Quietly([&] {
            LoadItemIds(folders, scratch, c.items, pump);
            LoadItemNames(cp, folders, scratch, c.items, pump, progress);
        });
    if (Uses(diff, DiffNames::Modifier)) Quietly([&] {
            LoadModifierIds(folders, scratch, c.modifiers, pump);
            LoadModifierNames(cp, folders, scratch, c.modifiers, pump, progress);
        });
    if (Uses(diff, DiffNames::Troop)) Quietly([&] {
            LoadTroopIds(folders, scratch, c.troops, pump);
            LoadTroopNames(cp, folders, scratch, c.troops, pump, progress);
        });
    if (Uses(diff, DiffNames::Skill)) Quietly([&] {
            std::vector<SkillDefinition> definitions;
            LoadSkills(cp, folders, scratch, c.skills, definitions, pump);
        });
    if (Uses(diff, DiffNames::Faction)) Quietly([&] {
            c.factions = LoadFactionNames(cp, folders, before.layout.Factions, pump);
        });
    if (Uses(diff, DiffNames::Party)) PartiesNamed(cp, folders, before.layout, c.parties);
    if (Uses(diff, DiffNames::Variable)) Quietly([&] {
            c.variables = LoadVariableNames(folders, static_cast<std::size_t>(before.layout.GlobalVariables.Count));
        });
    return c;
}

// A key as JSON: its text, the identifier of its number, or the number itself.
Json KeyJson(const DiffCatalogues& c, const DiffKey& key) {
    if (key.Names == DiffNames::None) return key.Text;
    if (const auto named = c.Find(key.Names, key.Number); named && !named->identifier.empty()) return key.Text + named->identifier;
    if (key.Text.empty()) return key.Number;
    return key.Text + std::to_string(key.Number);
}

// A key as the table shows it: with the catalogue's name beside the identifier.
std::string KeyText(const DiffCatalogues& c, const DiffKey& key) {
    const Json json = KeyJson(c, key);
    std::string text = json.is_string() ? json.get<std::string>() : json.dump();
    if (key.Names == DiffNames::None) return text;
    if (const auto named = c.Find(key.Names, key.Number); named && !named->name.empty() && named->name != named->identifier)
        text += " (" + named->name + ")";
    return text;
}

Json NumberJson(const DiffCatalogues& c, DiffNames names, std::int64_t n) {
    if (const auto named = c.Find(names, n); named && !named->identifier.empty()) return named->identifier;
    return n;
}

Json ValueJson(const DiffCatalogues& c, const DiffValue& value) {
    switch (value.Kind) {
    case DiffValue::Type::Absent: return nullptr;
    case DiffValue::Type::Integer: return NumberJson(c, value.Names, value.Integer);
    case DiffValue::Type::Real: return std::stod(FloatToStr(value.Real));
    case DiffValue::Type::ItemWithModifier: {
        const auto part = [](const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); };
        return part(NumberJson(c, DiffNames::Item, value.Integer)) + ":" +
               part(NumberJson(c, DiffNames::Modifier, value.Modifier));
    }
    case DiffValue::Type::Text: return value.Text;
    }
    return nullptr;
}

std::string ValueText(const DiffCatalogues& c, const DiffValue& value) {
    if (value.Kind == DiffValue::Type::Absent) return "(none)";
    if (value.Kind == DiffValue::Type::Real) return FloatToStr(value.Real);
    const Json json = ValueJson(c, value);
    return json.is_string() ? json.get<std::string>() : json.dump();
}

void WriteDiffJson(const WalkedSave& before, const WalkedSave& after, const SaveDiff& diff, const DiffCatalogues& c,
                   std::ostream& out) {
    Json changes = Json::array();
    for (const SaveChange& change : diff.Changes)
        changes.push_back({{"section", change.Section},
                           {"subject", KeyJson(c, change.Subject)},
                           {"field", KeyJson(c, change.Field)},
                           {"before", ValueJson(c, change.Before)},
                           {"after", ValueJson(c, change.After)}});
    Json other = Json::object();
    for (const auto& [section, bytes] : diff.Other) other[section] = bytes;
    const Json document = {{"before", before.path},       {"after", after.path},
                           {"differ", diff.Differ()},      {"changes", std::move(changes)},
                           {"other", std::move(other)},    {"unexplained_bytes", diff.UnexplainedBytes}};
    out << document.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

// One line per change, grouped by section in the table's order: section, subject, field
// and the values, two blanks apart.
void WriteDiffTable(const SaveDiff& diff, const DiffCatalogues& c, std::ostream& out) {
    if (!diff.Differ()) {
        out << "the saves do not differ\n";
        return;
    }
    for (const SaveChange& change : diff.Changes)
        out << change.Section << "  " << KeyText(c, change.Subject) << "  " << KeyText(c, change.Field) << "  "
            << ValueText(c, change.Before) << " → " << ValueText(c, change.After) << "\n";
    for (const auto& [section, bytes] : diff.Other) out << "other  " << section << "  " << bytes << " bytes\n";
    out << "unexplained bytes: " << diff.UnexplainedBytes << "\n";
}

}  // namespace

int RunDiff(const std::string& before, const std::string& after, const std::string& gameDir, bool json,
            std::ostream& out, std::ostream& err) {
    std::optional<WalkedSave> was, is;
    try {
        was = ReadAndWalk(before);
        is = ReadAndWalk(after);
    } catch (const EditorError& error) {
        err << "vantorel-cli: " << SystemCodePage().ToUtf8(error.what()) << "\n";
        return kExitUsage;
    }
    const SaveDiff diff = DiffSaves(was->Side(), is->Side());
    const DiffCatalogues catalogues = LoadCatalogues(gameDir, *was, diff);
    if (json) WriteDiffJson(*was, *is, diff, catalogues, out);
    else WriteDiffTable(diff, catalogues, out);
    return diff.Differ() ? kExitFailed : kExitOk;
}

}  // namespace vantorel

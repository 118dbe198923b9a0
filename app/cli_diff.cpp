#include "app/cli_diff.h"

#include "app/exit_codes.h"
#include "app/json_writer.h"
#include "catalog/faction_names.h"
#include "catalog/game_folders.h"
#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "catalog/party_names.h"
#include "catalog/quest_names.h"
#include "catalog/skills.h"
#include "catalog/variable_names.h"
#include "platform/host_fs.h"
#include "save/save_diff.h"
#include "text/codepage.h"
#include "text/cptext.h"
#include "text/decimal.h"
#include "text/error.h"
#include "text/row_list.h"
#include "text/utf8.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace vantorel {

namespace {

// A key or a value as the JSON holds it: a text or a number; null for a value that is
// absent or not a number.
using Json = std::variant<std::nullptr_t, std::string, std::int64_t, double>;

// One save, read and walked, with what it is a save of: its game version and its module,
// the folder that holds it.
struct WalkedSave {
    std::string path;  // as the user gave it
    std::string module;  // in UTF-8
    host::FileBytes bytes;
    SaveLayout layout;
    DiffSide Side() const { return {std::string_view(bytes), layout}; }
};

// Reads and walks the save; an error names the file.
WalkedSave ReadAndWalk(const std::string& hostPath) {
    const CodePage& cp = SystemCodePage();
    WalkedSave save{hostPath, cp.ToUtf8(LastFolderName(cp, host::ToEditorPath(host::AbsolutePath(hostPath)))), {}, {}};
    const std::string file = host::ToEditorPath(hostPath);
    host::CheckReadableFile(file);
    save.bytes = host::ReadWholeFile(file);
    save.layout = WalkSave(save.bytes, [] {}, WalkDetail::Pieces);
    if (!save.layout.Exact)
        throw EditorError(cp.FromUtf8(hostPath) + " does not walk by its structure: the walk stopped at byte " +
                          std::to_string(save.layout.StoppedPos) + ", at the field " + save.layout.StoppedField);
    return save;
}

// Saves of one version and one module: their records and fields mean the same, so their
// differences are what happened between them.
bool Comparable(const WalkedSave& a, const WalkedSave& b) { return a.layout.Version == b.layout.Version && a.module == b.module; }

// An identifier and the name the catalogue gives it, in UTF-8; a faction that the module
// does not name has the save's own name and no identifier.
struct Named {
    std::string identifier, name;
};

// A text of the code page in UTF-8; one of ASCII characters alone is the same.
std::string InUtf8(std::string_view text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return std::string(text);
    return SystemCodePage().ToUtf8(text);
}

// The names of one kind of number, 0 to count - 1, in the code page; each is turned into
// UTF-8 when a change first needs it, and then kept.
class NamedNumbers {
public:
    NamedNumbers() = default;
    NamedNumbers(std::size_t count, std::function<Named(std::size_t)> named) : named_(std::move(named)), utf8_(count) {}

    const Named* Find(std::int64_t n) const {
        if (n < 0 || static_cast<std::size_t>(n) >= utf8_.size()) return nullptr;
        std::optional<Named>& utf8 = utf8_[static_cast<std::size_t>(n)];
        if (!utf8) {
            const Named named = named_(static_cast<std::size_t>(n));
            utf8 = Named{InUtf8(named.identifier), std::string(TrimBlanks(InUtf8(Trim(named.name))))};
        }
        return &*utf8;
    }

private:
    std::function<Named(std::size_t)> named_;
    mutable std::vector<std::optional<Named>> utf8_;
};

// A catalogue's rows: "itm_sword|Sword" is the identifier before the first "|" (or blank)
// and the name after it.
NamedNumbers RowsNamed(RowList rows) {
    const std::size_t count = static_cast<std::size_t>(rows.Count());
    return NamedNumbers(count, [rows = std::move(rows)](std::size_t n) {
        const CodePage& cp = SystemCodePage();
        const std::string& row = rows.Row(static_cast<int>(n));
        const std::size_t bar = FindChar(cp, row, '|');
        const std::size_t idEnd = std::min(bar, FindChar(cp, row, ' '));
        if (bar == std::string::npos) return Named{row.substr(0, idEnd), {}};
        const std::string_view rest = std::string_view(row).substr(bar + 1);
        return Named{row.substr(0, idEnd), std::string(rest.substr(0, FindChar(cp, rest, '|')))};
    });
}

// The catalogues a diff names its numbers by; each is empty when the game folder has no
// such file.
struct DiffCatalogues {
    NamedNumbers items, modifiers, troops, skills, factions, variables;
    NamedNumbers quests;                               // by index: the module's identifier and the title
    NamedNumbers parties;                              // by record: the save's identifier, the module's name
    std::map<std::int64_t, std::size_t> partyRecords;  // a party's id: its record among the parties

    const Named* Find(DiffNames names, std::int64_t n) const {
        switch (names) {
        case DiffNames::Troop: return troops.Find(n);
        case DiffNames::Item: return items.Find(n);
        case DiffNames::Modifier: return modifiers.Find(n);
        case DiffNames::Skill: return skills.Find(n);
        case DiffNames::Faction: return factions.Find(n);
        case DiffNames::Variable: return variables.Find(n);
        case DiffNames::Quest: return quests.Find(n);
        case DiffNames::Party: {
            const auto record = partyRecords.find(n);
            return record == partyRecords.end() ? nullptr : parties.Find(static_cast<std::int64_t>(record->second));
        }
        case DiffNames::None: return nullptr;
        }
        return nullptr;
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
void PartiesNamed(const CodePage& cp, const GameFolders& folders, const SaveLayout& layout, DiffCatalogues& c) {
    std::vector<SavedPartyName> saved;
    for (const PartyLayout& party : layout.Parties) saved.push_back({party.Identifier, party.Name});
    std::vector<std::string> names;
    Quietly([&] { names = LoadPartyNames(cp, folders, saved, [] {}); });
    for (std::size_t i = 0; i < saved.size(); ++i) c.partyRecords[layout.Parties[i].Id] = i;
    const std::size_t count = saved.size();
    c.parties = NamedNumbers(count, [saved = std::move(saved), names = std::move(names)](std::size_t i) {
        return Named{saved[i].Identifier, i < names.size() ? names[i] : saved[i].Name};
    });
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
    std::vector<std::string> names;
    const auto rows = [&](NamedNumbers& named, auto load) {
        RowList list;
        Quietly([&] { load(list); });
        named = RowsNamed(std::move(list));
    };
    if (Uses(diff, DiffNames::Item)) rows(c.items, [&](RowList& items) {
            LoadItemIds(folders, scratch, items, names, pump);
            LoadItemNames(cp, folders, scratch, items, names, pump, progress);
        });
    if (Uses(diff, DiffNames::Modifier)) rows(c.modifiers, [&](RowList& modifiers) {
            LoadModifierIds(folders, scratch, modifiers, names, pump);
            LoadModifierNames(cp, folders, scratch, modifiers, names, pump, progress);
        });
    if (Uses(diff, DiffNames::Troop)) rows(c.troops, [&](RowList& troops) {
            LoadTroopIds(folders, scratch, troops, names, pump);
            LoadTroopNames(cp, folders, scratch, troops, names, pump, progress);
        });
    if (Uses(diff, DiffNames::Skill)) rows(c.skills, [&](RowList& skills) {
            std::vector<SkillDefinition> definitions;
            LoadSkills(cp, folders, scratch, skills, definitions, pump);
        });
    if (Uses(diff, DiffNames::Faction)) Quietly([&] {
            std::vector<FactionName> factions = LoadFactionNames(cp, folders, before.layout.Factions, pump);
            const std::size_t count = factions.size();
            c.factions = NamedNumbers(count, [factions = std::move(factions)](std::size_t f) {
                return Named{factions[f].Identifier, factions[f].Name};
            });
        });
    if (Uses(diff, DiffNames::Party)) PartiesNamed(cp, folders, before.layout, c);
    if (Uses(diff, DiffNames::Variable)) Quietly([&] {
            std::vector<std::string> variables =
                LoadVariableNames(folders, static_cast<std::size_t>(before.layout.GlobalVariables.Count));
            const std::size_t count = variables.size();
            c.variables = NamedNumbers(count, [variables = std::move(variables)](std::size_t v) { return Named{variables[v], {}}; });
        });
    if (Uses(diff, DiffNames::Quest)) Quietly([&] {
            std::vector<QuestName> quests = LoadQuestNames(cp, folders, before.layout.Quests, pump);
            const std::size_t count = quests.size();
            c.quests = NamedNumbers(count, [quests = std::move(quests)](std::size_t q) { return Named{quests[q].Identifier, quests[q].Title}; });
        });
    return c;
}

// The word a record is named by with its number, as --party and --quest take it; empty
// for a number named by its identifier alone.
std::string_view RecordWord(DiffNames names) {
    switch (names) {
    case DiffNames::Party: return "party";
    case DiffNames::Quest: return "quest";
    default: return {};
    }
}

// A key's text: its own, or what stands before its number and then the number's
// identifier, or the number itself where the catalogue has none. A party is "party 412
// pt_village_farmers", its id and its identifier, as --party takes it (many parties may
// share an identifier), and a quest "quest 3 qst_escort_lady", its index and identifier.
void AppendKey(std::string& out, const DiffKey& key, const Named* named) {
    out += key.Text;
    if (key.Names == DiffNames::None) return;
    const bool identified = named != nullptr && !named->identifier.empty();
    if (const std::string_view word = RecordWord(key.Names); !word.empty()) {
        out.append(word).append(" ").append(std::to_string(key.Number));
        if (identified) out.append(" ").append(named->identifier);
        return;
    }
    out += identified ? named->identifier : std::to_string(key.Number);
}

// A key as JSON: a text, or a number that stands alone and that the catalogue does not name.
Json KeyJson(const DiffCatalogues& c, const DiffKey& key) {
    const Named* named = c.Find(key.Names, key.Number);
    const bool bare = key.Names != DiffNames::None && RecordWord(key.Names).empty() && key.Text.empty();
    if (bare && (named == nullptr || named->identifier.empty())) return key.Number;
    std::string text;
    AppendKey(text, key, named);
    return text;
}

// A key as the table shows it: with the catalogue's name beside the identifier.
void AppendKeyText(std::string& out, const DiffCatalogues& c, const DiffKey& key) {
    const Named* named = c.Find(key.Names, key.Number);
    AppendKey(out, key, named);
    if (named != nullptr && !named->name.empty() && named->name != named->identifier) out.append(" (").append(named->name).append(")");
}

// A number as the catalogue names it: its identifier, or nullptr.
const std::string* NumberName(const DiffCatalogues& c, DiffNames names, std::int64_t n) {
    const Named* named = c.Find(names, n);
    return named != nullptr && !named->identifier.empty() ? &named->identifier : nullptr;
}

std::string NumberText(const DiffCatalogues& c, DiffNames names, std::int64_t n) {
    const std::string* name = NumberName(c, names, n);
    return name != nullptr ? *name : std::to_string(n);
}

// A value as JSON: null for a record that one save has not and for a stored real that is
// not a number (as show gives it).
Json ValueJson(const DiffCatalogues& c, const DiffValue& value) {
    switch (value.Kind) {
    case DiffValue::Type::Absent: return nullptr;
    case DiffValue::Type::Integer: {
        const std::string* name = NumberName(c, value.Names, value.Integer);
        return name != nullptr ? Json(*name) : Json(value.Integer);
    }
    case DiffValue::Type::Real: return std::stod(FloatToStr(value.Real));
    case DiffValue::Type::ItemWithModifier:
        return NumberText(c, DiffNames::Item, value.Integer) + ":" + NumberText(c, DiffNames::Modifier, value.Modifier);
    case DiffValue::Type::Text: return value.Text;
    case DiffValue::Type::NotANumber: return nullptr;
    }
    return nullptr;
}

std::string ValueText(const DiffCatalogues& c, const DiffValue& value) {
    switch (value.Kind) {
    case DiffValue::Type::Absent: return "(none)";
    case DiffValue::Type::Integer: return NumberText(c, value.Names, value.Integer);
    case DiffValue::Type::Real: return FloatToStr(value.Real);
    case DiffValue::Type::ItemWithModifier:
        return NumberText(c, DiffNames::Item, value.Integer) + ":" + NumberText(c, DiffNames::Modifier, value.Modifier);
    case DiffValue::Type::Text: return value.Text;
    case DiffValue::Type::NotANumber: return "nan";
    }
    return {};
}

void PutOrigin(JsonWriter& w, const WalkedSave& save) { PutObject(w, "version", save.layout.Version, "module", save.module); }

void PutChange(JsonWriter& w, const DiffCatalogues& c, const SaveChange& change) {
    PutObject(w, "section", change.Section, "subject", KeyJson(c, change.Subject), "field", KeyJson(c, change.Field), "before",
              ValueJson(c, change.Before), "after", ValueJson(c, change.After));
}

void WriteDiffJson(const WalkedSave& before, const WalkedSave& after, const SaveDiff& diff, const DiffCatalogues& c,
                   std::ostream& out) {
    const auto changes = [&](JsonWriter& w) {
        w.StartArray();
        for (const SaveChange& change : diff.Changes) PutChange(w, c, change);
        w.EndArray();
    };
    const auto other = [&](JsonWriter& w) {
        w.StartObject();
        for (const auto& [section, bytes] : diff.Other) PutMembers(w, section, bytes);
        w.EndObject();
    };
    WriteJsonLine(out, [&](JsonWriter& w) {
        PutObject(w, "before", before.path, "after", after.path, "a", [&](JsonWriter& a) { PutOrigin(a, before); }, "b",
                  [&](JsonWriter& b) { PutOrigin(b, after); }, "comparable", Comparable(before, after), "differ", diff.Differ(),
                  "changes", changes, "other", other, "unexplained_bytes", diff.UnexplainedBytes);
    });
}

void WriteOrigin(std::string_view side, const WalkedSave& save, std::string& out) {
    out.append(side).append("  ").append(save.path).append("  version ").append(std::to_string(save.layout.Version));
    out.append("  module ").append(save.module).append("\n");
}

// What the saves are, then one line per change, grouped by section in the table's order:
// section, subject, field and the values, two blanks apart.
void WriteDiffTable(const WalkedSave& before, const WalkedSave& after, const SaveDiff& diff, const DiffCatalogues& c,
                    std::ostream& out) {
    std::string table;
    WriteOrigin("a", before, table);
    WriteOrigin("b", after, table);
    if (!Comparable(before, after)) table += "these saves are of different versions or modules; most changes are not edits\n";
    if (!diff.Differ()) table += "the saves do not differ\n";
    for (const SaveChange& change : diff.Changes) {
        table.append(change.Section).append("  ");
        AppendKeyText(table, c, change.Subject);
        table += "  ";
        AppendKeyText(table, c, change.Field);
        table.append("  ").append(ValueText(c, change.Before)).append(" → ").append(ValueText(c, change.After)).append("\n");
    }
    for (const auto& [section, bytes] : diff.Other) table.append("other  ").append(section).append("  ").append(std::to_string(bytes)).append(" bytes\n");
    if (diff.Differ()) table.append("unexplained bytes: ").append(std::to_string(diff.UnexplainedBytes)).append("\n");
    out << table;
}

}  // namespace

int RunDiff(const std::string& before, const std::string& after, const std::string& gameDir, bool json,
            std::ostream& out, std::ostream& err) {
    std::optional<WalkedSave> was, is;
    try {
        was = ReadAndWalk(before);
        is = ReadAndWalk(after);
    } catch (const EditorError& error) {
        const std::string message = SystemCodePage().ToUtf8(error.what());
        err << "vantorel-cli: " << message << "\n";
        if (json) WriteJsonError(out, message, kExitUsage);
        return kExitUsage;
    }
    const SaveDiff diff = DiffSaves(was->Side(), is->Side());
    const DiffCatalogues catalogues = LoadCatalogues(gameDir, *was, diff);
    if (json) WriteDiffJson(*was, *is, diff, catalogues, out);
    else WriteDiffTable(*was, *is, diff, catalogues, out);
    return diff.Differ() ? kExitFailed : kExitOk;
}

}  // namespace vantorel

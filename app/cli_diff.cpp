#include "app/cli_diff.h"

#include "app/exit_codes.h"
#include "app/json_writer.h"
#include "app/kind_view.h"
#include "catalog/game_folders.h"
#include "platform/host_fs.h"
#include "save/save_diff.h"
#include "text/codepage.h"
#include "text/decimal.h"
#include "text/error.h"

#include <algorithm>
#include <optional>

namespace vantorel {

namespace {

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

// The catalogues a diff names its numbers by: those of the kinds of number that its
// changes hold; a kind's is empty when the game folder has no such file.
struct DiffCatalogues {
    std::vector<std::pair<DiffNames, NamedNumbers>> names;  // a few: looked through in turn

    const Named* Find(DiffNames numbers, std::int64_t n) const {
        const auto found = std::ranges::find(names, numbers, &std::pair<DiffNames, NamedNumbers>::first);
        return found == names.end() ? nullptr : found->second.Find(n);
    }
};

bool ValueUses(const DiffValue& value, DiffNames names) {
    return value.Kind != DiffValue::Type::Absent && value.Names == names;
}

bool Uses(const SaveDiff& diff, DiffNames names) {
    return std::ranges::any_of(diff.Changes, [names](const SaveChange& c) {
        return c.Subject.Names == names || c.Field.Names == names || ValueUses(c.Before, names) || ValueUses(c.After, names) ||
               (names == &kModifierNumbers && c.Before.Kind == DiffValue::Type::ItemWithModifier);
    });
}

// Reads only the catalogues of the kinds' numbers that the changes hold, with their names
// when they are shown; one that cannot be read leaves its numbers unnamed.
DiffCatalogues LoadCatalogues(const std::string& gameDir, const WalkedSave& before, const SaveDiff& diff, bool names) {
    const CodePage& cp = SystemCodePage();
    GameFolders folders;
    folders.ProgramDir = host::ToEditorPath(gameDir);
    if (!folders.ProgramDir.ends_with('\\')) folders.ProgramDir += '\\';
    folders.ModuleName = LastFolderName(cp, host::ToEditorPath(host::AbsolutePath(before.path)));
    ResolveLanguages(cp, folders);
    const DiffNameSources sources{cp, folders, before.layout, names};
    DiffCatalogues c;
    for (const KindView* view : KindViews())
        for (const DiffCatalogue& catalogue : view->NumberNames) {
            if (!Uses(diff, catalogue.Numbers)) continue;
            try {
                c.names.emplace_back(catalogue.Numbers, catalogue.Load(sources));
            } catch (const EditorError&) {
            }
        }
    return c;
}

// A key's text: its own, or what stands before its number and then the number's
// identifier, or the number itself where the catalogue has none. A party is "party 412
// pt_village_farmers", its id and its identifier, as --party takes it (many parties may
// share an identifier), and a quest "quest 3 qst_escort_lady", its index and identifier.
void AppendKey(std::string& out, const DiffKey& key, const Named* named) {
    out += key.Text;
    if (key.Names == nullptr) return;
    const bool identified = named != nullptr && !named->identifier.empty();
    if (const std::string_view word = key.Names->Record; !word.empty()) {
        out.append(word).append(" ").append(std::to_string(key.Number));
        if (identified) out.append(" ").append(named->identifier);
        return;
    }
    out += identified ? named->identifier : std::to_string(key.Number);
}

// A key as JSON: a text, or a number that stands alone and that the catalogue does not
// name. scratch holds the text while it is written.
void PutDiffKey(JsonWriter& w, const DiffCatalogues& c, const DiffKey& key, std::string& scratch) {
    if (key.Names == nullptr) {
        Put(w, key.Text);
        return;
    }
    const Named* named = c.Find(key.Names, key.Number);
    const bool bare = key.Names->Record.empty() && key.Text.empty();
    if (bare && (named == nullptr || named->identifier.empty())) {
        Put(w, key.Number);
        return;
    }
    scratch.clear();
    AppendKey(scratch, key, named);
    Put(w, scratch);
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
void PutDiffValue(JsonWriter& w, const DiffCatalogues& c, const DiffValue& value) {
    switch (value.Kind) {
    case DiffValue::Type::Absent: w.Null(); return;
    case DiffValue::Type::Integer: {
        const std::string* name = NumberName(c, value.Names, value.Integer);
        if (name != nullptr) Put(w, *name);
        else Put(w, value.Integer);
        return;
    }
    case DiffValue::Type::Real: Put(w, std::stod(FloatToStr(value.Real))); return;
    case DiffValue::Type::ItemWithModifier:
        Put(w, NumberText(c, &kItemNumbers, value.Integer) + ":" + NumberText(c, &kModifierNumbers, value.Modifier));
        return;
    case DiffValue::Type::Text: Put(w, value.Text); return;
    case DiffValue::Type::NotANumber: w.Null(); return;
    }
}

std::string ValueText(const DiffCatalogues& c, const DiffValue& value) {
    switch (value.Kind) {
    case DiffValue::Type::Absent: return "(none)";
    case DiffValue::Type::Integer: return NumberText(c, value.Names, value.Integer);
    case DiffValue::Type::Real: return FloatToStr(value.Real);
    case DiffValue::Type::ItemWithModifier:
        return NumberText(c, &kItemNumbers, value.Integer) + ":" + NumberText(c, &kModifierNumbers, value.Modifier);
    case DiffValue::Type::Text: return value.Text;
    case DiffValue::Type::NotANumber: return "nan";
    }
    return {};
}

void PutOrigin(JsonWriter& w, const WalkedSave& save) { PutObject(w, "version", save.layout.Version, "module", save.module); }

void PutChange(JsonWriter& w, const DiffCatalogues& c, const SaveChange& change, std::string& scratch) {
    w.StartObject();
    PutKey(w, "section");
    Put(w, change.Section);
    PutKey(w, "subject");
    PutDiffKey(w, c, change.Subject, scratch);
    PutKey(w, "field");
    PutDiffKey(w, c, change.Field, scratch);
    PutKey(w, "before");
    PutDiffValue(w, c, change.Before);
    PutKey(w, "after");
    PutDiffValue(w, c, change.After);
    w.EndObject();
}

void WriteDiffJson(const WalkedSave& before, const WalkedSave& after, const SaveDiff& diff, const DiffCatalogues& c,
                   std::ostream& out) {
    const auto changes = [&](JsonWriter& w) {
        w.StartArray();
        std::string scratch;
        for (const SaveChange& change : diff.Changes) PutChange(w, c, change, scratch);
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
    // The JSON names a number by its identifier alone; the table shows its name beside it.
    const DiffCatalogues catalogues = LoadCatalogues(gameDir, *was, diff, !json);
    if (json) WriteDiffJson(*was, *is, diff, catalogues, out);
    else WriteDiffTable(*was, *is, diff, catalogues, out);
    return diff.Differ() ? kExitFailed : kExitOk;
}

}  // namespace vantorel

#include "catalog/localised_names.h"

#include "platform/host_fs.h"
#include "text/cptext.h"
#include "text/lines.h"

#include <algorithm>
#include <memory_resource>
#include <unordered_map>
#include <vector>

namespace vantorel {

namespace {

// The merges process pending messages once per this many rows examined.
constexpr unsigned kRowsPerPump = 256;

// The part of a trimmed line after its first "|": all of it when it holds none.
std::string_view TextAfterBar(const CodePage& cp, std::string_view trimmed) {
    const std::size_t bar = FindChar(cp, trimmed, '|');
    return bar == std::string_view::npos ? trimmed : trimmed.substr(bar + 1);
}

enum class Split { ThroughScratchFile, AtCarriageReturns };
enum class Merge { Replace, Append };

struct NameStage {
    std::string_view piece;
    Split split;
    Merge merge;
    bool emptyScratchAfter;
};

// Without a localised file, each row gets its module's name as a localised line would
// give it: "itm_sword|Sword" for items and troops, "imod_cracked Cracked %s" for modifiers.
void WriteModuleNames(const NameStage& stage, RowList& catalogue, const std::vector<std::string>& moduleNames) {
    const int rows = std::min(catalogue.Count(), static_cast<int>(moduleNames.size()));
    for (int i = 0; i < rows; ++i) {
        const std::string& name = moduleNames[static_cast<std::size_t>(i)];
        if (name.empty()) continue;
        const std::string& row = catalogue.Row(i);
        catalogue.SetRow(i, stage.merge == Merge::Replace ? std::string(Trim(row)) + "|" + name : row + name);
    }
}

NameSource RunNameStage(const NameStage& stage, const CodePage& cp, const GameFolders& folders, RowList& scratch,
                        RowList& catalogue, const std::vector<std::string>& moduleNames, const Pump& pump,
                        const NameProgress& progress) {
    const auto path = FindLocalisedFile(folders, stage.piece);
    if (!path) {
        WriteModuleNames(stage, catalogue, moduleNames);
        return NameSource::Module;
    }
    const host::FileBytes bytes = host::ReadWholeFile(*path);
    if (IsFirstCandidate(folders, stage.piece, *path)) progress(NamePoint::Converting);
    const std::string text = ConvertLocalisedText(cp, bytes);
    progress(NamePoint::Splitting);
    if (stage.split == Split::ThroughScratchFile) SplitAtLineFeeds(text, scratch);
    else SplitAtLineBreaks(text, scratch, pump);
    progress(NamePoint::Merging);
    if (stage.merge == Merge::Replace) ReplaceMerge(cp, catalogue, scratch, pump);
    else AppendMerge(cp, catalogue, scratch, pump);
    if (stage.emptyScratchAfter) scratch.Clear();
    return NameSource::Localised;
}

}  // namespace

std::string ConvertLocalisedText(const CodePage& cp, std::string_view utf8) {
    std::string text = cp.FromUtf8(utf8);
    if (!text.empty() && text.front() == '?') text.erase(0, 1);
    return text;
}

std::string ReadLocalisedText(const CodePage& cp, std::string_view path) {
    return ConvertLocalisedText(cp, host::ReadWholeFile(path));
}

std::vector<std::string> LocalisedNamesOf(const CodePage& cp, const GameFolders& folders, std::string_view piece,
                                          const std::vector<std::string>& identifiers, const Pump& pump) {
    RowList rows;
    rows.Assign(identifiers);
    if (const auto file = FindLocalisedFile(folders, piece)) {
        RowList scratch;
        SplitAtLineFeeds(ReadLocalisedText(cp, *file), scratch);
        ReplaceMerge(cp, rows, scratch, pump);
    }
    // A row that a line took is "identifier|name"; one that none took is still the
    // identifier alone.
    std::vector<std::string> names;
    names.reserve(identifiers.size());
    for (int i = 0; i < rows.Count(); ++i) {
        const std::string_view row = Trim(rows.Row(i));
        const std::size_t bar = FindChar(cp, row, '|');
        names.emplace_back(bar == std::string_view::npos ? std::string_view() : Trim(row.substr(bar + 1)));
    }
    return names;
}

void SplitAtLineFeeds(std::string_view text, RowList& scratch) {
    text = text.substr(0, text.find('\x1A'));
    std::vector<std::string_view> lines;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    scratch.Reserve(static_cast<std::size_t>(scratch.Count()) + lines.size());
    for (std::string_view line : lines) {
        // The carriage returns are left out, wherever they stand in the line.
        std::string row;
        row.reserve(line.size());
        for (std::size_t cr; (cr = line.find('\r')) != std::string_view::npos; line.remove_prefix(cr + 1)) row.append(line.substr(0, cr));
        row.append(line);
        scratch.SetRow(scratch.Count(), std::move(row));
    }
}

void SplitAtLineBreaks(std::string_view text, RowList& scratch, const Pump& pump) {
    const std::vector<std::string_view> lines = SplitLines(text);
    scratch.Reserve(static_cast<std::size_t>(scratch.Count()) + lines.size());
    for (const std::string_view line : lines) {
        scratch.SetRow(scratch.Count(), std::string(line));
        pump();
    }
}

std::string_view ScratchKey(const CodePage& cp, std::string_view row) {
    const std::string_view trimmed = Trim(row);
    const std::size_t bar = FindChar(cp, trimmed, '|');
    return bar == std::string_view::npos ? std::string_view() : trimmed.substr(0, bar);
}

void ReplaceMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump) {
    PeriodicPump periodic(pump, kRowsPerPump);
    // The last line of each key; the first catalogue row with that key takes them all.
    // The map's nodes are taken from one arena, given back all at once.
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::unordered_map<std::string_view, int> lastLine(&arena);
    lastLine.reserve(static_cast<std::size_t>(scratch.Count()));
    for (int k = 0; k < scratch.Count(); ++k) {
        lastLine[ScratchKey(cp, scratch.Row(k))] = k;
        periodic.Step();
    }
    // Every row's line is chosen by the keys as they stood before the merge, then written.
    const int rows = catalogue.Count();
    std::vector<int> chosen(static_cast<std::size_t>(rows), -1);
    for (int i = 0; i < rows; ++i) {
        const auto line = lastLine.find(Trim(catalogue.Row(i)));
        if (line != lastLine.end()) {
            chosen[static_cast<std::size_t>(i)] = line->second;
            lastLine.erase(line);
        }
        periodic.Step();
    }
    for (int i = 0; i < rows; ++i) {
        if (chosen[static_cast<std::size_t>(i)] >= 0) catalogue.SetRow(i, scratch.Row(chosen[static_cast<std::size_t>(i)]));
    }
}

void AppendMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump) {
    PeriodicPump periodic(pump, kRowsPerPump);
    // The lines of each key, in order.
    std::unordered_map<std::string_view, std::vector<int>> linesOfKey;
    for (int k = 0; k < scratch.Count(); ++k) {
        linesOfKey[ScratchKey(cp, scratch.Row(k))].push_back(k);
        periodic.Step();
    }
    const int rows = catalogue.Count();
    for (int i = 0; i < rows; ++i) {
        // A row's text changes as lines are appended; each next line must match the row
        // as it stands, and lie after the line appended last.
        int next = 0;
        for (;;) {
            const auto lines = linesOfKey.find(Trim(catalogue.Row(i)));
            if (lines == linesOfKey.end()) break;
            const auto line = std::lower_bound(lines->second.begin(), lines->second.end(), next);
            if (line == lines->second.end()) break;
            std::string appended = catalogue.Row(i);
            appended += TextAfterBar(cp, Trim(scratch.Row(*line)));
            catalogue.SetRow(i, std::move(appended));
            next = *line + 1;
        }
        periodic.Step();
    }
}

NameSource LoadItemNames(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& items,
                          const std::vector<std::string>& moduleNames,
                          const Pump& pump, const NameProgress& progress) {
    static constexpr NameStage stage{"\\item_kinds.csv", Split::ThroughScratchFile, Merge::Replace, true};
    return RunNameStage(stage, cp, folders, scratch, items, moduleNames, pump, progress);
}

NameSource LoadModifierNames(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& modifiers,
                          const std::vector<std::string>& moduleNames,
                              const Pump& pump, const NameProgress& progress) {
    static constexpr NameStage stage{"\\item_modifiers.csv", Split::AtCarriageReturns, Merge::Append, false};
    return RunNameStage(stage, cp, folders, scratch, modifiers, moduleNames, pump, progress);
}

NameSource LoadTroopNames(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& troops,
                          const std::vector<std::string>& moduleNames,
                           const Pump& pump, const NameProgress& progress) {
    static constexpr NameStage stage{"\\troops.csv", Split::ThroughScratchFile, Merge::Replace, false};
    return RunNameStage(stage, cp, folders, scratch, troops, moduleNames, pump, progress);
}

}  // namespace vantorel

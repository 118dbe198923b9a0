#include "catalog/localised_names.h"

#include "platform/host_fs.h"
#include "text/cptext.h"
#include "text/lines.h"

#include <algorithm>
#include <cstring>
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

enum class Split { AtLineFeeds, AtCarriageReturns };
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
    std::string text = ConvertLocalisedText(cp, bytes);
    progress(NamePoint::Splitting);
    if (stage.split == Split::AtLineFeeds) {
        // The lines are read where they lie in the text: the scratch list is left as it was.
        const std::vector<std::string_view> lines = LineFeedLines(text);
        progress(NamePoint::Merging);
        ReplaceMerge(cp, catalogue, lines, pump);
    } else {
        SplitAtLineBreaks(text, scratch, pump);
        progress(NamePoint::Merging);
        AppendMerge(cp, catalogue, scratch, pump);
    }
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
        std::string text = ReadLocalisedText(cp, *file);
        ReplaceMerge(cp, rows, LineFeedLines(text), pump);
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
    std::string lines(text);
    const std::vector<std::string_view> views = LineFeedLines(lines);
    scratch.Reserve(static_cast<std::size_t>(scratch.Count()) + views.size());
    for (const std::string_view line : views) scratch.SetRow(scratch.Count(), std::string(line));
}

std::vector<std::string_view> LineFeedLines(std::string& text) {
    text.resize(std::min(text.find('\x1A'), text.size()));
    // Each line's bytes but its carriage returns, wherever they stand in it, move up to
    // where the lines kept so far end.
    char* const bytes = text.data();
    const auto find = [bytes](char c, std::size_t from, std::size_t to) {
        const void* found = std::memchr(bytes + from, c, to - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : to;
    };
    std::vector<std::string_view> lines;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lineFeed = find('\n', at, text.size());
        const std::size_t start = kept;
        for (std::size_t cr; at < lineFeed; at = cr + 1) {
            cr = find('\r', at, lineFeed);
            if (kept != at) std::memmove(bytes + kept, bytes + at, cr - at);
            kept += cr - at;
        }
        lines.emplace_back(bytes + start, kept - start);
        at = lineFeed + 1;
    }
    return lines;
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
    const std::vector<std::string_view> lines(scratch.Rows().begin(), scratch.Rows().end());
    ReplaceMerge(cp, catalogue, lines, pump);
}

void ReplaceMerge(const CodePage& cp, RowList& catalogue, std::span<const std::string_view> lines, const Pump& pump) {
    PeriodicPump periodic(pump, kRowsPerPump);
    // The first catalogue row of each key, which takes the last line of that key: the
    // rows, fewer than the lines, are the map, and the lines are looked up in it. Every
    // row's line is chosen by the keys as they stood before the merge, then written.
    // The map's nodes are taken from one arena, given back all at once.
    const int rows = catalogue.Count();
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::unordered_map<std::string_view, int> firstRow(&arena);
    firstRow.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        firstRow.try_emplace(Trim(catalogue.Row(i)), i);
        periodic.Step();
    }
    std::vector<int> chosen(static_cast<std::size_t>(rows), -1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (const auto row = firstRow.find(ScratchKey(cp, lines[k])); row != firstRow.end())
            chosen[static_cast<std::size_t>(row->second)] = static_cast<int>(k);
        periodic.Step();
    }
    for (int i = 0; i < rows; ++i) {
        if (const int k = chosen[static_cast<std::size_t>(i)]; k >= 0) catalogue.SetRow(i, std::string(lines[static_cast<std::size_t>(k)]));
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
    static constexpr NameStage stage{"\\item_kinds.csv", Split::AtLineFeeds, Merge::Replace, true};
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
    static constexpr NameStage stage{"\\troops.csv", Split::AtLineFeeds, Merge::Replace, false};
    return RunNameStage(stage, cp, folders, scratch, troops, moduleNames, pump, progress);
}

}  // namespace vantorel

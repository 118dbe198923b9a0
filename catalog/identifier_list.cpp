/*
 * Turns the game's definition files into catalogue rows in one pass per file. BuildFromBytes walks
 * each line, keeps those that start with the prefix and writes each one's leading token to the
 * next row. In the same pass it can collect the name field and, for items, a type byte, all
 * indexed alike. FieldAfter and ParseField read a line's space-separated fields left to right
 * without copying it.
 */
#include "catalog/identifier_list.h"

#include "platform/host_fs.h"
#include "text/cptext.h"
#include "text/lines.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

namespace vantorel {

namespace {

using AcceptedLine = std::function<void(std::string_view line)>;

void BuildFromBytes(std::string_view bytes, RowList& scratch, std::string_view prefix, RowList& catalogue,
                    std::vector<std::string>* moduleNames, const Pump& pump, const AcceptedLine& accepted) {
    // The names are rebuilt from empty, so entry n matches row n.
    if (moduleNames) moduleNames->clear();
    int n = 0;
    // The lines are taken as they are found: a file's lines are many more than its
    // definitions.
    ForEachLine(bytes, '\0', [&](std::string_view row) {
        const std::string_view line = TrimLeft(row);
        if (line.size() > 3 && line.starts_with(prefix)) {
            const std::size_t space = line.find(' ');
            // The token keeps its trailing space: "itm_sword Sword ..." writes "itm_sword ". A
            // line with no space writes an empty row, which still takes its index.
            catalogue.SetRow(n++, space == std::string_view::npos ? std::string() : std::string(line.substr(0, space + 1)));
            if (moduleNames) moduleNames->push_back(ModuleNameOfLine(line));
            if (accepted) accepted(line);
        }
        pump();
    });
    scratch.Clear();
}

// The field after the first skip fields from at on of a line of fields between spaces;
// at is left after it, so that the line is read once.
std::string_view FieldAfter(std::string_view line, std::size_t& at, std::size_t skip) {
    for (std::size_t i = 0;; ++i) {
        // Only spaces separate fields; a tab stays inside one.
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) {
            at = line.size();
            return {};
        }
        const std::size_t start = std::exchange(at, std::min(line.find(' ', at), line.size()));
        if (i == skip) return line.substr(start, at - start);
    }
}

template <typename T>
bool ParseField(std::string_view field, T& value) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must parse: "12x", "-1" for an unsigned type, an overflow and an empty field
    // all fail.
    return error == std::errc() && end == field.data() + field.size() && !field.empty();
}

constexpr std::size_t kMeshCountField = 3;

std::uint8_t ItemTypeOf(std::string_view line) {
    std::size_t meshes = 0;
    std::uint64_t flags = 0;
    std::size_t at = 0;
    // E.g. "itm_a A B 2 m1 0 m2 0 257" reads mesh count 2 at field 3, skips the four mesh fields
    // and takes 257 as flags, giving type 1. A mesh count is capped by the line's byte count,
    // which also keeps 2 * meshes from overflowing.
    if (!ParseField(FieldAfter(line, at, kMeshCountField), meshes) || meshes > line.size() ||
        !ParseField(FieldAfter(line, at, 2 * meshes), flags))
        return 0;
    return static_cast<std::uint8_t>(flags & 0xFF);
}

}  // namespace

std::string ModuleNameOfLine(std::string_view line) {
    std::size_t at = 0;
    std::string name(FieldAfter(line, at, 1));
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

void BuildIdentifierList(std::string_view path, RowList& scratch, std::string_view prefix, RowList& catalogue,
                         const Pump& pump) {
    // A read failure is not caught here and reaches the caller.
    BuildIdentifierListFromBytes(host::ReadWholeFile(path), scratch, prefix, catalogue, pump);
}

void BuildIdentifierListFromBytes(std::string_view bytes, RowList& scratch, std::string_view prefix, RowList& catalogue,
                                  const Pump& pump) {
    BuildFromBytes(bytes, scratch, prefix, catalogue, nullptr, pump, {});
}

void LoadItemIds(const GameFolders& folders, RowList& scratch, RowList& items, std::vector<std::string>& moduleNames,
                 const Pump& pump) {
    BuildFromBytes(host::ReadWholeFile(ItemIdFile(folders)), scratch, "itm", items, &moduleNames, pump, {});
}

void LoadItemIdsAndTypes(const GameFolders& folders, RowList& scratch, RowList& items, std::vector<std::string>& moduleNames,
                         std::vector<std::uint8_t>& types, const Pump& pump) {
    const auto bytes = host::ReadWholeFile(ItemIdFile(folders));
    // Emptied before the pass, it then takes one entry per accepted line, so it lines up with the
    // rows and moduleNames.
    types.clear();
    BuildFromBytes(bytes, scratch, "itm", items, &moduleNames, pump,
                   [&types](std::string_view line) { types.push_back(ItemTypeOf(line)); });
}

void LoadModifierIds(const GameFolders& folders, RowList& scratch, RowList& modifiers,
                     std::vector<std::string>& moduleNames, const Pump& pump) {
    // The empty prefix accepts every line longer than three bytes after its leading blanks.
    BuildFromBytes(host::ReadWholeFile(ModifierIdFile(folders)), scratch, "", modifiers, &moduleNames, pump, {});
}

void LoadTroopIds(const GameFolders& folders, RowList& scratch, RowList& troops, std::vector<std::string>& moduleNames,
                  const Pump& pump) {
    BuildFromBytes(host::ReadWholeFile(TroopIdFile(folders)), scratch, "trp", troops, &moduleNames, pump, {});
}

}  // namespace vantorel

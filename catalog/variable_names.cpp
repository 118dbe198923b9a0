/*
 * Finds the module's own variables file and maps value indices to names by line order.
 * ParseVariableNames keeps the first count non-blank lines, trimmed of spaces and tabs, so index k
 * is the k-th non-blank line. FindVariable turns a name back into its index.
 */
#include "catalog/variable_names.h"

#include "platform/host_fs.h"
#include "text/lines.h"

#include <algorithm>

namespace vantorel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // Only spaces and tabs are trimmed: "  gold\t" gives "gold".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::string> VariableNamesFile(const GameFolders& folders) {
    std::string path = folders.ProgramDir + "Modules\\" + folders.ModuleName + "\\variables.txt";
    // An empty module name gives no file, even if that path exists.
    if (folders.ModuleName.empty() || !host::FileExists(path)) return std::nullopt;
    return path;
}

std::vector<std::string> ParseVariableNames(std::string_view text, std::size_t count) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> names;
    for (const std::string_view line : SplitLines(text)) {
        // The check comes before adding, so a count of 0 gives no names.
        if (names.size() == count) break;
        const std::string_view name = TrimBlanks(line);
        if (!name.empty()) names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> LoadVariableNames(const GameFolders& folders, std::size_t count) {
    const auto path = VariableNamesFile(folders);
    if (!path) return {};
    return ParseVariableNames(host::ReadWholeFile(*path), count);
}

std::optional<std::size_t> FindVariable(const std::vector<std::string>& names, std::string_view name) {
    // With a duplicated name, the first index is returned.
    const auto at = std::ranges::find(names, name);
    if (at == names.end()) return std::nullopt;
    return static_cast<std::size_t>(at - names.begin());
}

}  // namespace vantorel

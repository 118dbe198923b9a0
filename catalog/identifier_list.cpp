#include "catalog/identifier_list.h"

#include "platform/host_fs.h"
#include "text/cptext.h"
#include "text/lines.h"

namespace vantorel {

void BuildIdentifierList(std::string_view path, RowList& scratch, std::string_view prefix, RowList& catalogue,
                         const Pump& pump) {
    BuildIdentifierListFromBytes(host::ReadWholeFile(path), scratch, prefix, catalogue, pump);
}

void BuildIdentifierListFromBytes(std::string_view bytes, RowList& scratch, std::string_view prefix, RowList& catalogue,
                                  const Pump& pump) {
    const std::vector<std::string_view> lines = SplitLines(bytes, '\0');
    catalogue.Reserve(lines.size());
    int n = 0;
    for (const std::string_view row : lines) {
        const std::string_view line = TrimLeft(row);
        if (line.size() > 3 && line.starts_with(prefix)) {
            const std::size_t space = line.find(' ');
            catalogue.SetRow(n++, space == std::string_view::npos ? std::string() : std::string(line.substr(0, space + 1)));
        }
        pump();
    }
    scratch.Clear();
}

void LoadItemIds(const GameFolders& folders, RowList& scratch, RowList& items, const Pump& pump) {
    BuildIdentifierList(ItemIdFile(folders), scratch, "itm", items, pump);
}

void LoadModifierIds(const GameFolders& folders, RowList& scratch, RowList& modifiers, const Pump& pump) {
    BuildIdentifierList(ModifierIdFile(folders), scratch, "", modifiers, pump);
}

void LoadTroopIds(const GameFolders& folders, RowList& scratch, RowList& troops, const Pump& pump) {
    BuildIdentifierList(TroopIdFile(folders), scratch, "trp", troops, pump);
}

}  // namespace vantorel

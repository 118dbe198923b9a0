#include "catalog/identifier_list.h"

#include "platform/host_fs.h"
#include "text/cptext.h"
#include "text/lines.h"

namespace vantorel {

void BuildIdentifierList(std::string_view path, RowList& scratch, std::string_view prefix, RowList& catalogue,
                         const Pump& pump) {
    scratch.Assign(SplitLines(host::ReadWholeFile(path), '\0'));
    int n = 0;
    const int lines = scratch.Count();
    for (int i = 0; i < lines; ++i) {
        const std::string_view line = TrimLeft(scratch.Row(i));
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

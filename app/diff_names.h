#pragma once
// How the diff names the numbers of its changes: each kind of number (save/save_diff.h's
// DiffNumbers: troops, items, parties, quests ...) is named by a catalogue of the module,
// which the view of the kind that lists them registers (app/kind_view.h, KindView's
// NumberNames). The diff reads only the catalogues of the numbers its changes hold.

#include "catalog/game_folders.h"
#include "save/save_diff.h"
#include "save/save_layout.h"
#include "text/codepage.h"
#include "text/row_list.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantorel {

// An identifier and the name the catalogue gives it, in UTF-8; a faction that the module
// does not name has the save's own name and no identifier.
struct Named {
    std::string identifier, name;
};

// The names of one kind of number, in the code page; each is turned into UTF-8 (the name
// trimmed of the blanks the module's files leave at its ends) when a change first needs
// it, and then kept. By default a number is its index among them; an index function maps
// the numbers that are not (a party's id) to their indexes, or to none.
class NamedNumbers {
public:
    using IndexOf = std::function<std::optional<std::size_t>(std::int64_t)>;

    NamedNumbers() = default;
    NamedNumbers(std::size_t count, std::function<Named(std::size_t)> named, IndexOf index = nullptr)
        : named_(std::move(named)), index_(std::move(index)), utf8_(count) {}

    const Named* Find(std::int64_t n) const;

private:
    std::function<Named(std::size_t)> named_;
    IndexOf index_;
    mutable std::vector<std::optional<Named>> utf8_;
};

// A catalogue's rows: "itm_sword|Sword" is the identifier before the first "|" (or blank)
// and the name after it.
NamedNumbers RowsNamed(RowList rows);

// What a catalogue is read from: the game's folders, with the module of the first save,
// and that save's walk; and whether the names are shown beside the identifiers. Without,
// a catalogue may leave out the names where they cost a read of their own (the localised
// names of the items, modifiers, troops and parties).
struct DiffNameSources {
    const CodePage& cp;
    const GameFolders& folders;
    const SaveLayout& layout;
    bool names;
};

// The catalogue of one kind of number.
struct DiffCatalogue {
    DiffNames Numbers;
    // Reads the names; an error that it lets through leaves the numbers unnamed.
    NamedNumbers (*Load)(const DiffNameSources& sources);
};

}  // namespace vantorel

/*
 * Builds, for each kind of number a diff reports, a catalogue that reads its names from the module
 * and wraps them in a NamedNumbers, which turns an entry into UTF-8 only on its first Find and
 * keeps it. The row catalogues (items, modifiers, troops, skills) go through RowsRead, which keeps
 * whatever rows were read before an EditorError, and RowsNamed, which splits each row at its bars.
 * Factions and variables come from their own loaders, and parties are found by their save id
 * through a map rather than by index. Six accessors each return a span over one constant table.
 */
#include "app/diff_names.h"

#include "app/kind_parts.h"

#include "catalog/faction_names.h"
#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "catalog/party_names.h"
#include "catalog/skills.h"
#include "catalog/variable_names.h"
#include "text/cptext.h"
#include "text/error.h"
#include "text/utf8.h"

#include <algorithm>
#include <map>

namespace vantorel {

namespace {

// A text of the code page in UTF-8; one of ASCII characters alone is the same.
std::string InUtf8(std::string_view text) {
    // ASCII bytes are the same in UTF-8, so the code page conversion is skipped for them.
    if (IsAscii(text)) return std::string(text);
    return SystemCodePage().ToUtf8(text);
}

// The rows that load reads into a list; the rows it read before an error stay named.
NamedNumbers RowsRead(const std::function<void(RowList& list, RowList& scratch, std::vector<std::string>& names)>& load) {
    // Only list is kept once the loader returns; scratch and names live just for this call.
    RowList list, scratch;
    std::vector<std::string> names;
    // An EditorError is dropped: the rows loaded so far are still named, and any later number
    // finds no entry, since Find stops at the row count.
    try {
        load(list, scratch, names);
    } catch (const EditorError&) {
    }
    return RowsNamed(std::move(list));
}

// The diff's loaders run without pumping events or reporting progress.
const Pump kNoPump = [] {};
const NameProgress kNoProgress = [](NamePoint) {};

constexpr DiffCatalogue kInventoryNames[] = {
    {&kItemNumbers,
     [](const DiffNameSources& s) {
         return RowsRead([&](RowList& items, RowList& scratch, std::vector<std::string>& names) {
             LoadItemIds(s.folders, scratch, items, names, kNoPump);
             // Without names shown, only the identifiers are read, sparing the localised names'
             // own read.
             if (s.names) LoadItemNames(s.cp, s.folders, scratch, items, names, kNoPump, kNoProgress);
         });
     }},
    {&kModifierNumbers,
     [](const DiffNameSources& s) {
         return RowsRead([&](RowList& modifiers, RowList& scratch, std::vector<std::string>& names) {
             LoadModifierIds(s.folders, scratch, modifiers, names, kNoPump);
             if (s.names) LoadModifierNames(s.cp, s.folders, scratch, modifiers, names, kNoPump, kNoProgress);
         });
     }},
};

constexpr DiffCatalogue kPartyNames[] = {
    {&kTroopNumbers,
     [](const DiffNameSources& s) {
         return RowsRead([&](RowList& troops, RowList& scratch, std::vector<std::string>& names) {
             LoadTroopIds(s.folders, scratch, troops, names, kNoPump);
             if (s.names) LoadTroopNames(s.cp, s.folders, scratch, troops, names, kNoPump, kNoProgress);
         });
     }},
};

constexpr DiffCatalogue kCharacterNames[] = {
    {&kSkillNumbers,
     [](const DiffNameSources& s) {
         return RowsRead([&](RowList& skills, RowList& scratch, std::vector<std::string>&) {
             // The skill loader fills the skill rows whether or not names are shown; the
             // definitions it also fills are thrown away.
             std::vector<SkillDefinition> definitions;
             LoadSkills(s.cp, s.folders, scratch, skills, definitions, kNoPump);
         });
     }},
};

constexpr DiffCatalogue kFactionsNames[] = {
    {&kFactionNumbers,
     [](const DiffNameSources& s) {
         // Unlike RowsRead, no EditorError is caught here; it is left to the caller of Load.
         std::vector<FactionName> factions = LoadFactionNames(s.cp, s.folders, s.layout.Factions, kNoPump);
         // The count is taken before the vector is moved into the closure, after which factions
         // can no longer be sized.
         const std::size_t count = factions.size();
         return NamedNumbers(count, [factions = std::move(factions)](std::size_t f) {
             return Named{factions[f].Identifier, factions[f].Name};
         });
     }},
};

constexpr DiffCatalogue kGlobalsNames[] = {
    {&kVariableNumbers,
     [](const DiffNameSources& s) {
         // One name per global variable of the save's walk; these names carry only an identifier.
         std::vector<std::string> variables = LoadVariableNames(s.folders, static_cast<std::size_t>(s.layout.GlobalVariables.Count));
         const std::size_t count = variables.size();
         return NamedNumbers(count, [variables = std::move(variables)](std::size_t v) { return Named{variables[v], {}}; });
     }},
};

// Every party of the save by its id: its identifier in the save, and its name as the
// module's languages give it or the save's own.
NamedNumbers PartiesNamed(const DiffNameSources& s) {
    std::vector<SavedPartyName> saved;
    // Record i is the party's place in saved. A duplicate id keeps the later party's record.
    std::map<std::int64_t, std::size_t> records;  // a party's id: its record among the parties
    for (const PartyLayout& party : s.layout.Parties) {
        records[party.Id] = saved.size();
        saved.push_back({party.Identifier, party.Name});
    }
    std::vector<std::string> names;
    try {
        // A failed or skipped read leaves names empty, so every party falls back to its name in
        // the save.
        if (s.names) names = LoadPartyNames(s.cp, s.folders, saved, kNoPump);
    } catch (const EditorError&) {
    }
    const std::size_t count = saved.size();
    return NamedNumbers(
        count,
        [saved = std::move(saved), names = std::move(names)](std::size_t i) {
            // When the names read were fewer than the parties, say 3 for 5, parties 3 and 4 take
            // their names from the save.
            return Named{saved[i].Identifier, i < names.size() ? names[i] : saved[i].Name};
        },
        [records = std::move(records)](std::int64_t id) -> std::optional<std::size_t> {
            // An id the save does not hold maps to no index, so Find returns null for it.
            const auto record = records.find(id);
            return record == records.end() ? std::nullopt : std::optional(record->second);
        });
}

constexpr DiffCatalogue kPartyTroopsNames[] = {{&kPartyNumbers, PartiesNamed}};

}  // namespace

// With an index function the number is mapped through it; otherwise a negative number finds
// nothing, and so does one at or past the count.
const Named* NamedNumbers::Find(std::int64_t n) const {
    std::optional<std::size_t> index;
    if (index_) index = index_(n);
    else if (n >= 0) index = static_cast<std::size_t>(n);
    if (!index || *index >= utf8_.size()) return nullptr;
    std::optional<Named>& utf8 = utf8_[*index];
    // utf8_ is sized once in the constructor and never grows, so the pointer returned stays valid
    // while this object lives.
    if (!utf8) {
        const Named named = named_(*index);
        // The name is trimmed in the code page, converted, then trimmed of blanks again in UTF-8.
        utf8 = Named{InUtf8(named.identifier), std::string(TrimBlanks(InUtf8(Trim(named.name))))};
    }
    return &*utf8;
}

NamedNumbers RowsNamed(RowList rows) {
    const std::size_t count = static_cast<std::size_t>(rows.Count());
    return NamedNumbers(count, [rows = std::move(rows)](std::size_t n) {
        const CodePage& cp = SystemCodePage();
        const std::string& row = rows.Row(static_cast<int>(n));
        // For "itm_sword|Sword|x": bar is 9, no blank, so idEnd is 9, giving "itm_sword" and
        // "Sword". A row with no bar or blank keeps all of itself as the identifier.
        const std::size_t bar = FindChar(cp, row, '|');
        const std::size_t idEnd = std::min(bar, FindChar(cp, row, ' '));
        if (bar == std::string::npos) return Named{row.substr(0, idEnd), {}};
        const std::string_view rest = std::string_view(row).substr(bar + 1);
        return Named{row.substr(0, idEnd), std::string(rest.substr(0, FindChar(cp, rest, '|')))};
    });
}

// Each span is over a namespace-level constant table, valid for the whole run.
std::span<const DiffCatalogue> InventoryDiffNames() { return kInventoryNames; }
std::span<const DiffCatalogue> PartyDiffNames() { return kPartyNames; }
std::span<const DiffCatalogue> CharacterDiffNames() { return kCharacterNames; }
std::span<const DiffCatalogue> FactionsDiffNames() { return kFactionsNames; }
std::span<const DiffCatalogue> GlobalsDiffNames() { return kGlobalsNames; }
std::span<const DiffCatalogue> PartyTroopsDiffNames() { return kPartyTroopsNames; }

}  // namespace vantorel

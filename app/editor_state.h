#pragma once
// Everything the editor holds between its commands: the loaded save, the game's folders,
// the search positions, the module's skills, the factions' names, the global variables'
// names and how the load ended.
// The main window owns it for the whole run and hands it to the windows it opens.

#include "catalog/faction_names.h"
#include "catalog/game_folders.h"
#include "catalog/skills.h"
#include "save/kind_states.h"
#include "save/save_data.h"
#include "text/codepage.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

enum class LoadOutcome {
    NotRun,    // no load has run yet
    Running,
    Complete,  // every stage ran and the window offers the editing controls
    Failed,    // an error ended it; Message says why
};

struct LoadResult {
    LoadOutcome Outcome = LoadOutcome::NotRun;
    std::string Message;  // why the load ended or failed, in the code page
};

struct EditorState {
    SaveData Save;
    GameFolders Folders;
    std::int32_t TroopSearchPos = 0;
    std::int32_t ItemSearchPos = 0;
    // The module's skills, when the save has a character to edit: row n names skill n.
    RowList SkillNames;
    std::vector<SkillDefinition> Skills;
    // The type of each item of the item list (row n, item n): which slot of a hero it fits.
    std::vector<std::uint8_t> ItemTypes;
    // The factions' names, one per faction of the save, when its relations are offered.
    std::vector<FactionName> FactionNames;
    // The module's names of the global variables (name k names value k), when the save's
    // values are offered and the module has a variables file; empty otherwise.
    std::vector<std::string> VariableNames;
    // The fiefs' names, one per fief of the save in its order, when they are offered.
    std::vector<std::string> FiefNames;
    // The catalogues of every other kind, by their type: Kinds.Of<QuestNames>().
    KindStates Kinds;
    LoadResult Load;
    // The names files ("item_kinds.csv", ...) the load found in no language folder, whose
    // names the module's own files gave instead.
    std::vector<std::string> ModuleNamed;
    // Each troop's name in its module's own file (entry n for troop n): "Borcha".
    std::vector<std::string> TroopModuleNames;

    bool LoadRunning() const { return Load.Outcome == LoadOutcome::Running; }
    // Whether the global variables are offered with their names.
    bool GlobalsNamed() const { return !VariableNames.empty(); }
    // The index of the value the module names so; -1 for none.
    int NamedVariable(std::string_view name) const;
    // A troop's name as the windows over the main one show it: the save's own name of a
    // renamed hero; else the troop list's row (troops, row n for troop n) when a names
    // file named it; else its identifier with the module's name ("trp_npc1|Borcha");
    // else the row as it is.
    std::string TroopName(const RowList& troops, std::int32_t troop) const;
    // Fief f's name as the windows show it: the module's names file's, else the save's own.
    std::string FiefName(int f) const;
    // A party's name as the windows show it: the main party's caption, a fief's name, else
    // the save's own name or its identifier.
    std::string PartyName(std::int32_t party) const;
};

// What the fiefs take from the module once the factions are named: their names
// ("parties.csv", the save's own names where it says nothing) and the player's kingdom
// ("variables.txt" names players_kingdom, "factions.txt" the player's supporters).
void LoadFiefCatalogue(EditorState& state, const CodePage& cp, const Pump& pump);

}  // namespace vantorel

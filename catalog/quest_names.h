#pragma once
// The quests' names: the module's "quests.txt" (a version line and a count, then a line
// per quest: its identifier, title, flags and description) gives each quest of the save
// its identifier and title, and "quests.csv" of its languages the localised title
// ("qst_deliver_message|送 信 给 {s13}"), whose placeholders stay as the game's text. A
// title the save holds itself (the game fills the placeholders in when it gives the
// quest) stands before both. The giver is named as the heroes are.

#include "catalog/game_folders.h"
#include "save/save_layout.h"
#include "text/codepage.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

struct QuestName {
    std::string Identifier;  // "qst_deliver_message"; empty without a quests file of the save's count
    std::string Title;       // in the code page
};

// The quests' names the editor holds of a save (the quests' catalogue of the module).
struct QuestNames {
    std::vector<QuestName> Names;  // one per quest of the save, when they are offered
};

// The identifiers and titles of a quests file, in its order; none when it does not hold
// as many quest lines as its count says.
std::vector<QuestName> ParseQuestFile(std::string_view text);

// One name per quest of the save, in its order: the identifiers and titles of the
// module's quests file when it holds as many quests as the save (otherwise none), the
// localised title over the file's, the save's own title (without its markup) over both.
std::vector<QuestName> LoadQuestNames(const CodePage& cp, const GameFolders& folders, const std::vector<QuestLayout>& saved,
                                      const Pump& pump);

// The quest with this identifier; -1 for none (and for the empty identifier).
int FindQuest(const std::vector<QuestName>& quests, std::string_view identifier);

// A title the game wrote, without the markup of its names ("<trp=285>...</>").
std::string WithoutMarkup(std::string_view title);

// A troop as the windows name a hero: a renamed hero's own name, else its row of the
// troop list, else its number.
std::string TroopName(const SaveLayout& layout, const RowList& troops, std::int64_t troop);

}  // namespace vantorel

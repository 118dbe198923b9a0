#pragma once
// What the command line prints of the window after a load or an edit: the load's
// outcome, the slots, the renown and the members, with texts in UTF-8.

#include "app/Unit1.h"
#include "toolkit/headless/headless_app.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vantorel {

enum class LoadOutcome { Complete, Ended, Failed };

struct SlotReport {
    int slot;
    std::optional<long> item, modifier;
    std::optional<std::string> itemText, modifierText;
    long amount;  // the item's state: food portions left, hit points
};

struct MemberReport {
    int row;
    std::optional<long> troop;
    std::string count, prisoner, text, wounded;
    bool hero;
};

// What the walk of the file found.
struct StructureReport {
    bool exact = false;
    int version = 0;
    std::optional<int> stoppedAt;
    std::optional<std::string> stoppedField;
};

struct SkillReport {
    int id;
    std::string name;  // the skill list's row
    int level, max;
};

// The player's character: each field's text by its command line name, and every skill
// of the module.
struct CharacterReport {
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<SkillReport> skills;
};

struct PlacementReport {
    bool byStructure = false;
    std::vector<std::string> disagreements;
    std::optional<std::string> renownRefusal;
};

struct Report {
    LoadOutcome load;
    std::string caption;
    std::optional<std::string> error;
    std::optional<StructureReport> structure;  // once a file was read
    std::optional<PlacementReport> placement;
    std::optional<std::string> renown;
    std::optional<CharacterReport> character;  // when the save has one to edit
    std::vector<SlotReport> slots;
    std::vector<MemberReport> members;
    std::optional<bool> saved;  // after an edit
};

// The window as it stands; any error shown so far makes the load a failed one.
Report MakeReport(const TForm1& form, const HeadlessApp& app);
void WriteJson(const Report& report, std::ostream& out);
void WriteTable(const Report& report, std::ostream& out);

}  // namespace vantorel

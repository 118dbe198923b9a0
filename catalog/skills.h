#pragma once
// The module's skills: "skills.txt" (a count, then one line per skill: identifier,
// name, flags, maximum level, description) named by "skills.csv" of its languages.

#include "catalog/game_folders.h"
#include "text/codepage.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <vector>

namespace vantorel {

// Skills with this flag are reserved by the game: not offered, their levels kept.
inline constexpr int kInactiveSkillFlag = 0x100;

struct SkillDefinition {
    int flags = 0;
    int maximum = 0;
    bool Active() const { return (flags & kInactiveSkillFlag) == 0; }
};

// The highest level skill may have: its maximum in the module, never above the save's
// kHighestSkillLevel; 0 for a skill the module does not define.
int SkillLimit(const std::vector<SkillDefinition>& skills, int skill);

// The module's skills file, or Native's when the module has none.
std::optional<std::string> SkillIdFile(const GameFolders& folders);

// Row n of skills is skill n, "skl_leadership|统 御" or its identifier alone when no
// localised file names it; definitions get its flags and maximum. Without a skills
// file both stay empty.
void LoadSkills(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& skills,
                std::vector<SkillDefinition>& definitions, const Pump& pump);

}  // namespace vantorel

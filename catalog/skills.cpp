/*
 * Builds the skill catalogue from the module's skills file, or Native's, and renames its rows from
 * a localised skills file. LoadSkills first clears both outputs, so without a skills file they
 * stay empty. The identifier list and DefinitionsIn select from the same bytes, so row n of skills
 * and definitions[n] describe one skill. SkillLimit then reads that maximum by index.
 */
#include "catalog/skills.h"

#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "platform/host_fs.h"
#include "save/save_format.h"
#include "text/cptext.h"
#include "text/lines.h"

#include <algorithm>
#include <charconv>

namespace vantorel {

namespace {

constexpr std::string_view kSkillPrefix = "skl";

int NumberOr(std::string_view text, int fallback) {
    int value = fallback;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse: "10" gives 10, while "10x" or an empty word gives the fallback.
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// The flags and maximum of a definition line: its third and fourth words.
SkillDefinition DefinitionOf(std::string_view line) {
    std::vector<std::string_view> words;
    // Words split at single spaces, so two spaces in a row give an empty word. No more than four
    // are taken: "skl_trade Trade 0 10 ..." yields flags 0 and maximum 10.
    while (!line.empty() && words.size() < 4) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    }
    // A short line gives flags 0 and maximum 0: the skill is active, with a limit of 0.
    if (words.size() < 4) return {};
    return {NumberOr(words[2], 0), NumberOr(words[3], 0)};
}

// The definition lines the identifier list accepts, in the same order.
std::vector<SkillDefinition> DefinitionsIn(std::string_view bytes) {
    std::vector<SkillDefinition> definitions;
    for (const std::string_view row : SplitLines(bytes, '\0')) {
        const std::string_view line = TrimLeft(row);
        // The length test leaves out a bare "skl" line.
        if (line.size() > 3 && line.starts_with(kSkillPrefix)) definitions.push_back(DefinitionOf(line));
    }
    return definitions;
}

}  // namespace

int SkillLimit(const std::vector<SkillDefinition>& skills, int skill) {
    // An index outside the definitions gives 0. The clamp keeps a negative maximum at 0 and a
    // large one at kHighestSkillLevel.
    const int maximum = skill >= 0 && skill < static_cast<int>(skills.size()) ? skills[static_cast<std::size_t>(skill)].maximum : 0;
    return std::clamp(maximum, 0, kHighestSkillLevel);
}

std::optional<std::string> SkillIdFile(const GameFolders& folders) {
    for (const std::string& module : {folders.ModuleName, std::string("Native")}) {
        std::string path = folders.ProgramDir + "Modules\\" + module + "\\skills.txt";
        if (host::FileExists(path)) return path;
    }
    return std::nullopt;
}

void LoadSkills(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& skills,
                std::vector<SkillDefinition>& definitions, const Pump& pump) {
    skills.Clear();
    definitions.clear();
    const auto path = SkillIdFile(folders);
    if (!path) return;
    const host::FileBytes bytes = host::ReadWholeFile(*path);
    BuildIdentifierListFromBytes(bytes, scratch, kSkillPrefix, skills, pump);
    definitions = DefinitionsIn(bytes);
    if (const auto names = FindLocalisedFile(folders, "\\skills.csv")) {
        std::string text = ReadLocalisedText(cp, *names);
        // LineFeedLines returns views into text, so text must outlive the merge.
        ReplaceMerge(cp, skills, LineFeedLines(text), pump);
        // Scratch, which the identifier list was built with, is emptied only when a localised file
        // was merged.
        scratch.Clear();
    }
}

}  // namespace vantorel

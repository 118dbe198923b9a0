/*
 * Reads the module's quests file into identifier and title pairs, then lays localised titles and
 * the save's own titles over them. ParseQuestFile checks the header word and the count line before
 * it takes one entry per non-blank line. LoadQuestNames asks LocalisedNamesOf for titles only when
 * the parsed count equals the save's quest count. Otherwise it keeps one empty name per saved
 * quest, so indices still match the save. FindQuest, WithoutMarkup and TroopName are lookups built
 * on those results.
 */
#include "catalog/quest_names.h"

#include "catalog/localised_names.h"
#include "platform/host_fs.h"
#include "text/cptext.h"
#include "text/integer.h"
#include "text/lines.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vantorel {

namespace {

constexpr std::string_view kHeader = "questsfile";

// The first word of text and what follows it.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
    text = TrimLeft(text);
    // A word ends at any byte at or below space, so tabs and control bytes split words too; a line
    // of blanks gives an empty word.
    const auto end = std::ranges::find_if(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    const auto size = static_cast<std::size_t>(end - text.begin());
    return {text.substr(0, size), text.substr(size)};
}

std::string Spaced(std::string_view title) {
    std::string spaced(title);
    // Titles in the file join their words with underscores: "Deliver_letters" becomes "Deliver
    // letters".
    std::ranges::replace(spaced, '_', ' ');
    return spaced;
}

std::string QuestIdFile(const GameFolders& folders) { return folders.ProgramDir + "Modules\\" + folders.ModuleName + "\\quests.txt"; }

}  // namespace

std::vector<QuestName> ParseQuestFile(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2 || FirstWord(lines[0]).first != kHeader) return {};
    const std::string_view countText = Trim(lines[1]);
    int count = -1;
    // The whole trimmed count line must parse. "12x", an empty line or "-1" makes the file give no
    // quests.
    if (std::from_chars(countText.data(), countText.data() + countText.size(), count).ptr != countText.data() + countText.size() || count < 0)
        return {};
    std::vector<QuestName> quests;
    // Reading stops once count entries are taken; lines after that are ignored.
    for (std::size_t i = 2; i < lines.size() && quests.size() < static_cast<std::size_t>(count); ++i) {
        const auto [identifier, rest] = FirstWord(lines[i]);
        if (identifier.empty()) continue;
        quests.push_back({std::string(identifier), Spaced(FirstWord(rest).first)});
    }
    // A file with fewer quest lines than its count gives nothing, not a partial list.
    if (quests.size() != static_cast<std::size_t>(count)) return {};
    return quests;
}

std::vector<QuestName> LoadQuestNames(const CodePage& cp, const GameFolders& folders, const std::vector<QuestLayout>& saved,
                                      const Pump& pump) {
    const std::string path = QuestIdFile(folders);
    std::vector<QuestName> names = host::FileExists(path) ? ParseQuestFile(host::ReadWholeFile(path)) : std::vector<QuestName>{};
    std::vector<std::string> localised(saved.size());
    // With three parsed quests and three saved ones, the identifiers go to LocalisedNamesOf. If
    // none are parsed, or the counts differ, names gets one empty entry per saved quest, and
    // localised stays all empty.
    if (names.size() == saved.size() && !names.empty()) {
        std::vector<std::string> identifiers;
        for (const QuestName& name : names) identifiers.push_back(name.Identifier);
        localised = LocalisedNamesOf(cp, folders, "\\quests.csv", identifiers, pump);
    } else names.assign(saved.size(), QuestName{});
    for (std::size_t q = 0; q < names.size(); ++q) {
        // Order of precedence: the save's stripped title, then the localised title, then the
        // file's spaced title that names already holds.
        const std::string own = WithoutMarkup(saved[q].Title);
        if (!own.empty()) names[q].Title = own;
        else if (!localised[q].empty()) names[q].Title = localised[q];
    }
    return names;
}

int FindQuest(const std::vector<QuestName>& quests, std::string_view identifier) {
    // An empty identifier matches nothing, even though entries have empty identifiers when no
    // quests file was read.
    if (identifier.empty()) return -1;
    const auto found = std::ranges::find(quests, identifier, &QuestName::Identifier);
    return found == quests.end() ? -1 : static_cast<int>(found - quests.begin());
}

std::string WithoutMarkup(std::string_view title) {
    std::string text;
    bool inTag = false;
    for (const char c : title) {
        // "<trp=285>Name</>" gives "Name". A '>' outside a tag is dropped, and an unclosed '<'
        // drops the rest of the title.
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) text.push_back(c);
    }
    return std::string(Trim(text));
}

std::string TroopName(const SaveLayout& layout, const RowList& troops, std::int64_t troop) {
    // The range check comes before narrowing to int32. A negative or oversized number skips the
    // hero lookup and the troop rows, and is shown as its number.
    const bool inRange = troop >= 0 && troop <= std::numeric_limits<std::int32_t>::max();
    const HeroTroop* hero = inRange ? layout.Hero(static_cast<std::int32_t>(troop)) : nullptr;
    if (hero != nullptr && !hero->Name.empty()) return hero->Name;
    return inRange && troop < troops.Count() ? troops.Row(static_cast<int>(troop)) : IntToStr(troop);
}

}  // namespace vantorel

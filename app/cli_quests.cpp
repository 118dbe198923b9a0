/*
 * Gives the command line its quest subjects and their --set action. QuestSubject turns --quest's
 * value into the quest's index and keeps it as the subject's record. QuestSetAction checks a
 * field=days value against that quest, as the save stands after the earlier actions. It returns an
 * input that repeats the edit through the quests window when it is applied.
 */
#include "app/cli_quests.h"

#include "app/Unit1.h"
#include "app/windows/quests_design.h"
#include "app/windows/quests_window.h"
#include "catalog/quest_names.h"
#include "save/quests.h"
#include "save/region_kinds.h"
#include "text/codepage.h"
#include "text/error.h"
#include "toolkit/headless/headless_app.h"
#include "toolkit/user_input.h"

#include <charconv>
#include <optional>

namespace vantorel {

namespace {

// The whole number text is; nullopt for any other text.
std::optional<std::int64_t> NumberOf(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first unparsed character without an error, so the end test rejects
    // trailing text such as "3x". An empty text is rejected outright.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Subject QuestSubject(TForm1& form, const std::string& key, const std::string& argument) {
    const EditorState& state = form.State;
    if (!Offered(state.Save, RegionKindId::Quests))
        throw CliUsageError("'" + argument + "': the structure of this save was not recognised, so its quests cannot be edited");
    const auto count = static_cast<std::int64_t>(QuestsOf(state.Save).List.size());
    int q = FindQuest(state.Kinds.Of<QuestNames>().Names, key);
    // The identifier is tried first, and only a key that names no quest is read as an index, and
    // only in range. With 5 quests, "4" is quest 4 and "5" fails.
    if (const std::optional<std::int64_t> index = NumberOf(key); q < 0 && index && *index >= 0 && *index < count)
        q = static_cast<int>(*index);
    if (q < 0)
        throw CliUsageError("'" + argument + "': quest " + key + " does not exist (give a quest's index, 0 to " + std::to_string(count - 1) +
                            ", or its identifier, qst_deliver_message)");
    // The quest's index goes in record, where QuestSetAction reads it; troop 0 and party -1 are
    // left as for no hero or party.
    return {kQuestSubject, 0, -1, argument, q};
}

Action QuestSetAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    const std::size_t equals = value.find('=');
    // With no '=', substr(0, npos) is the whole value, which the error then quotes as the unknown
    // field.
    const std::optional<QuestValue> field = equals == std::string::npos ? std::nullopt : FindQuestValue(value.substr(0, equals));
    if (!field) throw CliUsageError("'" + argument + "': a quest has no field '" + value.substr(0, equals) + "' (expires, cooldown)");
    const std::optional<std::int64_t> days = NumberOf(value.substr(equals + 1));
    if (!days) throw CliUsageError("'" + argument + "': '" + value.substr(equals + 1) + "' is not a number");
    try {
        // Out-of-range days are caught here rather than when the action runs, and the EditorError
        // becomes a usage error that names the argument.
        CheckQuestValue(QuestsOf(form.State.Save), subject.record, *field, *days);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + SystemCodePage().ToUtf8(error.what()));
    }
    // The quests window opened, the quest picked, the days typed, 修改 and 确定.
    return [q = subject.record, value = *field, text = std::to_string(*days)](HeadlessApp& app, TForm1& f) {
        // Queued before the click that opens the quests window, so that picking, typing and
        // confirming follow the window's opening.
        app.Post([&app, &f, q, value, text] {
            QuestsWindow& window = f.Window<QuestsWindow>();
            UserSelect(app, window.questList, window.RowOfQuest(q));
            UserType(app, window.ValueEdit(value), text);
            UserClick(app, window.applyQuest);
            UserClick(app, window.confirm);
        });
        UserClick(app, *static_cast<Button*>(f.FindControl(kQuestsButton)));
    };
}

}  // namespace vantorel

// The kind Quests of save/kinds.h in the application: its sections of the report
// ("calendar" and "quests", and the table's date and active quests), its actions of the
// command line (--quest Q, whose --set the quests window applies), its window 任务 and
// the quests' names from the module.

#include "app/kind_view.h"

#include "app/Unit1.h"
#include "app/cli_quests.h"
#include "app/editor_state.h"
#include "app/form_design.h"
#include "app/save_report.h"
#include "app/windows/quests_design.h"
#include "app/windows/quests_window.h"
#include "catalog/quest_names.h"
#include "save/quests.h"
#include "save/region_kinds.h"
#include "save/save_format.h"
#include "text/codepage.h"

#include <iomanip>
#include <memory>
#include <optional>

namespace vantorel {

namespace {



// An absent value becomes JSON null rather than a missing key, so every quest object has the same
// members.
JsonValue Optional(std::optional<std::int64_t> value) { return value ? JsonValue(*value) : JsonValue(); }

std::string Utf8(const std::string& text) { return SystemCodePage().ToUtf8(text); }

JsonValue QuestJson(const EditorState& state, const RowList& troops, const Quest& quest) {
    const auto q = static_cast<std::size_t>(quest.Index);
    // An index outside the loaded catalogue falls back to an empty QuestName, which gives a null
    // identifier and an empty title.
    const QuestName name = q < state.Kinds.Of<QuestCatalogue>().Names.size() ? state.Kinds.Of<QuestCatalogue>().Names[q] : QuestName{};
    // giver_name is looked up in the troop list only for a non-negative giver; otherwise it is
    // null.
    return {{"index", quest.Index},
            {"identifier", name.Identifier.empty() ? JsonValue() : JsonValue(name.Identifier)},
            {"title", Utf8(name.Title)},
            {"active", quest.Active()},
            {"progression", quest.Progression},
            {"giver", quest.Giver},
            {"giver_name", quest.Giver < 0 ? JsonValue() : JsonValue(Utf8(TroopName(state.Save.Layout, troops, quest.Giver)))},
            {"started_hours", static_cast<double>(quest.StartedHours)},
            {"expires_in_days", Optional(QuestValueOf(quest, QuestValue::Expiry))},
            {"cooldown_days", Optional(QuestValueOf(quest, QuestValue::Cooldown))},
            {"xp_reward", Optional(quest.Slot(kQuestXpRewardSlot))},
            {"gold_reward", Optional(quest.Slot(kQuestGoldRewardSlot))}};
}

// Table form of a report value: null prints "-", a string prints without quotes, and anything else
// prints its JSON text, such as 3.5 as 3.5 and true as true.
std::string Shown(const JsonValue& value) {
    if (value.is_null()) return "-";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}


// Null when the save offers no quests.
JsonValue CalendarJson(const EditorState& state) {
    // Both sections return null before QuestsOf is touched when the save does not offer quests,
    // and the table writer relies on that null.
    if (!Offered(state.Save, RegionKindId::Quests)) return nullptr;
    const Calendar& clock = QuestsOf(state.Save).Clock;
    const std::optional<double> restock = clock.NextRestockInHours();
    // restock_in_hours is null when the calendar gives no next restock.
    return {{"hours", clock.Hours()}, {"day", clock.Day()}, {"restock_in_hours", restock ? JsonValue(*restock) : JsonValue()}};
}

// Every quest in the save's order, its giver named from the troop list; null when the
// save offers no quests.
JsonValue QuestsJson(const EditorState& state, const RowList& troops) {
    if (!Offered(state.Save, RegionKindId::Quests)) return nullptr;
    JsonValue quests = JsonValue::array();
    for (const Quest& quest : QuestsOf(state.Save).List) quests.push_back(QuestJson(state, troops, quest));
    return quests;
}

// The date and the active quests, from the report's "calendar" and "quests".
void WriteTableQuests(const JsonValue& report, std::ostream& out) {
    const JsonValue& calendar = report["calendar"];
    // A null calendar means the save offers no quests, so one placeholder line replaces both the
    // date and the quest list.
    if (calendar.is_null()) {
        out << "quests: (none offered)\n";
        return;
    }
    out << "calendar: hour " << Shown(calendar["hours"]) << ", day " << Shown(calendar["day"]) << ", merchants restock in "
        << Shown(calendar["restock_in_hours"]) << " hours\n";
    out << "active quests:\n";
    // Only quests whose active flag is true are printed, and QuestJson writes that flag for every
    // quest; setw pads the index, giver and expiry into columns.
    for (const JsonValue& q : report["quests"])
        if (q["active"].get<bool>())
            out << "  " << std::setw(3) << Shown(q["index"]) << "  giver " << std::setw(5) << Shown(q["giver"]) << "  expires in "
                << std::setw(3) << Shown(q["expires_in_days"]) << " days  xp " << Shown(q["xp_reward"]) << "  gold " << Shown(q["gold_reward"])
                << "  " << Shown(q["identifier"]) << "|" << Shown(q["title"]) << "\n";
}


// Places 122 and 124 sort these after fiefs (120) and before party (130). Only the quests entry
// has a table writer, and it prints the calendar too.
constexpr ReportSection kQuestsReport[] = {
    {"calendar", 122, [](const ReportSources& s) -> std::optional<JsonValue> { return CalendarJson(s.form.State); }},
    {"quests", 124, [](const ReportSources& s) -> std::optional<JsonValue> { return QuestsJson(s.form.State, s.form.ListBox5.Items()); },
     [](const Report& made, std::ostream& out) { WriteTableQuests(made.Document, out); }},
};

constexpr CliAction kQuestsActions[] = {
    {.flag = "--quest",
     .syntax = "Q",
     .help = "the --set after it is for quest Q (its index or identifier,\n"
             "qst_deliver_message), where its slots hold the value",
     .show = false,
     .start = QuestSubject,
     .place = 85},
};

ControlDesign QuestsButton() {
    ControlDesign button = WindowButton(kQuestsButton, 204, 496, "任务", 24);
    button.width = 77;
    return button;
}

}  // namespace

// Both objects are function-local statics, built once on the first call. view holds window's
// address, which stays valid because window is static as well.
const KindView& QuestsView() {
    // The window's parts are its button, a factory that opens QuestsWindow over the state and
    // ListBox5's troop rows, the show routine, and a test that offers the window only when the
    // save has quests.
    static const KindWindow window{
        QuestsButton,
        [](TForm1& form) -> std::unique_ptr<ModalForm> { return std::make_unique<QuestsWindow>(form.State, form.ListBox5.Items()); },
        ShowForm<QuestsWindow>,
        [](const EditorState& state) { return Offered(state.Save, RegionKindId::Quests); },
    };
    static const KindView view{kQuestsReport, kQuestsActions, &window,
                               [](EditorState& state, const CodePage& cp, const Pump& pump) {
                                   std::vector<QuestName>& names = state.Kinds.Of<QuestCatalogue>().Names;
                                   // The names are cleared first, so a save without quests never
                                   // keeps the names loaded for an earlier save.
                                   names.clear();
                                   // The names are read only for a save that offers quests, using
                                   // the code page, folders, quest layout and pump passed in.
                                   if (Offered(state.Save, RegionKindId::Quests))
                                       names = LoadQuestNames(cp, state.Folders, state.Save.Layout.Quests, pump);
                               }};
    return view;
}

}  // namespace vantorel

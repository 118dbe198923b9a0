// The kind Quests of save/kinds.h in the application: its sections of the report
// ("calendar" and "quests", and the table's date and active quests), its actions of the
// command line (--quest Q, whose --set the quests window applies), its window 任务 and
// the quests' names from the module.

#include "app/kind_view.h"

#include "app/Unit1.h"
#include "app/cli_quests.h"
#include "app/editor_state.h"
#include "app/form_design.h"
#include "app/json_writer.h"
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



// Writes one quest as a JSON object. The module names loaded by the view's loader are indexed by
// the quest's Index, and an index beyond them gets an empty QuestName, so it is written with a
// null identifier and an empty title.
void PutQuest(JsonWriter& w, const EditorState& state, const RowList& troops, const Quest& quest) {
    const auto q = static_cast<std::size_t>(quest.Index);
    const std::vector<QuestName>& names = state.Kinds.Of<QuestNames>().Names;
    const QuestName name = q < names.size() ? names[q] : QuestName{};
    // An empty identifier is written as null rather than as an empty string.
    const std::optional<std::string> identifier = name.Identifier.empty() ? std::nullopt : std::optional(name.Identifier);
    // text wraps a string so that PutObject writes it through the code page conversion; it
    // captures t by reference, so each writer is valid only while name and giverName live in this
    // call.
    const auto text = [](const std::string& t) { return [&t](JsonWriter& writer) { PutCodePageText(writer, t); }; };
    // A negative giver means there is none: the troop list is not looked up, "giver" keeps the raw
    // number and "giver_name" is written as null.
    const std::string giverName = quest.Giver < 0 ? std::string() : TroopName(state.Save.Layout, troops, quest.Giver);
    const auto giver = [&](JsonWriter& writer) {
        if (quest.Giver < 0) writer.Null();
        else PutCodePageText(writer, giverName);
    };
    // The two day values and both rewards are optionals read from the quest's slots, and the
    // started hours are written as a double.
    PutObject(w, "index", quest.Index, "identifier", identifier, "title", text(name.Title), "active", quest.Active(), "progression",
              quest.Progression, "giver", quest.Giver, "giver_name", giver, "started_hours", static_cast<double>(quest.StartedHours),
              "expires_in_days", QuestValueOf(quest, QuestValue::Expiry), "cooldown_days", QuestValueOf(quest, QuestValue::Cooldown),
              "xp_reward", quest.Slot(kQuestXpRewardSlot), "gold_reward", quest.Slot(kQuestGoldRewardSlot));
}

// The clock; null when the save offers no quests.
void PutCalendar(JsonWriter& w, const EditorState& state) {
    // A save without the quests region gives a null calendar, which WriteTableQuests reads as no
    // quests offered.
    if (!Offered(state.Save, RegionKindId::Quests)) {
        w.Null();
        return;
    }
    const Calendar& clock = QuestsOf(state.Save).Clock;
    PutObject(w, "hours", clock.Hours(), "day", clock.Day(), "restock_in_hours", clock.NextRestockInHours());
}

// Every quest in the save's order, its giver named from the troop list; null when the
// save offers no quests.
void PutQuests(JsonWriter& w, const EditorState& state, const RowList& troops) {
    // Both sections test the same Offered condition, so "quests" is an array exactly when
    // "calendar" is an object.
    if (!Offered(state.Save, RegionKindId::Quests)) {
        w.Null();
        return;
    }
    w.StartArray();
    for (const Quest& quest : QuestsOf(state.Save).List) PutQuest(w, state, troops, quest);
    w.EndArray();
}

// A value of the document as the table shows it: "-" for null.
std::string Shown(const rapidjson::Value& value) {
    // Strings are copied with their stored length, so embedded zero bytes are kept; numbers and
    // booleans go through JsonText.
    if (value.IsNull()) return "-";
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    return JsonText(value);
}

const rapidjson::Value& Member(const rapidjson::Value& object, const char* key) {
    // A missing key returns a reference to this one shared null value, so lookups can be chained
    // and type-tested without first checking whether the key exists.
    static const rapidjson::Value null;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? null : found->value;
}

// The date and the active quests, from the report's "calendar" and "quests".
void WriteTableQuests(const rapidjson::Value& report, std::ostream& out) {
    const rapidjson::Value& calendar = Member(report, "calendar");
    // The calendar is tested first because GetArray below relies on "quests" being an array, which
    // holds only when the calendar is an object.
    if (!calendar.IsObject()) {
        out << "quests: (none offered)\n";
        return;
    }
    out << "calendar: hour " << Shown(Member(calendar, "hours")) << ", day " << Shown(Member(calendar, "day")) << ", merchants restock in "
        << Shown(Member(calendar, "restock_in_hours")) << " hours\n";
    out << "active quests:\n";
    // Only active quests are printed. Index, giver and days are right-aligned in widths 3, 5 and
    // 3, so index 7 prints as two spaces of indent followed by "  7".
    for (const rapidjson::Value& q : Member(report, "quests").GetArray())
        if (Member(q, "active").IsTrue())
            out << "  " << std::setw(3) << Shown(Member(q, "index")) << "  giver " << std::setw(5) << Shown(Member(q, "giver"))
                << "  expires in " << std::setw(3) << Shown(Member(q, "expires_in_days")) << " days  xp " << Shown(Member(q, "xp_reward"))
                << "  gold " << Shown(Member(q, "gold_reward")) << "  " << Shown(Member(q, "identifier")) << "|" << Shown(Member(q, "title"))
                << "\n";
}

// Both sections are written from the main form's state, and the quests section names givers from
// the ListBox5 rows. Only the quests section has a table writer, and that writer reads both
// sections.
constexpr ReportSection kQuestsReport[] = {
    {"calendar", 122, [](JsonWriter& w, const ReportSources& s) { PutCalendar(w, s.form.State); }},
    {"quests", 124, [](JsonWriter& w, const ReportSources& s) { PutQuests(w, s.form.State, s.form.ListBox5.Items()); },
     [](const Report&, const rapidjson::Value& report, std::ostream& out) { WriteTableQuests(report, out); }},
};

// --set of a --quest, with the lines it adds to --set's help.
constexpr SubjectCheck kQuestTakes[] = {{.flag = "--set",
                                         .check = QuestSetAction,
                                         .help = "of a --quest: expires=N (its days until it expires) or cooldown=N\n"
                                                 "(its days before it is offered again), 0-365"}};

// --quest only chooses a quest through QuestSubject. The --set that follows it is the action
// kQuestTakes checks with QuestSetAction.
constexpr CliAction kQuestsActions[] = {
    {.flag = "--quest",
     .syntax = "Q",
     .help = "the --set after it is for quest Q (its index or identifier,\n"
             "qst_deliver_message), where its slots hold the value",
     .show = false,
     .start = QuestSubject,
     .takes = kQuestTakes,
     .place = 85},
};

// The diff's quests by their index: the module's identifier and the title.
constexpr DiffCatalogue kQuestsNumberNames[] = {
    {&kQuestNumbers,
     [](const DiffNameSources& s) {
         // The names are loaded with a pump that does nothing.
         std::vector<QuestName> quests = LoadQuestNames(s.cp, s.folders, s.layout.Quests, [] {});
         const std::size_t count = quests.size();
         // The list is moved into the lambda so the result owns the names. count is taken on the
         // line before because quests must not be read after the move.
         return NamedNumbers(count, [quests = std::move(quests)](std::size_t q) { return Named{quests[q].Identifier, quests[q].Title}; });
     }},
};

ControlDesign QuestsButton() {
    // WindowButton's width is replaced by 77.
    ControlDesign button = WindowButton(kQuestsButton, 204, 496, "任务", 24);
    button.width = 77;
    return button;
}

}  // namespace

// The statics are built on the first call, and every later call returns the same view.
const KindView& QuestsView() {
    // The window entry holds the button, a factory that builds the window over the main form's
    // state and troop list, the show routine, and a test of whether the save offers quests.
    static const KindWindow window{
        QuestsButton,
        [](TForm1& form) -> std::unique_ptr<ModalForm> { return std::make_unique<QuestsWindow>(form.State, form.ListBox5.Items()); },
        ShowForm<QuestsWindow>,
        [](const EditorState& state) { return Offered(state.Save, RegionKindId::Quests); },
    };
    static const KindView view{kQuestsReport, kQuestsActions, &window,
                               [](EditorState& state, const CodePage& cp, const Pump& pump) {
                                   std::vector<QuestName>& names = state.Kinds.Of<QuestNames>().Names;
                                   // The names are cleared first, so a save without quests keeps
                                   // none left from the previously loaded save.
                                   names.clear();
                                   if (Offered(state.Save, RegionKindId::Quests))
                                       names = LoadQuestNames(cp, state.Folders, state.Save.Layout.Quests, pump);
                               },
                               kQuestsNumberNames};
    return view;
}

}  // namespace vantorel

/*
 * Runs the quests window. FormShow copies the save's quests, shows the clock, and lists the active
 * quests followed by the inactive ones whose slots hold an expiry or cooldown, with rows_
 * recording each row's quest index. Choosing a row fills the two day edits from the copy, and the
 * apply button writes the typed days into the copy and refreshes that row. Only ConfirmClick
 * writes the copy back to the editor's save; cancel just closes.
 */
#include "app/windows/quests_window.h"

#include "app/windows/quests_design.h"
#include "app/form_setup.h"
#include "app/ui_texts.h"
#include "app/windows/window_messages.h"
#include "catalog/quest_names.h"
#include "save/save_format.h"
#include "text/codepage.h"
#include "text/integer.h"
#include "text/utf8.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <optional>

namespace vantorel {

namespace {

std::string OneDecimal(double value) {
    // The value is rounded to tenths and split into whole and tenth digits: 12.36 gives 124
    // tenths, printed as "12.4".
    const auto tenths = static_cast<std::int64_t>(std::llround(value * 10));
    return IntToStr(tenths / 10) + "." + IntToStr(tenths % 10);
}

// A quest the window lists though the game does not show it: one whose slots hold a
// value the window sets.
bool HoldsAValue(const Quest& quest) {
    // Each optional converts to true when it holds a value of any number, so a quest holding zero
    // days still counts.
    return QuestValueOf(quest, QuestValue::Expiry) || QuestValueOf(quest, QuestValue::Cooldown);
}

std::string ValueText(std::optional<std::int64_t> days) { return days ? IntToStr(*days) : std::string("-"); }

// A text of the code page without the blanks and full-width blanks that the module's
// files leave at its ends, trimmed as the command line's report trims it.
std::string Trimmed(const std::string& text) {
    // ASCII text is trimmed directly. Other text is converted to UTF-8 so that TrimBlanks can
    // recognise full-width blanks, and then converted back.
    if (IsAscii(text)) return std::string(TrimBlanks(text));
    const CodePage& cp = SystemCodePage();
    return cp.FromUtf8(TrimBlanks(cp.ToUtf8(text)));
}

}  // namespace

QuestsWindow::QuestsWindow(EditorState& state, const RowList& troopNames) : state_(state), troopNames_(troopNames) {
    // controls_ lists every control for ApplyDesign, which sets each one from the design. The
    // handlers capture this, which is why the window cannot be copied.
    controls_ = {&dateLabel, &restockLabel, &questsLabel, &expiryLabel, &cooldownLabel, &questList, &expiryEdit, &cooldownEdit, &applyQuest, &confirm, &cancel};
    ApplyDesign(QuestsWindowDesign(), controls_);
    questList.SetHorizontalExtent(QuestsWindowDesign().listHorizontalExtent);
    questList.OnClick = [this] { QuestListClick(); };
    applyQuest.OnClick = [this] { ApplyQuestClick(); };
    confirm.OnClick = [this] { ConfirmClick(); };
    cancel.OnClick = [this] { CancelClick(); };
}

const FormDesign& QuestsWindow::Design() const { return QuestsWindowDesign(); }

std::string QuestsWindow::Title(int q) const {
    const auto n = static_cast<std::size_t>(q);
    const std::vector<QuestName>& names = std::as_const(state_).Kinds.Of<QuestNames>().Names;
    // A missing or empty title falls back to the quest number, so quest 12 without a name shows as
    // "12".
    return n < names.size() && !names[n].Title.empty() ? Trimmed(names[n].Title) : IntToStr(q);
}

std::string QuestsWindow::RowText(int q) const {
    // A quest's Index is used as its position in quests_.List, here and in ShowValue, so it must
    // equal the quest's place in that list.
    const Quest& quest = quests_.List[static_cast<std::size_t>(q)];
    // An inactive quest starts with the not-active mark. The start day is hours / 24, so 50 hours
    // gives day 2, and each absent value prints as "-".
    return (quest.Active() ? std::string() : CodePageText("（未进行）")) + Title(q) + "  " +
           (quest.Giver < 0 ? std::string("-") : Trimmed(TroopName(state_.Save.Layout, troopNames_, quest.Giver))) + "  " +
           CodePageText("开始于第 ") + IntToStr(static_cast<std::int64_t>(quest.StartedHours) / 24) + CodePageText(" 天  剩余 ") +
           ValueText(QuestValueOf(quest, QuestValue::Expiry)) + CodePageText(" 天  经验 ") + ValueText(quest.Slot(kQuestXpRewardSlot)) +
           CodePageText("  金币 ") + ValueText(quest.Slot(kQuestGoldRewardSlot));
}

void QuestsWindow::FormShow() {
    // A fresh copy is taken at each showing, so edits from an earlier opening that was not
    // confirmed are dropped.
    quests_ = QuestsOf(state_.Save);
    const Calendar& clock = quests_.Clock;
    dateLabel.SetCaption(CodePageText("日期：第 ") + IntToStr(clock.Day()) + CodePageText(" 天 ") + IntToStr(clock.HourOfDay()) +
                      CodePageText(" 时（开局后 ") + OneDecimal(clock.Hours()) + CodePageText(" 小时）"));
    const std::optional<double> restock = clock.NextRestockInHours();
    restockLabel.SetCaption(restock ? CodePageText("商人下次补货：") + OneDecimal(*restock) + CodePageText(" 小时后")
                              : CodePageText("商人下次补货：未知"));
    // The list and rows_ are cleared and filled together, so row r always names quest rows_[r].
    rows_.clear();
    questList.Items().Clear();
    ListQuests(true);
    ListQuests(false);
    // The first row is chosen when there is one. QuestListClick then fills the edits for that
    // choice, or empties and disables them when there is none.
    questList.SetItemIndex(rows_.empty() ? -1 : 0);
    QuestListClick();
}

// The active quests, or the others that hold a value the window sets.
void QuestsWindow::ListQuests(bool active) {
    for (const Quest& quest : quests_.List)
        if (quest.Active() == active && (active || HoldsAValue(quest))) {
            questList.Items().SetRow(static_cast<int>(rows_.size()), RowText(quest.Index));
            rows_.push_back(quest.Index);
        }
}

int QuestsWindow::RowOfQuest(int q) const {
    const auto at = std::ranges::find(rows_, q);
    return at == rows_.end() ? -1 : static_cast<int>(at - rows_.begin());
}

int QuestsWindow::ChosenQuest() const {
    const int r = questList.ItemIndex();
    // No selection (-1), or a row past rows_, gives -1.
    return r >= 0 && static_cast<std::size_t>(r) < rows_.size() ? rows_[static_cast<std::size_t>(r)] : -1;
}

void QuestsWindow::ShowValue(Edit& edit, int q, QuestValue value) {
    // With no quest, or with slots that give no value, the edit is left empty and disabled.
    const std::optional<std::int64_t> days = q >= 0 ? QuestValueOf(quests_.List[static_cast<std::size_t>(q)], value) : std::nullopt;
    edit.SetText(days ? IntToStr(*days) : std::string());
    edit.SetEnabled(days.has_value());
}

void QuestsWindow::QuestListClick() {
    const int q = ChosenQuest();
    ShowValue(expiryEdit, q, QuestValue::Expiry);
    ShowValue(cooldownEdit, q, QuestValue::Cooldown);
    applyQuest.SetEnabled(expiryEdit.Enabled() || cooldownEdit.Enabled());
}

// A message names the value by its caption and the quest by its title.
void QuestsWindow::SetTyped(const Label& caption, const Edit& edit, int q, QuestValue value) {
    // A disabled edit has no value to set, so its text is ignored.
    if (!edit.Enabled()) return;
    const MessageAbout about{caption.Caption(), Title(q)};
    const ShownNames names{state_};
    // The typed text is parsed first and SetQuestValue then writes it into the copy. A failure in
    // either throws with the window's wording, naming this caption and the quest's title, and
    // leaves the click before the row is refreshed.
    Worded(about, names, SetQuestValue, quests_, q, value, Worded(about, names, StrToInt64, edit.Text()));
}

void QuestsWindow::ApplyQuestClick() {
    const int q = ChosenQuest();
    if (q < 0) return;
    SetTyped(expiryLabel, expiryEdit, q, QuestValue::Expiry);
    SetTyped(cooldownLabel, cooldownEdit, q, QuestValue::Cooldown);
    // Only the chosen row is rewritten from the edited copy.
    questList.Items().SetRow(questList.ItemIndex(), RowText(q));
}

void QuestsWindow::ConfirmClick() {
    // The whole copy replaces the save's quests, clock included.
    QuestsOf(state_.Save) = quests_;
    Close();
}

void QuestsWindow::CancelClick() { Close(); }

}  // namespace vantorel

#pragma once
// The quests window: the date and the hours until the merchants' next restock, the
// quests the game shows as active with their giver, start, days left and rewards (then
// the other quests whose slots hold a value the window sets, marked as not active), and
// the chosen quest's days until it expires and before it is offered again. It works on a
// copy of the quests while it is open; 确定 gives the editor the edited copy, 取消 and
// the close box forget it.

#include "app/editor_state.h"
#include "save/quests.h"
#include "text/row_list.h"
#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <string>
#include <vector>

namespace vantorel {

class QuestsWindow : public ModalForm {
public:
    // Creates every control from the design; state is the main window's, troopNames its
    // troop list (row n names troop n), which names the givers.
    QuestsWindow(EditorState& state, const RowList& troopNames);
    QuestsWindow(const QuestsWindow&) = delete;
    QuestsWindow& operator=(const QuestsWindow&) = delete;

    Label dateLabel{"dateLabel"}, restockLabel{"restockLabel"}, questsLabel{"questsLabel"}, expiryLabel{"expiryLabel"}, cooldownLabel{"cooldownLabel"};
    ListBox questList{"questList"};
    Edit expiryEdit{"expiryEdit"}, cooldownEdit{"cooldownEdit"};
    Button applyQuest{"applyQuest"}, confirm{"confirm"}, cancel{"cancel"};

    // Shows the clock and lists the quests as the editor holds them, each time the window
    // opens.
    void FormShow();
    void QuestListClick();
    void ApplyQuestClick();
    void ConfirmClick();
    void CancelClick();
    // The row of quest q; -1 for a quest the window does not list.
    int RowOfQuest(int q) const;
    // The edit of the value.
    Edit& ValueEdit(QuestValue value) { return value == QuestValue::Expiry ? expiryEdit : cooldownEdit; }

    const FormDesign& Design() const override;
    const std::vector<Control*>& Controls() const override { return controls_; }

private:
    // The quest of the chosen row; -1 for none.
    int ChosenQuest() const;
    std::string Title(int q) const;  // quest q's title, or its number
    std::string RowText(int q) const;
    void ListQuests(bool active);
    // The edit of value shows the chosen quest's days, and is offered only where its slots
    // hold them.
    void ShowValue(Edit& edit, int q, QuestValue value);
    void SetTyped(const Label& caption, const Edit& edit, int q, QuestValue value);

    EditorState& state_;
    const RowList& troopNames_;
    std::vector<Control*> controls_;
    Quests quests_;          // the quests as edited here
    std::vector<int> rows_;  // the quest of each row
};

}  // namespace vantorel

// The quests window on the headless backend, opened from the main window over the demo
// game as a user would: the input waits until the window processes it.

#include "app/Unit1.h"
#include "app/windows/quests_design.h"
#include "app/windows/quests_window.h"
#include "demo/game_save.h"
#include "save/save_format.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/demo_game.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;

// game is declared before window, so it exists when window(game) is built.
class QuestsWindowTest : public ::testing::Test {
protected:
    QuestsWindowTest() : window(game) {}
    void Load() {
        // The save path is queued as the answer to the file dialog before Load asks for it.
        window.app.AnswerDialog(game.SavePath());
        window.Load();
    }
    QuestsWindow& form7() { return window.form.Window<QuestsWindow>(); }
    HeadlessApp& app() { return window.app; }
    // Input for the window, handled once it is open.
    void Choose(int row) {
        // Post queues the action, which runs only once the quests window is open. Input posted
        // before Open therefore acts on the open window, in the order it was posted.
        app().Post([this, row] { UserSelect(app(), form7().questList, row); });
    }
    void Type(Edit QuestsWindow::*edit, std::string text) {
        // edit points to an Edit member. It is applied to form7() only when the action runs, so
        // the window it names is the one that is open then.
        app().Post([this, edit, text] { UserType(app(), form7().*edit, text); });
    }
    void Click(Button QuestsWindow::*button) {
        app().Post([this, button] { UserClick(app(), form7().*button); });
    }
    void Note(std::string& text, const std::function<std::string()>& what) {
        // text is captured by reference and written when the action runs, so the string must
        // outlive Open.
        app().Post([&text, what] { text = what(); });
    }
    // The button is looked up by its id on the main form.
    Button& QuestsButton() { return *static_cast<Button*>(window.form.FindControl(kQuestsButton)); }
    // Open clicks the quests button, and the actions posted earlier run while the window is open.
    void Open() { ASSERT_TRUE(UserClick(app(), QuestsButton())); }
    std::string Utf8(const std::string& text) const { return SystemCodePage().ToUtf8(text); }
    std::optional<std::int64_t> Days(int q, QuestValue value) const {
        // This reads from the main form's save state rather than from the window, so it shows only
        // the edits that were kept.
        return QuestValueOf(QuestsOf(window.form.State.Save).List.at(static_cast<std::size_t>(q)), value);
    }

    DemoGame game;
    DemoWindow window;
};

TEST_F(QuestsWindowTest, ShowsTheDateTheRestockAndTheActiveQuestsFirst) {
    Load();
    ASSERT_TRUE(QuestsButton().Visible());
    std::string shortQuest;
    Choose(1);
    // The string records "1" or "0" for whether the expiry edit is enabled, then the same for the
    // cooldown edit. "00" means row 1 offers neither.
    Note(shortQuest, [this] { return (form7().expiryEdit.Enabled() ? "1" : "0") + std::string(form7().cooldownEdit.Enabled() ? "1" : "0"); });
    Click(&QuestsWindow::cancel);
    Open();
    // The message is evaluated only when the assertion fails, that is, when errors is not empty.
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(Utf8(form7().dateLabel.Caption()), "日期：第 9 天 5 时（开局后 221.5 小时）");
    EXPECT_EQ(Utf8(form7().restockLabel.Caption()), "商人下次补货：120.5 小时后");
    const RowList& rows = form7().questList.Items();
    // The order is the two active quests first, then the quest that holds a value although it is
    // not active.
    ASSERT_EQ(rows.Count(), 3) << "the two active quests, then the one that holds a value though not active";
    EXPECT_EQ(Utf8(rows.Row(0)), "送 信 给 {s13}  trp_knight_1_1|克 拉 格 斯 伯 爵  开始于第 6 天  剩余 12 天  经验 1200  金币 800");
    EXPECT_EQ(Utf8(rows.Row(1)), "抓 捕 逃 犯 费 多 尔  trp_npc2|马 尼 德  开始于第 8 天  剩余 - 天  经验 -  金币 -");
    EXPECT_EQ(Utf8(rows.Row(2)), "（未进行）护 送 {s13}去 {s14}  -  开始于第 0 天  剩余 0 天  经验 0  金币 0");
    EXPECT_EQ(shortQuest, "00") << "a quest whose slots hold neither value offers no edit";
}

// The blanks and full-width blanks that the module's names leave at their ends are not
// shown, as the command line's report leaves them out.
TEST_F(QuestsWindowTest, ARowLeavesOutTheBlanksAtTheEndsOfTheModulesNames) {
    // The helper inserts an ideographic space, a space and another ideographic space before the
    // '\r' that ends the line containing line, in the named file of the cns language folder.
    const auto endWithBlanks = [this](const char* file, const std::string& line) {
        const std::filesystem::path path = game.Install() / "Modules/Native/languages/cns" / file;
        std::string text = testing::ReadHostFile(path);
        const std::size_t end = text.find('\r', text.find(line));
        text.insert(end, "\u3000 \u3000");
        std::ofstream(path, std::ios::binary) << text;
    };
    endWithBlanks("quests.csv", "qst_deliver_message|");
    endWithBlanks("troops.csv", "trp_knight_1_1|");
    // The load comes after the file edits, so the names are read with the added blanks.
    Load();
    std::string row;
    Note(row, [this] { return Utf8(form7().questList.Items().Row(0)); });
    Click(&QuestsWindow::cancel);
    Open();
    EXPECT_EQ(row, "送 信 给 {s13}  trp_knight_1_1|克 拉 格 斯 伯 爵  开始于第 6 天  剩余 12 天  经验 1200  金币 800");
}

TEST_F(QuestsWindowTest, TheDaysReachTheFileInTheirSlotsAndNothingElse) {
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string row;
    // This expiry is typed before any Choose, and the byte check below shows that it lands on the
    // demo's active quest.
    Type(&QuestsWindow::expiryEdit, "30");
    Click(&QuestsWindow::applyQuest);
    Note(row, [this] { return Utf8(form7().questList.Items().Row(0)); });
    Choose(2);
    Type(&QuestsWindow::cooldownEdit, "0");
    Click(&QuestsWindow::applyQuest);
    // confirm closes the window and keeps the edits in the main form's state. Nothing reaches the
    // file until Button3 is clicked.
    Click(&QuestsWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_TRUE(form7().Closed());
    EXPECT_NE(row.find("剩余 30 天"), std::string::npos) << row;
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // The expected positions come from the layout the main form walked when it loaded the save.
    const SaveLayout& layout = window.form.State.Save.Layout;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{layout.Quests[demo::kDemoActiveQuest].Slots.SlotPos(kQuestExpirySlot), testing::LittleEndian(30, 8)},
                                     {layout.Quests[demo::kDemoIdleQuest].Slots.SlotPos(kQuestCooldownSlot), testing::LittleEndian(0, 8)}}),
              "");
}

TEST_F(QuestsWindowTest, DaysOutOfRangeAreRefusedAndCancelForgetsTheEdits) {
    Load();
    bool stillOpen = false;
    Type(&QuestsWindow::expiryEdit, "366");
    Click(&QuestsWindow::applyQuest);
    // This records whether the window stayed open after the refused apply.
    app().Post([&] { stillOpen = !form7().Closed(); });
    Type(&QuestsWindow::expiryEdit, "40");
    Click(&QuestsWindow::applyQuest);
    Click(&QuestsWindow::cancel);
    Open();
    // Only the 366 is refused. The 40 is accepted and then discarded by cancel, so the expiry
    // keeps the demo's value.
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), "送 信 给 {s13}的剩余天数应在 0 到 365 之间，不能是 366");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Days(demo::kDemoActiveQuest, QuestValue::Expiry), demo::kDemoQuestExpiry);
}

// The messages name the value by its caption and the quest by its title.
struct MessageCase {
    const char* name;
    // The pointer picks the edit that receives the typed text.
    Edit QuestsWindow::*edit;
    const char* typed;
    const char* message;
};

class QuestsWindowMessageTest : public QuestsWindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(QuestsWindowMessageTest, NamesTheValueAndTheQuest) {
    const MessageCase& c = GetParam();
    Load();
    // The case's text is written in UTF-8 and converted to the system code page, the form in which
    // typed input arrives.
    Type(c.edit, SystemCodePage().FromUtf8(c.typed));
    Click(&QuestsWindow::applyQuest);
    Click(&QuestsWindow::cancel);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(Utf8(app().errors[0]), c.message);
}

// The two cases are a negative cooldown and an expiry typed as words rather than digits. Each
// message must name the value by its caption and the quest by its title.
INSTANTIATE_TEST_SUITE_P(
    Messages, QuestsWindowMessageTest,
    ::testing::Values(MessageCase{"CooldownBelowZero", &QuestsWindow::cooldownEdit, "-1", "送 信 给 {s13}的再次提供天数应在 0 到 365 之间，不能是 -1"},
                      MessageCase{"ExpiryInChinese", &QuestsWindow::expiryEdit, "十天", "送 信 给 {s13}的剩余天数应是整数，不能是“十天”"}),
    [](const ::testing::TestParamInfo<MessageCase>& c) { return c.param.name; });

}  // namespace
}  // namespace vantorel

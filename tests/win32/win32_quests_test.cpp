// The quests window of the Windows program: the editor's own modal window over its main
// window, on a copy of the demo game. Once the demo save is loaded, 任务 opens it; it is
// driven with window messages posted as the native controls deliver a user's input. Run
// under Wine.
//
//     win32_quests_test DEMO_DIR SCREENSHOT.png [INSTALL...]
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits; each further INSTALL (a real game folder) shows its save's quests,
// left as SCREENSHOT-<folder>.png.

#include "app/windows/quests_design.h"
#include "app/ui_texts.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/quests.h"
#include "save/save_format.h"
#include "tests/support/saved_bytes.h"
#include "tests/win32/win32_modal_steps.h"
#include "tests/win32/win32_test_support.h"

#include <windows.h>

#include <string>

namespace {

using namespace vantorel;
using testing::Check;
using testing::CheckEqual;
using testing::DesignedWindow;
using testing::MainWindow;
using testing::Then;
using testing::WindowText;

DesignedWindow QuestsWindow(HWND window) { return {QuestsWindowDesign(), window}; }

std::optional<std::int64_t> Expiry(const MainWindow& main) {
    return QuestValueOf(QuestsOf(main.State().Save).List.at(demo::kDemoActiveQuest), QuestValue::Expiry);
}

void ExpectTheQuestsWindow(const MainWindow& main, HWND window) {
    const DesignedWindow quests = QuestsWindow(window);
    Check(!IsWindowEnabled(main.Handle()), "the main window takes no input while the quests window is open");
    CheckEqual(WindowText(window), CodePageText("任务"), "the window's caption");
    CheckEqual(quests.Text("restockLabel"), CodePageText("商人下次补货：120.5 小时后"), "the restock");
    CheckEqual(quests.Text("expiryEdit"), "12", "the first quest's days until it expires");
    Check(quests.Rows("questList") == 3, "the two active quests and the one that holds a value");
    quests.CheckControlsInside();
}

// The days typed for the first quest and set with 修改, kept with 确定.
void SetTheExpiry(MainWindow& main, const std::string& screenshot) {
    HWND shown = nullptr;
    Then("the quests window on the screen", [&] {
        return QuestsWindow(main.ModalWindow()).OnTheScreen("questList");
    }, [&](HWND window) {
        shown = window;
        ExpectTheQuestsWindow(main, window);
        QuestsWindow(window).PostTyping("expiryEdit", "30");
        QuestsWindow(window).PostClick("applyQuest");
    });
    testing::ThenExpectTheScreenUpToDate(QuestsWindowDesign(), [&] { return main.ModalWindow(); }, {"expiryEdit"});
    Then("the days set on the screen", [&] { return testing::Painted(testing::Settled(main.ModalWindow())); }, [&](HWND window) {
        const std::string row = testing::ListRow(QuestsWindow(window).Control("questList"), 0);
        Check(row.find(CodePageText("剩余 30 天")) != std::string::npos, "the first quest's row shows its days");
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        QuestsWindow(window).PostClick("confirm");
    });
    main.Click(kQuestsButton);
    Check(shown && !IsWindow(shown), "the quests window is gone");
    Check(IsWindowEnabled(main.Handle()), "the main window takes input again");
    Check(Expiry(main) == 30, "the days taken");
}

// An error box over the window, which stays open; 取消 then forgets what was set.
void AnErrorAndCancelLeaveTheDays(MainWindow& main) {
    HWND shown = nullptr;
    std::string error;
    Then("days out of range", [&] { return main.ModalWindow(); }, [&](HWND window) {
        shown = window;
        QuestsWindow(window).PostTyping("expiryEdit", "400");
        QuestsWindow(window).PostClick("applyQuest");
    });
    Then("the error box over the window", [&] { return testing::Owned(shown, true); }, [&](HWND box) {
        error = testing::BoxText(box);
        testing::PostOk(box);
    });
    Then("the window after the error", [&] { return main.ModalWindow(); }, [&](HWND window) {
        Check(window == shown, "the window stays open after the error");
        QuestsWindow(window).PostTyping("expiryEdit", "90");
        QuestsWindow(window).PostClick("applyQuest");
        QuestsWindow(window).PostClick("cancel");
    });
    main.Click(kQuestsButton);
    CheckEqual(error, CodePageText("送 信 给 {s13}的剩余天数应在 0 到 365 之间，不能是 400"), "the error box");
    Check(Expiry(main) == 30, "取消 leaves the days as they were");
}

// The window's edits on a copy of the demo game, and its save.
void EditTheDemo(const std::string& demoDir, const std::string& screenshot) {
    testing::WithTheSaveLoaded(demoDir, [&](MainWindow& main) {
        const std::string original(host::ReadWholeFile(main.saveFile).View());
        Check(IsWindowVisible(main.Control(kQuestsButton)), "the quests are offered");
        SetTheExpiry(main, screenshot);
        const std::int32_t expiry = main.State().Save.Layout.Quests[demo::kDemoActiveQuest].Slots.SlotPos(kQuestExpirySlot);
        testing::SaveAndExpect(main, original, {{expiry, testing::LittleEndian(30, 8)}}, "the expiry 30");
    });
    // Once saved, the window is not offered: the error and 取消 on the save loaded again.
    testing::WithTheSaveLoaded(demoDir, AnErrorAndCancelLeaveTheDays);
}

// The quests window over a real game folder's save, left as its screenshot (none for the
// demo, which the edit above pictured).
void ShowTheQuests(const std::string& install, const std::string& screenshot) {
    if (screenshot.empty()) return;
    testing::WithTheSaveLoaded(install, [&](MainWindow& main) {
        Then("the quests window on the screen", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
            Check(QuestsWindow(window).Rows("questList") > 0, "the save's active quest listed");
            Check(testing::Screenshot(window, screenshot), "screenshot written");
            QuestsWindow(window).PostClick("cancel");
        });
        main.Click(kQuestsButton);
    });
}

}  // namespace

int main(int argc, char** argv) { return testing::RunWindowTest(argc, argv, "win32_quests_test", EditTheDemo, ShowTheQuests); }

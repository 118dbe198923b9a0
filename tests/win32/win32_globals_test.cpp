// The global variables window of the Windows program: the editor's own modal window over
// its main window, on a copy of the demo game. Once the demo save is loaded, 全局变量
// opens it; it is driven with window messages posted as the native controls deliver a
// user's input. Run under Wine.
//
//     win32_globals_test DEMO_DIR SCREENSHOT.png
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits.

#include "app/windows/globals_design.h"
#include "app/ui_texts.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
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

DesignedWindow GlobalsWindow(HWND window) { return {GlobalsWindowDesign(), window}; }

std::int64_t Value(const MainWindow& main, int k) { return GlobalValue(main.State().Save.Globals, k); }

std::string Row(HWND window, int row) { return testing::ListRow(GlobalsWindow(window).Control("variableList"), row); }

void ExpectTheGlobalsWindow(const MainWindow& main, HWND window) {
    const DesignedWindow globals = GlobalsWindow(window);
    Check(!IsWindowEnabled(main.Handle()), "the main window takes no input while the global variables window is open");
    CheckEqual(WindowText(window), CodePageText("全局变量"), "the window's caption");
    CheckEqual(globals.Text("valueLabel"), CodePageText("数值"), "valueLabel");
    CheckEqual(globals.Text("findVariable"), CodePageText("变量查询"), "findVariable");
    Check(globals.Rows("variableList") == demo::kDemoVariableCount, "a row for every value of the save");
    CheckEqual(Row(window, 10), "10 = 0", "a value the module does not name");
    globals.CheckControlsInside();
}

// The honour found by 变量查询 and set with 修改, kept with 确定.
void SetTheHonour(MainWindow& main, const std::string& screenshot) {
    HWND shown = nullptr;
    Then("the global variables window on the screen", [&] {
        return GlobalsWindow(main.ModalWindow()).OnTheScreen("variableList");
    }, [&](HWND window) {
        shown = window;
        ExpectTheGlobalsWindow(main, window);
        GlobalsWindow(window).PostTyping("variableSearchEdit", "honor");
        GlobalsWindow(window).PostClick("findVariable");
    });
    Then("the honour found", [&] { return main.ModalWindow(); }, [](HWND window) {
        const DesignedWindow globals = GlobalsWindow(window);
        CheckEqual(globals.Text("valueEdit"), "37", "the honour's value");
        globals.PostTyping("valueEdit", "-25");
        globals.PostClick("changeValue");
    });
    // The search typed, the value the search set and the value typed over it, all shown.
    testing::ThenExpectTheScreenUpToDate(GlobalsWindowDesign(), [&] { return main.ModalWindow(); }, {"variableSearchEdit", "valueEdit"});
    Then("the honour set on the screen", [&] { return testing::Painted(testing::Settled(main.ModalWindow())); }, [&](HWND window) {
        CheckEqual(Row(window, demo::kDemoHonor), "player_honor = -25", "the honour's row");
        CheckEqual(GlobalsWindow(window).Text("valueEdit"), "-25", "the typed value");
        CheckEqual(GlobalsWindow(window).Text("variableSearchEdit"), "honor", "the search");
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        GlobalsWindow(window).PostClick("confirm");
    });
    main.Click("Button12");
    Check(shown && !IsWindow(shown), "the global variables window is gone");
    Check(IsWindowEnabled(main.Handle()), "the main window takes input again");
    Check(Value(main, demo::kDemoHonor) == -25, "the honour taken");
}

// An error box over the window, which stays open; 取消 then forgets what was set.
void AnErrorAndCancelLeaveTheValues(MainWindow& main) {
    HWND shown = nullptr;
    std::string error;
    Then("a value that is no integer", [&] { return main.ModalWindow(); }, [&](HWND window) {
        shown = window;
        const DesignedWindow globals = GlobalsWindow(window);
        globals.PostSelect("variableList", demo::kDemoRightToRule);
        globals.PostTyping("valueEdit", "high");
        globals.PostClick("changeValue");
    });
    Then("the error box over the window", [&] { return testing::Owned(shown, true); }, [&](HWND box) {
        error = testing::BoxText(box);
        testing::PostOk(box);
    });
    Then("the window after the error", [&] { return main.ModalWindow(); }, [&](HWND window) {
        Check(window == shown, "the window stays open after the error");
        GlobalsWindow(window).PostTyping("valueEdit", "90");
        GlobalsWindow(window).PostClick("changeValue");
        GlobalsWindow(window).PostClick("cancel");
    });
    main.Click("Button12");
    CheckEqual(error,
               CodePageText("player_right_to_rule的数值应是 -9223372036854775808 到 9223372036854775807 之间的整数，不能是“high”"),
               "the error box");
    Check(Value(main, demo::kDemoRightToRule) == 15, "取消 leaves the values as they were");
}

// The window's edits on a copy of the demo game, and its save.
void EditTheDemo(const std::string& demoDir, const std::string& screenshot) {
    testing::WithTheSaveLoaded(demoDir, [&](MainWindow& main) {
        const std::string original(host::ReadWholeFile(main.saveFile).View());
        Check(IsWindowVisible(main.Control("Button12")), "the global variables are offered");
        SetTheHonour(main, screenshot);
        const std::int32_t honour = main.State().Save.Layout.GlobalVariables.SlotPos(0) + 8 * demo::kDemoHonor;
        testing::SaveAndExpect(main, original, {{honour, testing::LittleEndian(-25, 8)}}, "the honour -25");
    });
    // Once saved, the window is not offered: the error and 取消 on the save loaded again.
    testing::WithTheSaveLoaded(demoDir, AnErrorAndCancelLeaveTheValues);
}

}  // namespace

int main(int argc, char** argv) { return testing::RunWindowTest(argc, argv, "win32_globals_test", EditTheDemo); }

// The character window of the Windows program: the editor's own modal window over its
// main window, on a copy of the demo game. Once the demo save is loaded, 人物属性 opens
// it; it is driven with window messages posted as the native controls deliver a user's
// input. Run under Wine.
//
//     win32_modal_test DEMO_DIR SCREENSHOT.png
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits.

#include "app/Unit1.h"
#include "app/form2_design.h"
#include "app/form_design.h"
#include "app/ui_texts.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "tests/support/design_controls.h"
#include "tests/support/saved_bytes.h"
#include "tests/win32/win32_test_support.h"
#include "toolkit/win32/win32_app.h"
#include "toolkit/win32/win32_window.h"

#include <windows.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vantorel;
using testing::Check;
using testing::CheckEqual;
using testing::WindowText;

constexpr int kGold = 0, kLevel = 3, kLeadership = 1;

// ---- steps that run inside the message loops of the modal windows

constexpr ULONGLONG kStepTimeout = 10000;  // milliseconds
constexpr ULONGLONG kSettleTime = 500;     // milliseconds

struct Step {
    std::string what;
    std::function<HWND()> find;  // the window the step acts on, once it is there
    std::function<void(HWND)> act;
};

std::deque<Step> steps;
ULONGLONG waitingSince = 0;  // when the first step queued began to wait

// Queues a step: it runs once its window is there; when that takes too long, the test
// ends at once.
void Then(std::string what, std::function<HWND()> find, std::function<void(HWND)> act) {
    if (steps.empty()) waitingSince = GetTickCount64();
    steps.push_back({std::move(what), std::move(find), std::move(act)});
}

BOOL CALLBACK FindOwnedWindow(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || !GetWindow(window, GW_OWNER)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// A window over the main one (a box, the character window) that no step waits for ends
// the test, named with its message, once it has been open longer than a step may wait.
void FailOnForgottenWindow() {
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOwnedWindow, reinterpret_cast<LPARAM>(&window));
    if (!window || GetTickCount64() < waitingSince + kStepTimeout) return;
    const std::string name = WindowText(window) + (testing::IsDialogBox(window) ? ": " + testing::BoxText(window) : "");
    std::printf("FAILED: a window that no step expected: %s\n", SystemCodePage().ToUtf8(name).c_str());
    ExitProcess(1);
}

void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
    if (steps.empty()) {
        FailOnForgottenWindow();
        return;
    }
    const HWND window = steps.front().find();
    if (!window) {
        if (GetTickCount64() < waitingSince + kStepTimeout) return;
        std::printf("FAILED: %s: the window did not come within 10 s\n", steps.front().what.c_str());
        ExitProcess(1);
    }
    const Step step = std::move(steps.front());
    steps.pop_front();
    waitingSince = GetTickCount64();
    step.act(window);
}

// The window, once the step before ran a while ago: the screen shows what a window
// painted some moments after it painted it.
HWND Settled(HWND window) { return GetTickCount64() >= waitingSince + kSettleTime ? window : nullptr; }

// ---- finding windows

struct OwnedSearch {
    HWND owner;
    bool box;
    HWND found;
};

BOOL CALLBACK FindOwned(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<OwnedSearch*>(search);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != s.owner || testing::IsDialogBox(window) != s.box) return TRUE;
    s.found = window;
    return FALSE;
}

// The shown window of the owner: a dialog box, or another window.
HWND Owned(HWND owner, bool box) {
    OwnedSearch search{owner, box, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The native control of the character window in the design's place of the named one:
// nothing overlaps in the design.
HWND ControlOf(HWND window, const char* name) {
    const ControlDesign& d = testing::FindDesign(Form2Design(), name);
    return ChildWindowFromPointEx(window, POINT{d.left + 2, d.top + 2}, CWP_ALL);
}

std::string Text(HWND window, const char* control) { return WindowText(ControlOf(window, control)); }

// The row of the skill list that shows leadership, as the user finds it by its name; -1
// when there is none.
int LeadershipRow(HWND window) {
    const HWND list = ControlOf(window, "ListBox1");
    const int rows = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row)
        if (testing::ListRow(list, row).starts_with("skl_leadership|")) return row;
    return -1;
}

std::string LeadershipText(HWND window) { return testing::ListRow(ControlOf(window, "ListBox1"), LeadershipRow(window)); }

// ---- what the user does, as posted messages

void PostClick(HWND window, const char* button) { PostMessageA(ControlOf(window, button), BM_CLICK, 0, 0); }

void PostTyping(HWND window, const char* edit, const std::string& text) {
    const HWND control = ControlOf(window, edit);
    PostMessageA(control, EM_SETSEL, 0, -1);
    for (const char c : text) PostMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void PostSelect(HWND window, const char* list, int row) {
    const HWND control = ControlOf(window, list);
    PostMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), LBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
}

// Leadership's level, as 技能修改 sets it.
void PostLeadership(HWND window, const std::string& level) {
    PostSelect(window, "ListBox1", LeadershipRow(window));
    PostTyping(window, "Edit19", level);
    PostClick(window, "Button1");
}

void PostCloseBox(HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void PostOk(HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }

// The screen shows the window: the skill list's lime below its rows.
bool OnTheScreen(HWND window) {
    const ControlDesign& list = testing::FindDesign(Form2Design(), "ListBox1");
    POINT point{list.left + list.width / 2, list.top + list.height - 30};
    ClientToScreen(window, &point);
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour == RGB(0, 255, 0);
}

// ---- the main window

class MainWindow {
public:
    explicit MainWindow(const std::string& demo)
        : saveFile(demo + "\\Savegames\\Native\\sg00.sav"), form_(app_, demo + "\\Mount&Blade Warband\\"),
          window_(Form1Design(), form_.Controls(), app_) {
        ShowWindow(Handle(), SW_SHOW);
        UpdateWindow(Handle());
        app_.ProcessMessages();
    }
    HWND Handle() const { return window_.Handle(); }
    const Character& Player() const { return form_.State.Save.Player; }
    HWND Control(const char* name) const { return window_.ControlHandle(name); }
    // The character window while it takes input: shown, and without a box over it.
    HWND CharacterWindow() const {
        const HWND shown = Owned(Handle(), false);
        return shown && IsWindowEnabled(shown) ? shown : nullptr;
    }
    // A click on one of the main window's buttons, as the user does; it returns once the
    // button's handler has, by when every step queued for it has run.
    void Click(const char* button) {
        SendMessageA(Control(button), BM_CLICK, 0, 0);
        Check(steps.empty(), std::string("every step of ") + button + " ran");
        steps.clear();
    }

    const std::string saveFile;

private:
    Win32App app_;
    TForm1 form_;
    Win32Window window_;
};

void LoadTheDemo(MainWindow& main) {
    // The open dialog is there once it has its file name box, which the user types into.
    Then("the open dialog", [&] {
        const HWND dialog = Owned(main.Handle(), true);
        return dialog && testing::EnterFileName(dialog, main.saveFile) ? dialog : nullptr;
    }, PostOk);
    main.Click("Button1");
    CheckEqual(WindowText(main.Control("Label4")), "Vantorel", "the demo save loads");
    Check(IsWindowVisible(main.Control("Button9")), "the character is offered");
}

void ExpectTheCharacterWindow(const MainWindow& main, HWND window) {
    Check(!IsWindowEnabled(main.Handle()), "the main window takes no input while the character window is open");
    CheckEqual(WindowText(window), CodePageText("人物属性"), "the character window's caption");
    CheckEqual(Text(window, "Label7"), CodePageText("熟练度点"), "Label7");
    CheckEqual(Text(window, "Edit1"), "1830", "the demo's gold");
    CheckEqual(Text(window, "Edit3"), "47.5", "the demo's health");
    Check(SendMessageA(ControlOf(window, "ListBox1"), LB_GETCOUNT, 0, 0) == 24, "24 skill rows");
    RECT client;
    GetClientRect(window, &client);
    for (const ControlDesign& d : Form2Design().controls)
        Check(d.left + d.width <= client.right && d.top + d.height <= client.bottom, d.name + " inside the window");
}

void EditGoldAndLeadership(MainWindow& main, const std::string& screenshot) {
    HWND shown = nullptr;
    Then("the character window on the screen", [&] {
        const HWND window = main.CharacterWindow();
        return window && OnTheScreen(window) ? window : nullptr;
    }, [&](HWND window) {
        shown = window;
        ExpectTheCharacterWindow(main, window);
        PostTyping(window, "Edit1", "100000");
        PostSelect(window, "ListBox1", LeadershipRow(window));
    });
    Then("leadership's level", [&] { return main.CharacterWindow(); }, [](HWND window) {
        CheckEqual(Text(window, "Edit19"), "3", "the selected skill's level");
        PostTyping(window, "Edit19", "7");
        PostClick(window, "Button1");
    });
    Then("leadership at level 7 on the screen", [&] { return Settled(main.CharacterWindow()); }, [&](HWND window) {
        CheckEqual(LeadershipText(window), CodePageText("skl_leadership|统 御   7/10"), "leadership's row");
        CheckEqual(Text(window, "Edit1"), "100000", "the typed gold");
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        PostClick(window, "Button2");
    });
    main.Click("Button9");
    Check(shown && !IsWindow(shown), "the character window is gone");
    Check(IsWindowEnabled(main.Handle()), "the main window takes input again");
    Check(GetActiveWindow() == main.Handle(), "the main window is active again");
    CheckEqual(main.Player().FieldText[kGold], "100000", "the gold taken");
    Check(main.Player().SkillLevel[kLeadership] == 7, "leadership taken");
}

void Save(MainWindow& main, const std::string& original) {
    std::string confirmation;
    Then("the confirmation box over the main window", [&] { return Owned(main.Handle(), true); }, [&](HWND box) {
        confirmation = testing::BoxText(box);
        PostOk(box);
    });
    main.Click("Button3");
    CheckEqual(confirmation, Texts().saveConfirmed, "the confirmation, in a box of the main window again");
    CheckEqual(testing::SaveProblems(original, host::ReadWholeFile(main.saveFile), testing::GoldAndLeadershipEdit(original)),
               std::string(), "the saved file: the original with gold 100000 and leadership 7, and it walks");
}

void AnErrorLeavesTheWindowOpen(MainWindow& main) {
    HWND shown = nullptr;
    std::string error;
    Then("a level above the highest", [&] { return main.CharacterWindow(); }, [&](HWND window) {
        shown = window;
        PostTyping(window, "Edit4", "64");
        PostClick(window, "Button2");
    });
    Then("the error box over the character window", [&] { return Owned(shown, true); }, [&](HWND box) {
        error = testing::BoxText(box);
        PostOk(box);
    });
    Then("the character window after the error", [&] { return main.CharacterWindow(); }, [&](HWND window) {
        Check(window == shown, "the character window stays open after the error");
        PostTyping(window, "Edit4", "63");
        PostClick(window, "Button2");
    });
    main.Click("Button9");
    CheckEqual(error, "level must be from 1 to 63, not 64", "the error box");
    CheckEqual(main.Player().FieldText[kLevel], "63", "the level taken once it is right");
}

void TheCloseBoxLeavesTheCharacter(MainWindow& main) {
    const Character before = main.Player();
    Then("the close box", [&] { return main.CharacterWindow(); }, [](HWND window) {
        PostTyping(window, "Edit1", "7");
        PostLeadership(window, "9");
        PostCloseBox(window);
    });
    main.Click("Button9");
    Check(main.Player().FieldText == before.FieldText && main.Player().SkillLevel == before.SkillLevel,
          "the close box leaves the character as it was");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: win32_modal_test DEMO_DIR SCREENSHOT.png\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetTimer(nullptr, 0, 20, RunNextStep);
    MainWindow main(argv[1]);
    const std::string original(host::ReadWholeFile(main.saveFile).View());
    LoadTheDemo(main);
    EditGoldAndLeadership(main, argv[2]);
    Save(main, original);
    AnErrorLeavesTheWindowOpen(main);
    TheCloseBoxLeavesTheCharacter(main);
    return testing::Summary();
}

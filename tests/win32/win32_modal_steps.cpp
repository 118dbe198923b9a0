/*
 * A queue of steps drives the editor's windows: Then queues a step, a thread timer every 20 ms
 * polls the front step's find function and, once it returns a window, runs its act on it, and a
 * wait longer than 10 s ends the process with FAILED. MainWindow::Click sends a button click
 * synchronously, so the steps run inside whatever modal loop that click opens, and afterwards it
 * checks that the queue has emptied. DesignedWindow finds controls at their designed positions and
 * posts the messages a user's input would produce. WithTheSaveLoaded gives each test a main window
 * with the save loaded through the open dialog, and RunWindowTest runs the edits and then any
 * timings.
 */
#include "tests/win32/win32_modal_steps.h"

#include "app/form_design.h"
#include "app/ui_texts.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "tests/support/design_controls.h"
#include "tests/win32/win32_test_support.h"
#include "toolkit/win32/win32_brushes.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace vantorel::testing {

namespace {

// How long a step's find may keep returning null, and how long an unexpected owned window may stay
// open, both counted from waitingSince.
constexpr ULONGLONG kStepTimeout = 10000;  // milliseconds
// Settled holds its window back until this long after waitingSince: a step queued at t=0 on an
// empty queue gets its window at t≥500 ms.
constexpr ULONGLONG kSettleTime = 500;     // milliseconds

struct Step {
    std::string what;
    std::function<HWND()> find;  // the window the step acts on, once it is there
    std::function<void(HWND)> act;
};

// Then adds steps at the back, RunStep removes them from the front, and Click checks that the
// queue is empty and clears it.
std::deque<Step> steps;
// Reset whenever a step acts and whenever a step is queued onto an empty queue.
ULONGLONG waitingSince = 0;  // when the first step queued began to wait

// Returning FALSE stops the enumeration at the first visible window that has an owner.
BOOL CALLBACK FindOwnedWindow(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || !GetWindow(window, GW_OWNER)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// A window over the main one (a box, a window of the editor's) that no step waits for
// ends the test, named with its message, once it has been open longer than a step may wait.
void FailOnForgottenWindow() {
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOwnedWindow, reinterpret_cast<LPARAM>(&window));
    // With no step queued, waitingSince still holds the time of the last act, so a window left
    // open after it gets 10 s from then.
    if (!window || GetTickCount64() < waitingSince + kStepTimeout) return;
    const std::string name = WindowText(window) + (IsDialogBox(window) ? ": " + BoxText(window) : "");
    std::printf("FAILED: a window that no step expected: %s\n", SystemCodePage().ToUtf8(name).c_str());
    ExitProcess(1);
}

void RunStep() {
    const HWND window = steps.front().find();
    // A null window means not yet: the next timer tick asks again.
    if (!window) {
        if (GetTickCount64() < waitingSince + kStepTimeout) return;
        std::printf("FAILED: %s: the window did not come within 10 s\n", steps.front().what.c_str());
        ExitProcess(1);
    }
    // The step is popped before it acts, so an act that queues further steps starts them counting
    // from now rather than from an old time.
    const Step step = std::move(steps.front());
    steps.pop_front();
    waitingSince = GetTickCount64();
    step.act(window);
}

// The system drops an exception that leaves a timer's callback, and the test would wait
// for its time-out without a word: a step that throws (a control the design does not
// have) ends the test with the step's name and the error.
void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
    if (steps.empty()) {
        FailOnForgottenWindow();
        return;
    }
    // Copied first, because RunStep moves the step out of the queue before acting.
    const std::string what = steps.front().what;
    try {
        RunStep();
    } catch (const std::exception& error) {
        std::printf("FAILED: %s: %s\n", what.c_str(), error.what());
        ExitProcess(1);
    }
}

struct OwnedSearch {
    HWND owner;
    bool box;
    HWND found;
};

BOOL CALLBACK FindOwned(HWND window, LPARAM search) {
    auto& s = *reinterpret_cast<OwnedSearch*>(search);
    // The box flag must match IsDialogBox, so one search finds either the editor's own window or a
    // box and never mistakes one for the other.
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != s.owner || IsDialogBox(window) != s.box) return TRUE;
    s.found = window;
    return FALSE;
}

}  // namespace

// A thread timer with no window fires in any message loop the thread runs, including the modal
// loops opened by Click.
void StartSteps() { SetTimer(nullptr, 0, 20, RunNextStep); }

void Then(std::string what, std::function<HWND()> find, std::function<void(HWND)> act) {
    if (steps.empty()) waitingSince = GetTickCount64();
    steps.push_back({std::move(what), std::move(find), std::move(act)});
}

// Passes a null window through unchanged and delays only a found one.
HWND Settled(HWND window) { return GetTickCount64() >= waitingSince + kSettleTime ? window : nullptr; }

// HIWORD gives the message kinds currently queued, so this returns null while any WM_PAINT is
// still pending for the thread.
HWND Painted(HWND window) { return window && !(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) ? window : nullptr; }

HWND Owned(HWND owner, bool box) {
    OwnedSearch search{owner, box, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Pixels taken as shown, then invalidated and compared once repainted: equal pictures mean the
// screen already showed what the control paints. The shared vector carries them between the two
// acts, which outlive this call; design is captured by reference and must outlive the queued
// steps.
void ThenExpectTheScreenUpToDate(const FormDesign& design, const std::function<HWND()>& find,
                                 const std::vector<const char*>& controls) {
    // The caret blinks; hidden a step before, it is in neither picture of the controls.
    const auto painted = [find] { return Painted(Settled(find())); };
    Then("the caret hidden", painted, [](HWND) { HideCaret(nullptr); });
    auto shown = std::make_shared<std::vector<std::vector<std::uint8_t>>>();
    Then("the controls as the screen shows them", painted, [&design, controls, shown](HWND window) {
        for (const char* name : controls) {
            const HWND control = DesignedWindow{design, window}.Control(name);
            shown->push_back(ScreenPixels(control));
            RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
    });
    Then("the controls painted afresh", painted, [&design, controls, shown](HWND window) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            Check(ScreenPixels(DesignedWindow{design, window}.Control(controls[i])) == (*shown)[i],
                  std::string(controls[i]) + " on the screen as it paints itself afresh");
        ShowCaret(nullptr);
    });
}

// The command a box receives when its OK button is pressed.
void PostOk(HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }

// ---- a window of the editor's own

HWND DesignedWindow::Control(const char* name) const {
    // The child 2 px inside the control's designed top-left corner, in client coordinates; CWP_ALL
    // also finds hidden and disabled controls.
    const ControlDesign& d = FindDesign(design, name);
    return ChildWindowFromPointEx(window, POINT{d.left + 2, d.top + 2}, CWP_ALL);
}

std::string DesignedWindow::Text(const char* name) const { return WindowText(Control(name)); }

void DesignedWindow::PostClick(const char* button) const { PostMessageA(Control(button), BM_CLICK, 0, 0); }

void DesignedWindow::PostTyping(const char* edit, const std::string& text) const {
    const HWND control = Control(edit);
    // Selecting everything first makes the characters replace the old text, as typing over it
    // would; the last argument is a repeat count of 1.
    PostMessageA(control, EM_SETSEL, 0, -1);
    for (const char c : text) PostMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void DesignedWindow::CommitText(const char* edit, const std::string& text) const {
    const HWND control = Control(edit);
    // Sent rather than posted, so the text is in place before this returns.
    SendMessageA(control, EM_SETSEL, 0, -1);
    SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void DesignedWindow::PostSelect(const char* list, int row) const {
    const HWND control = Control(list);
    PostMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // LB_SETCURSEL does not notify the parent, so the notification a user's click would produce is
    // posted to the window.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), LBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
}

void DesignedWindow::PostCloseBox() const { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

int DesignedWindow::Rows(const char* list) const { return static_cast<int>(SendMessageA(Control(list), LB_GETCOUNT, 0, 0)); }

HWND DesignedWindow::OnTheScreen(const char* list) const {
    if (!window) return nullptr;
    const ControlDesign& d = FindDesign(design, list);
    // A point 30 px above the list's bottom edge, centred; the window counts as shown once that
    // screen pixel has the design's colour, and never if the design gives no colour.
    POINT point{d.left + d.width / 2, d.top + d.height - 30};
    ClientToScreen(window, &point);
    const HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return d.color && colour == NativeColour(*d.color) ? window : nullptr;
}

void DesignedWindow::CheckControlsInside() const {
    RECT client;
    GetClientRect(window, &client);
    for (const ControlDesign& d : design.controls)
        Check(d.left + d.width <= client.right && d.top + d.height <= client.bottom, d.name + " inside the window");
}

// ---- the main window

MainWindow::MainWindow(const std::string& folder)
    : saveFile(folder + "\\Savegames\\Native\\sg00.sav"), form_(app_, folder + "\\Mount&Blade Warband\\"),
      window_(Form1Design(), form_.Controls(), app_) {
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    // The main window is drawn before any step looks at it.
    app_.ProcessMessages();
}

HWND MainWindow::ModalWindow() const {
    const HWND shown = Owned(Handle(), false);
    // A window disabled under its own box is not returned, so steps waiting on it wait until the
    // box is gone.
    return shown && IsWindowEnabled(shown) ? shown : nullptr;
}

void MainWindow::Click(const char* button) {
    // Returns only after the button's handler, and any modal window it opened, has finished; every
    // step queued before this call must have run by then.
    SendMessageA(Control(button), BM_CLICK, 0, 0);
    Check(steps.empty(), std::string("every step of ") + button + " ran");
    steps.clear();
}

namespace {

// The open dialog answered with the folder's save; the load ends with the editing state.
void LoadTheSave(MainWindow& main) {
    // The open dialog is there once it has its file name box, which the user types into.
    Then("the open dialog", [&] {
        const HWND dialog = Owned(main.Handle(), true);
        // The dialog counts as found only once its file name box accepts the save's path.
        return dialog && EnterFileName(dialog, main.saveFile) ? dialog : nullptr;
    }, PostOk);
    main.Click("Button1");
    CheckEqual(WindowText(main.Control("Label4")), "Vantorel", "the save loads: " + main.saveFile);
}

}  // namespace

void SaveAndConfirm(MainWindow& main) {
    std::string confirmation;
    Then("the confirmation box over the main window", [&] { return Owned(main.Handle(), true); }, [&](HWND box) {
        confirmation = BoxText(box);
        PostOk(box);
    });
    main.Click("Button3");
    CheckEqual(confirmation, Texts().saveConfirmed, "the confirmation, in a box of the main window again");
    // After a save, the buttons that open the four editing windows must all be disabled.
    for (const char* button : {"Button9", "Button10", "Button11", "Button12"})
        Check(!IsWindowEnabled(main.Control(button)), std::string(button) + " disabled after the save: its window takes no edit");
}

void SaveAndExpect(MainWindow& main, const std::string& original, const std::vector<BytesAt>& changes,
                   const std::string& what) {
    SaveAndConfirm(main);
    // An empty string from SaveProblems means the saved file matched the original with exactly
    // these changes.
    CheckEqual(SaveProblems(original, host::ReadWholeFile(main.saveFile).View(), changes), std::string(),
               "the saved file: the original with " + what + ", and it walks");
}

void WithTheSaveLoaded(const std::string& folder, const std::function<void(MainWindow&)>& use) {
    {
        MainWindow main(folder);
        LoadTheSave(main);
        use(main);
    }
    ForgetQuit();
}

void PrintTiming(const std::string& what, const std::vector<double>& times, const std::string& folder) {
    const Spread spread = SpreadOf(times);
    std::printf("%s: %.0f ms (median of %d, %.0f to %.0f) for %s\n", what.c_str(), spread.median,
                static_cast<int>(times.size()), spread.least, spread.most, folder.c_str());
}

int RunWindowTest(int argc, char** argv, const char* name, const WindowEdit& edit, const WindowTiming& time) {
    if (argc < 3) {
        std::printf("usage: %s DEMO_DIR SCREENSHOT.png%s\n", name, time ? " [TIMING_INSTALLS...]" : "");
        return 2;
    }
    // Unbuffered, so a FAILED line printed just before ExitProcess is not lost in a buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The timer has to be running before edit, whose clicks rely on it to run their steps.
    StartSteps();
    const std::string screenshot = argv[2];
    edit(argv[1], screenshot);
    if (time) {
        // First the demo's short lists: beside them, the whole lists show what their rows cost.
        time(argv[1], "");
        // For example, "shot.png" with the folder "C:\games\Full" gives "shot-Full.png".
        const std::string base = screenshot.substr(0, screenshot.rfind('.'));
        for (int i = 3; i < argc; ++i) {
            const std::string folder = argv[i];
            time(folder, base + "-" + folder.substr(folder.find_last_of('\\') + 1) + ".png");
        }
    }
    return Summary();
}

}  // namespace vantorel::testing

#pragma once
// What the Windows tests of the editor's own modal windows share: steps that run inside
// the message loops of the modal windows once their window is there, the windows over
// the main one, the controls of such a window where its design puts them, the input a
// user gives them as posted messages, the main window on a copy of a game folder, the
// timings of an opening, and the run of such a test.

#include "app/Unit1.h"
#include "tests/support/saved_bytes.h"
#include "toolkit/design.h"
#include "toolkit/win32/win32_app.h"
#include "toolkit/win32/win32_window.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace vantorel::testing {

// Runs the queued steps from a timer of the thread, every 20 ms; a window over the main
// one that no step waits for ends the test once it has been open longer than a step may
// wait (10 s).
void StartSteps();
// Queues a step: it runs once find gives its window; when that takes longer than 10 s,
// the test ends at once.
void Then(std::string what, std::function<HWND()> find, std::function<void(HWND)> act);
// The window, once the step before ran a while ago: the screen shows what a window
// painted some moments after it painted it.
HWND Settled(HWND window);
// The window, once the thread has painted all it shows: then it has drawn the window
// and its controls with their rows.
HWND Painted(HWND window);

// Three steps on the named controls of the window that find gives, once it is painted:
// the caret hidden, the pixels the screen shows of the controls kept and the controls
// made to paint afresh, and then the same pixels on the screen again. A paint that was
// lost (a text typed or set that the screen never showed) makes them differ.
void ThenExpectTheScreenUpToDate(const FormDesign& design, const std::function<HWND()>& find,
                                 const std::vector<const char*>& controls);

// The shown window of the owner: a dialog box, or another window; nullptr for none.
HWND Owned(HWND owner, bool box);

void PostOk(HWND box);

// A window of the editor's own over the main one. Its native controls are found in the
// design's places of the named ones: nothing overlaps in the design.
struct DesignedWindow {
    const FormDesign& design;
    HWND window;

    HWND Control(const char* name) const;
    std::string Text(const char* name) const;
    // What the user does, as posted messages.
    void PostClick(const char* button) const;
    void PostTyping(const char* edit, const std::string& text) const;
    // Chinese text as an input method commits it: the edit's whole text replaced at once
    // (the edit of a program in a code page takes no Chinese character typed as two
    // bytes under Wine).
    void CommitText(const char* edit, const std::string& text) const;
    void PostSelect(const char* list, int row) const;
    void PostCloseBox() const;
    int Rows(const char* list) const;
    // The window, once the screen shows it: the list's colour below its rows; nullptr
    // before, or for no window.
    HWND OnTheScreen(const char* list) const;
    // Checks that every control of the design lies inside the window's client area.
    void CheckControlsInside() const;
};

// The main window on a copy of the demo game, or on a game folder of the same layout.
class MainWindow {
public:
    explicit MainWindow(const std::string& folder);
    HWND Handle() const { return window_.Handle(); }
    HWND Control(const char* name) const { return window_.ControlHandle(name); }
    const EditorState& State() const { return form_.State; }
    // The window over the main one while it takes input: shown, and without a box over it.
    HWND ModalWindow() const;
    // A click on one of the main window's buttons, as the user does; it returns once the
    // button's handler has, by when every step queued for it has run.
    void Click(const char* button);

    const std::string saveFile;

private:
    Win32App app_;
    TForm1 form_;
    Win32Window window_;
};

// 保存存档 and its confirmation, in a box of the main window; then the buttons of the
// windows over the main one are disabled.
void SaveAndConfirm(MainWindow& main);
// The same, and the file is then the original with these changes and walks; what names
// the changes.
void SaveAndExpect(MainWindow& main, const std::string& original, const std::vector<BytesAt>& changes,
                   const std::string& what);

// A fresh main window with the folder's save loaded through the open dialog, for use; the
// window closes after it.
void WithTheSaveLoaded(const std::string& folder, const std::function<void(MainWindow&)>& use);

// How many times a timing opens its window, and what it prints of them for a game folder.
inline constexpr int kTimedOpenings = 5;
void PrintTiming(const std::string& what, const std::vector<double>& times, const std::string& folder);

// The whole of a test of such a window, run as NAME DEMO_DIR SCREENSHOT.png, and with
// time as NAME DEMO_DIR SCREENSHOT.png [TIMING_INSTALLS...]: edit on the copy of the demo
// game, then time on the demo and on each further folder; the exit status. Each further
// folder also gets a screenshot, named after SCREENSHOT.png and the folder
// (wine-window-native.png for the folder native); the demo's timing gets none.
using WindowEdit = std::function<void(const std::string& demo, const std::string& screenshot)>;
using WindowTiming = std::function<void(const std::string& folder, const std::string& screenshot)>;
int RunWindowTest(int argc, char** argv, const char* name, const WindowEdit& edit, const WindowTiming& time = nullptr);

}  // namespace vantorel::testing

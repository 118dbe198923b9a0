// The Windows program's window driven with window messages, as the native controls
// deliver a user's input: the real window of the Win32 backend, run under Wine.
//
//     win32_window_test DEMO_DIR SCREENSHOT.png [TIMING_INSTALLS...]
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits. Each TIMING_INSTALLS folder has the same layout and is loaded
// once to time the whole load in the window.

#include "app/Unit1.h"
#include "app/form_design.h"
#include "app/ui_texts.h"
#include "platform/host_fs.h"
#include "tests/support/demo_edit.h"
#include "tests/support/initial_state.h"
#include "tests/win32/win32_test_support.h"
#include "toolkit/win32/win32_app.h"
#include "toolkit/win32/win32_window.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace vantorel;
using testing::Check;
using testing::CheckEqual;
using testing::ForgetQuit;
using testing::Milliseconds;
using testing::Ticks;

// ---- answering the modal windows that a command opens

std::function<bool(HWND)> pendingAnswer;

BOOL CALLBACK AnswerIfDialog(HWND window, LPARAM) {
    if (!testing::IsDialogBox(window) || !IsWindowVisible(window)) return TRUE;
    if (pendingAnswer && pendingAnswer(window)) pendingAnswer = nullptr;
    return FALSE;
}

void CALLBACK LookForDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (pendingAnswer) EnumThreadWindows(GetCurrentThreadId(), AnswerIfDialog, 0);
}

// The next dialog gets this answer; true when it was answered.
void WhenDialog(std::function<bool(HWND)> answer) { pendingAnswer = std::move(answer); }

void AnswerOpenDialog(const std::string& file) {
    WhenDialog([file](HWND dialog) {
        if (!testing::EnterFileName(dialog, file)) return false;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return true;
    });
}

void AnswerMessageBox(std::string* text) {
    WhenDialog([text](HWND box) {
        *text = testing::BoxText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    });
}

// ---- the window

class Window {
public:
    explicit Window(const std::string& install) : form_(app_, install + "\\Mount&Blade Warband\\"), window_(Form1Design(), form_.Controls(), app_) {
        ShowWindow(window_.Handle(), SW_SHOW);
        UpdateWindow(window_.Handle());
        app_.ProcessMessages();
    }

    HWND Control(const char* name) const { return window_.ControlHandle(name); }
    HWND Handle() const { return window_.Handle(); }

    std::string Text(const char* name) const { return testing::WindowText(Control(name)); }
    bool Visible(const char* name) const { return IsWindowVisible(Control(name)); }
    bool Enabled(const char* name) const { return IsWindowEnabled(Control(name)); }
    int Rows(const char* name) const { return static_cast<int>(SendMessageA(Control(name), LB_GETCOUNT, 0, 0)); }
    int Selected(const char* name) const { return static_cast<int>(SendMessageA(Control(name), LB_GETCURSEL, 0, 0)); }
    std::string Row(const char* name, int row) const { return testing::ListRow(Control(name), row); }

    // What a click, a row chosen with the mouse, and typed text send to the window.
    void Click(const char* name) { SendMessageA(Control(name), BM_CLICK, 0, 0); Settle(); }
    void Select(const char* name, int row) {
        const HWND list = Control(name);
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageA(Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        Settle();
    }
    void Type(const char* name, const std::string& text) { SetWindowTextA(Control(name), text.c_str()); Settle(); }

    void Settle() {
        for (int i = 0; i < 5; ++i) {
            app_.ProcessMessages();
            Sleep(5);
        }
    }

    // What the screen shows of the window once it has repainted.
    bool Screenshot(const std::string& path) {
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        Settle();
        return testing::Screenshot(Handle(), path);
    }

    Win32App& App() { return app_; }

private:
    Win32App app_;
    TForm1 form_;
    Win32Window window_;
};

std::string ReadFile(const std::string& path) { return std::string(host::ReadWholeFile(path).View()); }

void InitialState(Window& w) {
    for (const testing::InitialControl& c : testing::Form1InitialState()) {
        Check(w.Visible(c.name) == c.visible, std::string(c.name) + (c.visible ? " shown" : " hidden") + " at start");
        Check(w.Enabled(c.name) == c.enabled, std::string(c.name) + (c.enabled ? " enabled" : " disabled") + " at start");
        CheckEqual(w.Text(c.name), CodePageText(c.text), std::string(c.name) + " text at start");
    }
    Check(w.Rows("ListBox1") == 0, "no item rows at start");
    Check((GetWindowLongA(w.Control("Edit1"), GWL_STYLE) & ES_READONLY) != 0, "Edit1 read-only");
    CheckEqual(testing::WindowText(w.Handle()), "Form1", "window caption");
    RECT rect;
    GetWindowRect(w.Handle(), &rect);
    Check(rect.left == 223 && rect.top == 120 && rect.right - rect.left == 848 && rect.bottom - rect.top == 578,
          "window at 223,120, 848 x 578 outside");
    Check((GetWindowLongA(w.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0, "translucent window");
}

int FontHeight(HWND window, HFONT font) {
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return static_cast<int>(metrics.tmHeight);
}

// The font in the system code page's script, from which the characters it lacks are drawn.
HFONT InSystemScript(HFONT font) {
    LOGFONTA description{};
    GetObjectA(font, sizeof description, &description);
    CHARSETINFO info{};
    TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<ULONG_PTR>(GetACP())), &info, TCI_SRCCODEPAGE);
    description.lfCharSet = static_cast<BYTE>(info.ciCharset);
    return CreateFontIndirectA(&description);
}

// The rows are as tall as the design's, or as the characters of the list font and of its
// Chinese counterpart where they need more, so that no lower stroke is cut off.
void ListRowsHoldTheirFont(Window& w) {
    for (const char* name : {"ListBox1", "ListBox2", "ListBox3", "ListBox4", "ListBox5"}) {
        const HWND list = w.Control(name);
        const auto font = reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0));
        const HFONT script = InSystemScript(font);
        const int characters = std::max(FontHeight(list, font), FontHeight(list, script));
        DeleteObject(script);
        const int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        Check(height == std::max(Form1Design().listItemHeight, characters),
              std::string(name) + " rows " + std::to_string(height) + " pixels for characters of " + std::to_string(characters));
    }
}

// The labels beside the member and troop lists reach under them and are clipped there.
void LabelsStayUnderTheLists(Window& w) {
    for (const auto& [label, list] : {std::pair{"Label7", "ListBox4"}, std::pair{"Label6", "ListBox5"}}) {
        RECT labelRect, listRect, overlap;
        GetWindowRect(w.Control(label), &labelRect);
        GetWindowRect(w.Control(list), &listRect);
        Check(IntersectRect(&overlap, &labelRect, &listRect) != 0, std::string(label) + " reaches under " + list);
        Check((GetWindowLongA(w.Control(label), GWL_STYLE) & WS_CLIPSIBLINGS) != 0, std::string(label) + " clips its siblings");
        bool below = false;
        for (HWND next = GetWindow(w.Control(list), GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
            below = below || next == w.Control(label);
        Check(below, std::string(label) + " lies beneath " + list);
    }
}

// The brush an edit is painted with, as the edit asks its window for it.
COLORREF EditColour(Window& w, const char* name) {
    const HWND edit = w.Control(name);
    const HDC dc = GetDC(edit);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(w.Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    ReleaseDC(edit, dc);
    LOGBRUSH colour{};
    GetObjectA(brush, sizeof colour, &colour);
    return colour.lbColor;
}

void SearchEditsAreWhite(Window& w) {
    for (const char* name : {"Edit6", "Edit7"})
        Check(EditColour(w, name) == GetSysColor(COLOR_WINDOW), std::string(name) + " painted in the window colour");
}

void EditAndSave(Window& w, const std::string& demo, const std::string& screenshot) {
    const std::string saveFile = demo + "\\Savegames\\Native\\sg00.sav";
    const std::string original = ReadFile(saveFile);
    AnswerOpenDialog(saveFile);
    w.Click("Button1");
    CheckEqual(w.Text("Label4"), "Vantorel", "load complete");
    Check(!w.Enabled("Button1"), "Button1 disabled after the load");
    Check(w.Rows("ListBox2") == 96 && w.Selected("ListBox2") == 0, "96 slot rows, slot 1 selected");
    Check(w.Rows("ListBox1") == 32 && w.Rows("ListBox5") == 39 && w.Rows("ListBox4") == 7, "catalogue and member rows");
    CheckEqual(w.Row("ListBox4", 5), CodePageText("俘虏trp_looter|劫 匪"), "a prisoner's member row");
    CheckEqual(w.Text("Edit2"), CodePageText("itm_long_sword|长 剑"), "slot 1's item");
    CheckEqual(w.Text("Edit5"), "1250", "renown");
    CheckEqual(w.Text("Button5"), CodePageText("降为俘虏"), "prisoner button");
    for (const char* shown : {"ListBox1", "ListBox3", "ListBox4", "ListBox5", "Edit4", "Edit5", "Edit6", "Edit7", "Button5", "Button6", "Button7", "Button8"})
        Check(w.Visible(shown), std::string(shown) + " shown after the load");
    SearchEditsAreWhite(w);
    Check(w.Screenshot(screenshot), "screenshot written");

    w.Select("ListBox2", 11);
    CheckEqual(w.Text("Edit1"), "12", "slot 12 shown");
    w.Type("Edit7", CodePageText("战马"));
    w.Click("Button8");
    Check(w.Selected("ListBox1") == 28, "item search finds the charger");
    w.Select("ListBox3", 15);
    w.Click("Button2");
    CheckEqual(w.Text("Edit2"), CodePageText("itm_charger|战 马"), "slot 12 changed");

    w.Select("ListBox4", 1);
    w.Type("Edit6", CodePageText("海寇"));
    w.Click("Button7");
    Check(w.Selected("ListBox5") == 31, "troop search finds the sea raiders");
    w.Type("Edit4", "40");
    w.Click("Button4");
    CheckEqual(w.Row("ListBox4", 1), CodePageText("trp_sea_raider|海 寇"), "member 2 changed");

    w.Select("ListBox4", 2);
    w.Click("Button5");
    CheckEqual(w.Row("ListBox4", 4), CodePageText("俘虏trp_vaegir_archer|维 吉 亚 弓 箭 手"), "the archers made prisoners");

    std::string error;
    w.Type("Edit5", "abc");
    AnswerMessageBox(&error);
    w.Click("Button6");
    CheckEqual(error, "'abc' is not a valid integer value", "error box");
    w.Type("Edit5", "5000");
    w.Click("Button6");

    std::string confirmation;
    AnswerMessageBox(&confirmation);
    w.Click("Button3");
    CheckEqual(confirmation, Texts().saveConfirmed, "confirmation");
    Check(!w.Enabled("Button2") && !w.Enabled("Button3"), "slot and save buttons disabled after the save");

    const std::string problems = testing::SaveProblems(original, ReadFile(saveFile), testing::DemoWindowEdit());
    Check(problems.empty(), "the save walks and holds exactly the edit: " + problems);
}

// ---- timing the load

// How long the window's thread leaves its queue unlooked at: another thread keeps one
// message posted to it, and each time the thread takes that message, the time since it
// last took one is noted and the next may be posted.
class QueueWatch {
public:
    QueueWatch() : thread_(GetCurrentThreadId()) {
        active_ = this;
        hook_ = SetWindowsHookExA(WH_GETMESSAGE, Taken, nullptr, thread_);
        poster_ = std::thread([this] { KeepOnePosted(); });
    }
    ~QueueWatch() {
        stop_ = true;
        poster_.join();
        UnhookWindowsHookEx(hook_);
        active_ = nullptr;
    }
    QueueWatch(const QueueWatch&) = delete;
    QueueWatch& operator=(const QueueWatch&) = delete;

    void Start() {
        lastTaken_ = Ticks();
        longest_ = 0;
    }
    double LongestMs() const { return Milliseconds(longest_); }
    double SinceLastTakenMs() const { return Milliseconds(Ticks() - lastTaken_); }

private:
    static constexpr UINT kWatchMessage = WM_APP + 7;

    static LRESULT CALLBACK Taken(int code, WPARAM removal, LPARAM message) {
        const MSG& taken = *reinterpret_cast<const MSG*>(message);
        if (code == HC_ACTION && removal == PM_REMOVE && taken.message == kWatchMessage && active_) active_->NoteTaken();
        return CallNextHookEx(nullptr, code, removal, message);
    }
    void NoteTaken() {
        const LONGLONG now = Ticks();
        longest_ = std::max(longest_, now - lastTaken_);
        lastTaken_ = now;
        posted_ = false;
    }
    void KeepOnePosted() {
        while (!stop_) {
            if (!posted_.exchange(true)) PostThreadMessageA(thread_, kWatchMessage, 0, 0);
            Sleep(1);
        }
    }

    static inline QueueWatch* active_ = nullptr;
    const DWORD thread_;
    HHOOK hook_ = nullptr;
    std::thread poster_;
    std::atomic<bool> stop_{false}, posted_{false};
    LONGLONG lastTaken_ = 0, longest_ = 0;
};

struct TimedLoad {
    double ms = 0;
    double longestUnlooked = 0;  // ms without a look at the queue in the load's handler
    double finalUpdate = 0;      // ms from its last look to the end: the window's update
    int items = 0, troops = 0;
};

// Loads the install's save in a fresh window, timed from the moment the open dialog is
// answered to the final state.
TimedLoad LoadInFreshWindow(const std::string& install) {
    TimedLoad load;
    {
        Window w(install);
        LONGLONG answered = 0;
        const std::string file = install + "\\Savegames\\Native\\sg00.sav";
        QueueWatch watch;
        WhenDialog([&answered, &watch, file](HWND dialog) {
            if (!testing::EnterFileName(dialog, file)) return false;
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            answered = Ticks();
            watch.Start();
            return true;
        });
        SendMessageA(w.Control("Button1"), BM_CLICK, 0, 0);
        load.ms = Milliseconds(Ticks() - answered);
        load.finalUpdate = watch.SinceLastTakenMs();
        load.longestUnlooked = watch.LongestMs();
        Check(w.Text("Label4") == "Vantorel", "timed load complete: " + install);
        load.items = w.Rows("ListBox1");
        load.troops = w.Rows("ListBox5");
    }
    ForgetQuit();
    return load;
}

// The median of several loads, each in a fresh window.
void TimeLoad(const std::string& install) {
    constexpr int kLoads = 9;
    std::vector<double> times, unlooked, finalUpdates;
    TimedLoad load;
    for (int i = 0; i < kLoads; ++i) {
        load = LoadInFreshWindow(install);
        times.push_back(load.ms);
        unlooked.push_back(load.longestUnlooked);
        finalUpdates.push_back(load.finalUpdate);
    }
    const testing::Spread whole = testing::SpreadOf(times), unlookedSpread = testing::SpreadOf(unlooked);
    std::printf("whole load in the window, after the dialog: %.0f ms (%d items, %d troops; median of %d, %.0f to %.0f) for %s\n",
                whole.median, load.items, load.troops, kLoads, whole.least, whole.most, install.c_str());
    std::printf("  longest time without a look at the messages during the load: %.0f ms (median; %.0f to %.0f); "
                "then the window's final update: %.0f ms\n",
                unlookedSpread.median, unlookedSpread.least, unlookedSpread.most, testing::SpreadOf(finalUpdates).median);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: win32_window_test DEMO_DIR SCREENSHOT.png [TIMING_INSTALLS...]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetTimer(nullptr, 0, 50, LookForDialog);
    {
        Window w(argv[1]);
        InitialState(w);
        ListRowsHoldTheirFont(w);
        LabelsStayUnderTheLists(w);
        EditAndSave(w, argv[1], argv[2]);
    }
    ForgetQuit();
    for (int i = 3; i < argc; ++i) TimeLoad(argv[i]);
    return testing::Summary();
}

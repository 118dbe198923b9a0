// The Windows program's window driven with window messages, as the native controls
// deliver a user's input: the real window of the Win32 backend, run under Wine.
//
//     win32_window_test DEMO_DIR SCREENSHOT.png [TIMING_INSTALLS...]
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits. Each TIMING_INSTALLS folder has the same layout and is loaded
// once to time the whole load in the window. SCREENSHOT-colours.png beside it shows a
// window of controls in other colours.

#include "app/Unit1.h"
#include "app/form_design.h"
#include "app/ui_texts.h"
#include "platform/host_fs.h"
#include "save/save_layout.h"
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
#include <map>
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

// ---- the colours of the design

const ControlDesign& Form1Control(const char* name) {
    const auto& controls = Form1Design().controls;
    return *std::find_if(controls.begin(), controls.end(), [&](const ControlDesign& c) { return c.name == name; });
}

// The message with which a native control of the design asks its window for its colours.
UINT ColourMessage(const ControlDesign& d) {
    if (d.kind == ControlKind::ListBox) return WM_CTLCOLORLISTBOX;
    if (d.kind == ControlKind::Edit && !d.readOnly) return WM_CTLCOLOREDIT;
    return WM_CTLCOLORSTATIC;  // labels and read-only edits
}

constexpr COLORREF kUnset = RGB(1, 2, 3);

struct GivenColours {
    HBRUSH brush;
    COLORREF brushColour, background, text;
};

// What the window gives the control to paint with: its brush, and the background and
// text colours it sets on a device context that starts with neither (kUnset).
GivenColours ColoursGiven(HWND window, HWND control, const ControlDesign& d) {
    const HDC dc = GetDC(control);
    SetBkColor(dc, kUnset);
    SetTextColor(dc, kUnset);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(window, ColourMessage(d), reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    LOGBRUSH colour{};
    GetObjectA(brush, sizeof colour, &colour);
    const GivenColours given{brush, colour.lbColor, GetBkColor(dc), GetTextColor(dc)};
    ReleaseDC(control, dc);
    return given;
}

COLORREF DesignColour(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::string Hex(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// Every control with colours in the design gets them: its background, and its text
// where the design gives a text colour.
void CheckDesignColoursGiven(HWND window, HWND control, const ControlDesign& d) {
    const GivenColours given = ColoursGiven(window, control, d);
    if (d.color) {
        Check(given.brushColour == DesignColour(*d.color), d.name + " background brush in the design's colour, not " + Hex(given.brushColour));
        Check(given.background == DesignColour(*d.color), d.name + " text background in the design's colour, not " + Hex(given.background));
    }
    if (d.font.color) Check(given.text == DesignColour(*d.font.color), d.name + " text in the design's colour, not " + Hex(given.text));
}

void ControlsGetTheDesignsColours(Window& w) {
    for (const ControlDesign& d : Form1Design().controls)
        if (d.color || d.font.color) CheckDesignColoursGiven(w.Handle(), w.Control(d.name.c_str()), d);
}

// The search edits, which have no colour in the design, take the system's window colour.
void SearchEditsAreWhite(Window& w) {
    for (const char* name : {"Edit6", "Edit7"})
        Check(ColoursGiven(w.Handle(), w.Control(name), Form1Control(name)).brushColour == GetSysColor(COLOR_WINDOW),
              std::string(name) + " painted in the window colour");
}

// A pixel of the control's background as painted: at the bottom right of its client
// area, or the bottom left for a label, which the lists it reaches under cover on the right.
COLORREF BackgroundPixel(HWND control, ControlKind kind) {
    RECT client;
    GetClientRect(control, &client);
    const HDC dc = GetDC(control);
    const COLORREF pixel = GetPixel(dc, kind == ControlKind::Label ? 1 : client.right - 2, client.bottom - 2);
    ReleaseDC(control, dc);
    return pixel;
}

void CheckPainted(HWND control, const ControlDesign& d, COLORREF colour) {
    const COLORREF painted = BackgroundPixel(control, d.kind);
    Check(painted == colour, d.name + " painted in " + Hex(colour) + ", not " + Hex(painted));
}

// What the window shows once painted: the controls whose texts leave that corner clear in
// the design's colour, a label without a colour of its own in the window's background.
void ThePaintedColoursAreTheDesigns(Window& w) {
    for (const char* name : {"ListBox2", "ListBox3", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5"})
        CheckPainted(w.Control(name), Form1Control(name), DesignColour(*Form1Control(name).color));
    CheckPainted(w.Control("Label7"), Form1Control("Label7"), GetSysColor(Form1Design().backgroundSystemColor));
}

// A window of controls in colours of their own, two sharing one, and controls with none,
// which keep the system's: each is painted in its colours, a colour has one brush, and
// the brushes go with the window. The window is left as the screenshot.
void AnyDesignsColoursArePainted(const std::string& screenshot) {
    const FontDesign font{"MS Sans Serif", 11};
    const FontDesign yellow{"MS Sans Serif", 11, false, FontCharset::Default, 0xFFFF00};
    const FontDesign red{"MS Sans Serif", 11, false, FontCharset::Default, 0xCC0000};
    FormDesign design{"Colours", 40, 40, 420, 220, COLOR_BTNFACE, 255, font, 13, 0, "", {}};
    auto& c = design.controls;
    c.push_back({ControlKind::Label, "BlueLabel", 8, 8, 120, 20, "label", yellow, 0x336699});
    c.push_back({ControlKind::Label, "PlainLabel", 8, 32, 120, 20, "label", red});
    c.push_back({ControlKind::Edit, "OrangeEdit", 8, 56, 120, 21, "edit", red, 0xFFCC00, 0});
    c.push_back({ControlKind::Edit, "OliveEdit", 8, 80, 120, 21, "shown", font, 0x808000, 1});
    c.back().readOnly = true;
    c.push_back({ControlKind::Edit, "PlainEdit", 8, 104, 120, 21, "edit", font, std::nullopt, 2});
    c.push_back({ControlKind::ListBox, "BlueList", 140, 8, 120, 120, "", yellow, 0x336699, 3});
    c.push_back({ControlKind::ListBox, "PlainList", 270, 8, 120, 120, "", font, std::nullopt, 4});
    // The system's colours where the design has none: the window colour of an edit that
    // takes input and of a list, and the window's background behind a label.
    const std::map<std::string, COLORREF> systemColours = {
        {"PlainLabel", GetSysColor(design.backgroundSystemColor)}, {"PlainEdit", GetSysColor(COLOR_WINDOW)}, {"PlainList", GetSysColor(COLOR_WINDOW)}};

    Label blueLabel("BlueLabel"), plainLabel("PlainLabel");
    Edit orangeEdit("OrangeEdit"), oliveEdit("OliveEdit"), plainEdit("PlainEdit");
    ListBox blueList("BlueList"), plainList("PlainList");
    blueLabel.SetCaption("label");
    plainLabel.SetCaption("label");
    orangeEdit.SetText("edit");
    oliveEdit.SetText("shown");
    oliveEdit.SetReadOnly(true);
    plainEdit.SetText("edit");
    for (ListBox* list : {&blueList, &plainList}) list->Items().SetRow(0, "row");
    const std::vector<Control*> controls = {&blueLabel, &plainLabel, &orangeEdit, &oliveEdit, &plainEdit, &blueList, &plainList};

    Win32App app;
    std::vector<HBRUSH> brushes;
    {
        Win32Window window(design, controls, app);
        ShowWindow(window.Handle(), SW_SHOW);
        RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        for (const ControlDesign& d : design.controls) {
            const HWND control = window.ControlHandle(d.name);
            CheckDesignColoursGiven(window.Handle(), control, d);
            CheckPainted(control, d, d.color ? DesignColour(*d.color) : systemColours.at(d.name));
            const HBRUSH brush = ColoursGiven(window.Handle(), control, d).brush;
            if (d.color) brushes.push_back(brush);
        }
        Check(brushes.size() == 4 && brushes[0] == brushes[3], "one brush for the colour of BlueLabel and BlueList");
        Check(std::all_of(brushes.begin(), brushes.end(), [](HBRUSH b) { return GetObjectType(b) == OBJ_BRUSH; }),
              "the design's brushes live while the window does");
        Check(testing::Screenshot(window.Handle(), screenshot), "screenshot of the coloured window written");
    }
    ForgetQuit();
    Check(std::none_of(brushes.begin(), brushes.end(), [](HBRUSH b) { return GetObjectType(b) != 0; }),
          "the design's brushes deleted with the window");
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
    Check(w.Enabled("Button13") && w.Enabled("Button14"), "添加人员 and 删除人员 enabled after the load");
    SearchEditsAreWhite(w);
    ControlsGetTheDesignsColours(w);
    Check(w.Screenshot(screenshot), "screenshot written");
    ThePaintedColoursAreTheDesigns(w);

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
    Check(!w.Enabled("Button13") && !w.Enabled("Button14"), "添加人员 and 删除人员 disabled after the save");
    for (const char* button : {"Button9", "Button10", "Button11", "Button12"})
        Check(w.Visible(button) && !w.Enabled(button), std::string(button) + " shown but disabled after the save");
    Check(w.Screenshot(screenshot.substr(0, screenshot.rfind('.')) + "-after-save.png"), "screenshot after the save written");

    const std::string problems = testing::SaveProblems(original, ReadFile(saveFile), testing::DemoWindowEdit());
    Check(problems.empty(), "the save walks and holds exactly the edit: " + problems);
}

// The saved demo loaded again: 添加人员 adds the footmen picked with the count typed after
// the last member, 删除人员 removes row 1; the save written anew walks to its end.
void AddAStackAndRemoveOne(Window& w, const std::string& demo, const std::string& screenshot) {
    const std::string saveFile = demo + "\\Savegames\\Native\\sg00.sav";
    AnswerOpenDialog(saveFile);
    w.Click("Button1");
    CheckEqual(w.Text("Label4"), "Vantorel", "the saved demo loaded again");
    const int members = w.Rows("ListBox4");
    const std::string second = w.Row("ListBox4", 2);
    w.Select("ListBox5", 4);
    w.Type("Edit4", "12");
    w.Click("Button13");
    Check(w.Rows("ListBox4") == members + 1, "a stack added");
    CheckEqual(w.Row("ListBox4", 4), w.Row("ListBox5", 4), "the footmen after the last member");
    Check(w.Selected("ListBox4") == 4, "the new stack selected");
    w.Select("ListBox4", 1);
    w.Click("Button14");
    Check(w.Rows("ListBox4") == members, "a stack removed");
    CheckEqual(w.Row("ListBox4", 1), second, "the next stack moves up");
    Check(w.Screenshot(screenshot.substr(0, screenshot.rfind('.')) + "-stack-added.png"), "screenshot with the stack added written");

    std::string confirmation;
    AnswerMessageBox(&confirmation);
    w.Click("Button3");
    CheckEqual(confirmation, Texts().saveConfirmed, "confirmation of the save written anew");
    const SaveLayout layout = WalkSave(ReadFile(saveFile), [] {});
    Check(layout.Exact, "the save written anew walks to its end: " + layout.StoppedField);
    Check(layout.Stacks().size() == static_cast<std::size_t>(members + 1) && layout.Stacks()[4].Troop == 4 &&
              layout.Stacks()[4].Count == 12,
          "the file holds the footmen as stack 4");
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
    {
        Window w(argv[1]);
        AddAStackAndRemoveOne(w, argv[1], argv[2]);
    }
    ForgetQuit();
    const std::string screenshot = argv[2];
    AnyDesignsColoursArePainted(screenshot.substr(0, screenshot.rfind('.')) + "-colours.png");
    for (int i = 3; i < argc; ++i) TimeLoad(argv[i]);
    return testing::Summary();
}

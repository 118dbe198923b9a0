#include "toolkit/win32/win32_window.h"

#include "text/codepage.h"
#include "toolkit/user_input.h"

#include <algorithm>

namespace vantorel {

namespace {

constexpr const char* kWindowClass = "TForm1";
constexpr const char* kOwnedWindowClass = "TOwnedForm";
constexpr int kFirstControlId = 100;

std::string InCodePage(const std::string& utf8) { return SystemCodePage().FromUtf8(utf8); }

BYTE Charset(FontCharset charset) {
    switch (charset) {
    case FontCharset::Ansi: return ANSI_CHARSET;
    case FontCharset::Gb2312: return GB2312_CHARSET;
    case FontCharset::Default: break;
    }
    return DEFAULT_CHARSET;
}

HFONT MakeFont(const FontDesign& font, BYTE charset) {
    return CreateFontA(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       InCodePage(font.face).c_str());
}

HFONT MakeFont(const FontDesign& font) { return MakeFont(font, Charset(font.charset)); }

// The character set of the system code page's script (GB2312 on Chinese systems).
BYTE SystemCharset() {
    CHARSETINFO info{};
    const auto codePage = static_cast<ULONG_PTR>(GetACP());
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(codePage), &info, TCI_SRCCODEPAGE)) return DEFAULT_CHARSET;
    return static_cast<BYTE>(info.ciCharset);
}

const char* ClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label: return "STATIC";
    case ControlKind::Button: return "BUTTON";
    case ControlKind::Edit: return "EDIT";
    case ControlKind::ListBox: return "LISTBOX";
    }
    return "STATIC";
}

DWORD StyleOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label: return SS_LEFT | SS_NOPREFIX;
    case ControlKind::Button: return BS_PUSHBUTTON | WS_TABSTOP;
    case ControlKind::Edit: return ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    case ControlKind::ListBox: return LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP;
    }
    return 0;
}

// One class for all windows of a kind; each window paints its own background.
const char* RegisterWindowClass(bool owned, WNDPROC windowProc) {
    const char* name = owned ? kOwnedWindowClass : kWindowClass;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
    return name;
}

// Runs measure on a device context of the window with the font selected.
template <typename Measure>
auto MeasureWithFont(HWND window, HFONT font, Measure measure) {
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    const auto result = measure(dc);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return result;
}

// The height of the font's characters, the lower strokes included.
int FontHeight(HWND window, HFONT font) {
    return MeasureWithFont(window, font, [](HDC dc) {
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        return static_cast<int>(metrics.tmHeight);
    });
}

// The height a row of the list needs: that of its font, and of the same font in the
// system's script, from which the characters the font lacks (Chinese ones) are drawn.
int RowHeight(HWND list, HFONT font, const FontDesign& design) {
    const HFONT script = MakeFont(design, SystemCharset());
    const int height = std::max(FontHeight(list, font), FontHeight(list, script));
    DeleteObject(script);
    return height;
}

std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string RowText(HWND list, int row) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length == LB_ERR) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Adds rows[from] and those after it to the end of the list.
void AppendRows(HWND list, const std::vector<std::string>& rows, std::size_t from) {
    if (from >= rows.size()) return;
    // The list makes room for all new rows and their texts at once.
    std::size_t bytes = 0;
    for (std::size_t i = from; i < rows.size(); ++i) bytes += rows[i].size() + 1;
    SendMessageA(list, LB_INITSTORAGE, rows.size() - from, static_cast<LPARAM>(bytes));
    for (std::size_t i = from; i < rows.size(); ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[i].c_str()));
}

}  // namespace

Win32Window::Win32Window(const FormDesign& design, const std::vector<Control*>& controls, Win32App& app, HWND owner)
    : app_(app), owned_(owner != nullptr), itemHeight_(design.listItemHeight),
      background_(GetSysColorBrush(design.backgroundSystemColor)) {
    const DWORD style = (owned_ ? WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW) | WS_CLIPCHILDREN;
    window_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_CONTROLPARENT, RegisterWindowClass(owned_, WindowProc),
                              InCodePage(design.caption).c_str(), style, design.left, design.top, design.width,
                              design.height, owner, nullptr, GetModuleHandleA(nullptr), this);
    SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(design.alpha), LWA_ALPHA);
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(MakeFont(design.font)), FALSE);

    // Tab stops follow the order in which the controls are created: the design's tab
    // order first, the labels after.
    std::vector<const ControlDesign*> order;
    for (const ControlDesign& d : design.controls) order.push_back(&d);
    std::stable_sort(order.begin(), order.end(), [](const ControlDesign* a, const ControlDesign* b) {
        return (a->tabOrder < 0 ? 1000 : a->tabOrder) < (b->tabOrder < 0 ? 1000 : b->tabOrder);
    });
    for (const ControlDesign* d : order) {
        const auto control = std::find_if(controls.begin(), controls.end(), [&](Control* c) { return c->Name() == d->name; });
        if (control == controls.end()) continue;
        CreateControl(*d, **control, kFirstControlId + static_cast<int>(bindings_.size()));
    }
    app_.SetWindow(window_);
    app_.SetBeforeMessages([this] { Sync(); });
    Sync();
}

Win32Window::~Win32Window() {
    app_.SetBeforeMessages(nullptr);
    app_.SetWindow(nullptr);
    if (window_) DestroyWindow(window_);
    for (Binding& binding : bindings_) DeleteObject(binding.font);
}

void Win32Window::CreateControl(const ControlDesign& d, Control& control, int id) {
    // The control is made as it is to be shown, so that the first sync has nothing to
    // change but the rows of the lists. Controls that overlap do not paint over each other.
    const auto* edit = dynamic_cast<const Edit*>(&control);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | StyleOf(d.kind);
    if (control.Visible()) style |= WS_VISIBLE;
    if (!control.Enabled()) style |= WS_DISABLED;
    if (edit && edit->ReadOnly()) style |= ES_READONLY;
    const std::string text = d.kind == ControlKind::ListBox ? std::string() : control.ShownText();
    const HWND handle = CreateWindowExA(d.kind == ControlKind::Edit ? WS_EX_CLIENTEDGE : 0, ClassOf(d.kind), text.c_str(), style,
                                        d.left, d.top, d.width, d.height, window_,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    const HFONT font = MakeFont(d.font);
    SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The design's row height, unless the characters need more.
    if (d.kind == ControlKind::ListBox) SendMessageA(handle, LB_SETITEMHEIGHT, 0, std::max(itemHeight_, RowHeight(handle, font, d.font)));
    // A label that reaches under a control stays beneath it.
    if (d.kind == ControlKind::Label) SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Binding binding;
    binding.control = &control;
    binding.kind = d.kind;
    binding.handle = handle;
    binding.id = id;
    binding.font = font;
    if (d.color) binding.background = NativeColour(*d.color);
    if (d.font.color) binding.text = NativeColour(*d.font.color);
    binding.autoSize = d.autoSize;
    binding.textShown = text;
    binding.visibleShown = static_cast<int>(control.Visible());
    binding.enabledShown = static_cast<int>(control.Enabled());
    if (edit) binding.readOnlyShown = static_cast<int>(edit->ReadOnly());
    if (d.autoSize) FitToText(binding, text);
    bindings_.push_back(std::move(binding));
}

HWND Win32Window::ControlHandle(std::string_view name) const {
    for (const Binding& binding : bindings_)
        if (binding.control->Name() == name) return binding.handle;
    return nullptr;
}

Win32Window::Binding* Win32Window::Find(int id) {
    for (Binding& binding : bindings_)
        if (binding.id == id) return &binding;
    return nullptr;
}

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return Colour(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND:
        return PaintBackground(reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        return Close();
    case WM_DESTROY:
        // The program ends with its main window.
        if (!owned_) PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window_, message, wParam, lParam);
    }
}

LRESULT Win32Window::Close() {
    if (!OnClose) return DefWindowProcA(window_, WM_CLOSE, 0, 0);
    OnClose();
    return 0;
}

LRESULT Win32Window::PaintBackground(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, background_);
    return 1;
}

void Win32Window::Command(int id, int code) {
    Binding* binding = Find(id);
    if (!binding || syncing_) return;
    if (binding->kind == ControlKind::Button && code == BN_CLICKED) {
        UserClick(app_, dynamic_cast<Button&>(*binding->control));
    } else if (binding->kind == ControlKind::ListBox && code == LBN_SELCHANGE) {
        const int row = static_cast<int>(SendMessageA(binding->handle, LB_GETCURSEL, 0, 0));
        // The list shows the row the user chose already: the sync need not select it again.
        binding->selectionShown = row;
        UserSelect(app_, dynamic_cast<ListBox&>(*binding->control), row);
    } else if (binding->kind == ControlKind::Edit && code == EN_CHANGE) {
        binding->textShown = WindowText(binding->handle);
        UserType(app_, dynamic_cast<Edit&>(*binding->control), binding->textShown);
    } else {
        return;
    }
    app_.SyncWindows();
}

LRESULT Win32Window::Colour(UINT message, HDC dc, HWND control) {
    for (const Binding& binding : bindings_) {
        if (binding.handle != control) continue;
        if (binding.text) SetTextColor(dc, *binding.text);
        if (binding.background) {
            SetBkColor(dc, *binding.background);
            return reinterpret_cast<LRESULT>(brushes_.Of(*binding.background));
        }
        // A label without a colour of its own shows the window's background.
        if (binding.kind == ControlKind::Label) {
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(background_);
        }
    }
    // The system's colours: white for an edit that takes input, the face colour else.
    return DefWindowProcA(window_, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

void Win32Window::Sync() {
    if (syncing_ || !window_) return;
    syncing_ = true;
    for (Binding& binding : bindings_) SyncBinding(binding);
    PaintChanges();
    syncing_ = false;
}

// Sets what the native control shows when it differs from what it was last given.
template <typename T, typename Apply>
void Win32Window::Update(const Binding& binding, T& shown, const T& wanted, Apply apply) {
    if (shown == wanted) return;
    shown = wanted;
    NoteChange(binding.handle);
    apply();
}

void Win32Window::NoteChange(HWND control, bool frame) {
    if (!quiet_) {
        // A window not shown yet paints nothing anyway.
        if (!IsWindowVisible(window_)) return;
        // Turning the redrawing off drops what the window and its controls still have to
        // paint (a text just typed into an edit, which is no change of the sync's); it is
        // painted first, and the sync's own changes are painted once the redrawing is on.
        RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        SendMessageA(window_, WM_SETREDRAW, FALSE, 0);
        quiet_ = true;
        changed_ = CreateRectRgn(0, 0, 0, 0);
        framed_.clear();
    }
    if (frame) framed_.push_back(control);
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&area), 2);
    const HRGN place = CreateRectRgnIndirect(&area);
    CombineRgn(changed_, changed_, place, RGN_OR);
    DeleteObject(place);
}

void Win32Window::PaintChanges() {
    if (!quiet_) return;
    quiet_ = false;
    SendMessageA(window_, WM_SETREDRAW, TRUE, 0);
    // A changed text repaints its control's inside; a control shown or resized its frame
    // too (the scroll bars of the lists, slow to paint in Wine's theme, only then).
    RedrawWindow(window_, nullptr, changed_, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    for (const HWND control : framed_) RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    DeleteObject(changed_);
    changed_ = nullptr;
}

void Win32Window::SyncBinding(Binding& binding) {
    Control& control = *binding.control;
    const HWND handle = binding.handle;
    if (binding.kind == ControlKind::ListBox) {
        auto& list = dynamic_cast<ListBox&>(control);
        // A hidden list fills during the load; it is shown once it becomes visible.
        if (list.Visible()) SyncRows(list, binding);
        Update(binding, binding.selectionShown, list.ItemIndex(),
               [&] { SendMessageA(handle, LB_SETCURSEL, static_cast<WPARAM>(list.ItemIndex()), 0); });
        Update(binding, binding.extentShown, list.HorizontalExtent(),
               [&] { SendMessageA(handle, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(list.HorizontalExtent()), 0); });
    } else {
        const std::string& text = control.ShownText();
        Update(binding, binding.textShown, text, [&] {
            SetWindowTextA(handle, text.c_str());
            if (!binding.autoSize) return;
            FitToText(binding, text);
            NoteChange(handle, true);  // its new size
        });
        if (auto* edit = dynamic_cast<const Edit*>(&control))
            Update(binding, binding.readOnlyShown, static_cast<int>(edit->ReadOnly()),
                   [&] { SendMessageA(handle, EM_SETREADONLY, edit->ReadOnly(), 0); });
    }
    Update(binding, binding.enabledShown, static_cast<int>(control.Enabled()), [&] { EnableWindow(handle, control.Enabled()); });
    Update(binding, binding.visibleShown, static_cast<int>(control.Visible()), [&] {
        NoteChange(handle, true);
        ShowWindow(handle, control.Visible() ? SW_SHOWNA : SW_HIDE);
    });
}

void Win32Window::FitToText(const Binding& binding, const std::string& text) {
    const SIZE size = MeasureWithFont(binding.handle, binding.font, [&](HDC dc) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return extent;
    });
    SetWindowPos(binding.handle, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SyncRows(const ListBox& list, Binding& binding) {
    if (binding.rowsShown == list.Items().Revision()) return;
    binding.rowsShown = list.Items().Revision();
    NoteChange(binding.handle);
    const HWND handle = binding.handle;
    const auto& rows = list.Items().Rows();
    // Thousands of rows: no redrawing, nor scroll bar updates, until they are all in.
    SendMessageA(handle, WM_SETREDRAW, FALSE, 0);
    auto count = static_cast<int>(SendMessageA(handle, LB_GETCOUNT, 0, 0));
    while (count > static_cast<int>(rows.size())) SendMessageA(handle, LB_DELETESTRING, static_cast<WPARAM>(--count), 0);
    for (int row = 0; row < count; ++row) {
        const std::string& text = rows[static_cast<std::size_t>(row)];
        if (RowText(handle, row) == text) continue;
        SendMessageA(handle, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
        SendMessageA(handle, LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.c_str()));
    }
    AppendRows(handle, rows, static_cast<std::size_t>(count));
    SendMessageA(handle, LB_SETCURSEL, static_cast<WPARAM>(list.ItemIndex()), 0);
    binding.selectionShown = list.ItemIndex();
    SendMessageA(handle, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(handle, nullptr, TRUE);
}

}  // namespace vantorel

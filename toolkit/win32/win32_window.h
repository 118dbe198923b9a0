#pragma once
// A native Win32 window built from a form's design, each control window bound to the
// control of the same name: the native controls show the controls' state, and what the
// user does to them reaches the control's handler as user input. The state is shown
// whenever the app syncs its windows (after each handler, and now and then in a long
// command), each change once. A window with an owner is a dialog window over it;
// closing it does not end the program.

#include "toolkit/controls.h"
#include "toolkit/design.h"
#include "toolkit/win32/win32_app.h"
#include "toolkit/win32/win32_brushes.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

class Win32Window {
public:
    // The window owns the app's boxes and is synced before the app's messages are
    // handled, until it goes.
    Win32Window(const FormDesign& design, const std::vector<Control*>& controls, Win32App& app, HWND owner = nullptr);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    HWND Handle() const { return window_; }
    // The native control of the design's control with this name; nullptr when none.
    HWND ControlHandle(std::string_view name) const;
    // Brings every native control up to its control's state.
    void Sync();

    // Runs when the user closes the window (its close box), which then stays until it is
    // destroyed. Without it, closing destroys the window.
    std::function<void()> OnClose;

private:
    struct Binding {
        Control* control = nullptr;
        ControlKind kind = ControlKind::Label;
        HWND handle = nullptr;
        int id = 0;
        HFONT font = nullptr;
        // The design's colours; the system's where the design has none.
        std::optional<COLORREF> background, text;
        bool autoSize = false;
        // What the native control shows, so that only changes reach it.
        std::uint64_t rowsShown = ~std::uint64_t{0};
        std::string textShown;
        int visibleShown = -1, enabledShown = -1, readOnlyShown = -1, selectionShown = -2, extentShown = -1;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Close();
    LRESULT PaintBackground(HDC dc) const;
    void CreateControl(const ControlDesign& design, Control& control, int id);
    void Command(int id, int code);
    LRESULT Colour(UINT message, HDC dc, HWND control);
    void SyncBinding(Binding& binding);
    template <typename T, typename Apply>
    void Update(const Binding& binding, T& shown, const T& wanted, Apply apply);
    // Before a native control changes: the window paints nothing until the sync ends, and
    // adds the control's place to what it repaints; frame when the control's frame
    // changes too (it is shown, hidden or resized).
    void NoteChange(HWND control, bool frame = false);
    // Paints what changed in the sync, once: thousands of rows and dozens of controls
    // shown, enabled and captioned at the end of a load, in one repaint of the changed
    // controls' places alone (not of the controls between them).
    void PaintChanges();
    void SyncRows(const ListBox& list, Binding& binding);
    static void FitToText(const Binding& binding, const std::string& text);
    Binding* Find(int id);

    Win32App& app_;
    bool owned_;
    int itemHeight_;
    HWND window_ = nullptr;
    HBRUSH background_;
    Win32Brushes brushes_;  // outlives the native window and its controls
    std::vector<Binding> bindings_;
    bool syncing_ = false;
    bool quiet_ = false;
    HRGN changed_ = nullptr;     // the places of the controls changed in the sync
    std::vector<HWND> framed_;  // those of them whose frames changed too
};

}  // namespace vantorel

#include "toolkit/win32/win32_app.h"
#include "toolkit/win32/win32_window.h"

namespace vantorel {

void Win32App::ShowModal(ModalForm& form) {
    const HWND owner = window_;
    const std::function<void()> ownerSync = beforeMessages_;
    RunModal(form, owner, ownerSync);
    window_ = owner;
    beforeMessages_ = ownerSync;
    SyncWindows();
}

void Win32App::RunModal(ModalForm& form, HWND owner, const std::function<void()>& ownerSync) {
    form.Reopen();
    Win32Window window(form.Design(), form.Controls(), *this, owner);
    window.OnClose = [&form] { form.Close(); };
    // The handlers of the modal window may change the owner's controls as well.
    beforeMessages_ = [&window, ownerSync] {
        window.Sync();
        if (ownerSync) ownerSync();
    };
    EnableWindow(owner, FALSE);
    ShowWindow(window.Handle(), SW_SHOW);
    HandleUntilClosed(form);
    // The owner takes input again before the modal window goes, so that it becomes the
    // active window rather than another program's.
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
}

void Win32App::HandleUntilClosed(ModalForm& form) {
    MSG message;
    while (!form.Closed()) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the main loop takes the quit message again.
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            form.Close();
            return;
        }
        Handle(message);
    }
}

}  // namespace vantorel

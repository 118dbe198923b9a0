#pragma once
// The window system of the Windows program: the ANSI Win32 functions, so that every
// text is an 8-bit text of the system code page.

#include "toolkit/application.h"

#include <windows.h>

#include <chrono>
#include <functional>

namespace vantorel {

class Win32App : public Application {
public:
    // The main window: owner of the dialogs and message boxes, and the target of the
    // dialog keys (Tab between controls).
    void SetWindow(HWND window) { window_ = window; }
    // The window's sync: runs after each handler, before dialogs and boxes, and in a long
    // command after its messages are handled (at most every kSyncInterval), so that the
    // native controls show the controls' latest state.
    void SetBeforeMessages(std::function<void()> sync) { beforeMessages_ = std::move(sync); }
    // Brings the native controls up to the controls' state now.
    void SyncWindows() const;

    void ProcessMessages() override;
    bool ExecuteOpenDialog(OpenDialog& dialog) override;
    void ShowError(const std::string& message) override;
    void ShowMessage(const std::string& message) override;
    // A Win32Window owned by the app's window, which is disabled meanwhile, with a message
    // loop of its own; meanwhile it owns the boxes and takes the dialog keys. Then the
    // owner has the app back.
    void ShowModal(ModalForm& form) override;

    // Handles one message as the program's loop does; closing the window ends the program.
    void Handle(MSG& message);

private:
    void RunModal(ModalForm& form, HWND owner, const std::function<void()>& ownerSync);
    void HandleUntilClosed(ModalForm& form);

    static constexpr std::chrono::milliseconds kLookInterval{8};
    static constexpr std::chrono::milliseconds kSyncInterval{30};

    HWND window_ = nullptr;
    std::function<void()> beforeMessages_;
    std::chrono::steady_clock::time_point lastLook_;
    std::chrono::steady_clock::time_point lastSync_;
};

}  // namespace vantorel

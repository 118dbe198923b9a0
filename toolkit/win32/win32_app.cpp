#include "toolkit/win32/win32_app.h"

#include "text/codepage.h"
#include "text/cptext.h"

#include <commdlg.h>

#include <vector>

namespace vantorel {

namespace {

constexpr const char* kBoxCaption = "Vantorel";

// "description|pattern" as the dialog wants it: "description\0pattern\0\0".
std::string DialogFilter(const std::string& filter) {
    std::string native = filter;
    const std::size_t bar = FindChar(SystemCodePage(), native, '|');
    if (bar != std::string::npos) native[bar] = '\0';
    return native + std::string(2, '\0');
}

}  // namespace

void Win32App::SyncWindows() const {
    if (beforeMessages_) beforeMessages_();
}

void Win32App::Handle(MSG& message) {
    // Closing the window ends the program at once, also in the middle of a command.
    if (message.message == WM_QUIT) ExitProcess(static_cast<UINT>(message.wParam));
    if (window_ && IsDialogMessageA(window_, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void Win32App::ProcessMessages() {
    // The long loops ask after every byte and line, tens of thousands of times in a
    // load; looking at the queue is a trip to the window system, so it is made every
    // 8 ms, which keeps the window painting and answering with no more than about 10 ms
    // between two looks. Bringing the controls up to date repaints what changed (under
    // Wine a few milliseconds for a progress caption), so the controls follow at most
    // every 30 ms, still a smooth progress.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook_ < kLookInterval) return;
    lastLook_ = now;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) Handle(message);
    // What the update invalidates is painted at the next look.
    if (now - lastSync_ >= kSyncInterval) {
        lastSync_ = now;
        SyncWindows();
    }
}

bool Win32App::ExecuteOpenDialog(OpenDialog& dialog) {
    SyncWindows();
    const std::string filter = DialogFilter(dialog.Filter);
    std::vector<char> file(32768, '\0');
    dialog.FileName.copy(file.data(), file.size() - 1);
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = window_;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    if (dialog.FileName.empty() && !dialog.InitialDir.empty()) request.lpstrInitialDir = dialog.InitialDir.c_str();
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (!GetOpenFileNameA(&request)) return false;
    dialog.FileName = file.data();
    return true;
}

void Win32App::ShowError(const std::string& message) {
    SyncWindows();
    MessageBoxA(window_, message.c_str(), kBoxCaption, MB_OK | MB_ICONERROR);
}

void Win32App::ShowMessage(const std::string& message) {
    SyncWindows();
    MessageBoxA(window_, message.c_str(), kBoxCaption, MB_OK);
}

}  // namespace vantorel

// The Windows program, Project1: the editor's window with the Win32 controls, run from
// the game's install folder.

#include "app/Unit1.h"
#include "app/form_design.h"
#include "catalog/game_folders.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "toolkit/win32/win32_app.h"
#include "toolkit/win32/win32_window.h"

#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    using namespace vantorel;
    Win32App app;
    TForm1 Form1(app, ProgramDirOf(SystemCodePage(), host::ProgramPath()));
    if (const char* language = std::getenv("VANTOREL_LANG")) Form1.State.Folders.Language = language;
    Win32Window window(Form1Design(), Form1.Controls(), app);
    ShowWindow(window.Handle(), show);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) app.Handle(message);
    return 0;
}

// The Linux program: the editor's window with Qt 6 Widgets, run from the game's
// install folder, given it with "--game DIR", or finding it through VANTOREL_GAME or the
// Steam libraries. It names the game folder it reads on standard error.

#include "app/Unit1.h"
#include "app/exit_codes.h"
#include "app/form_design.h"
#include "app/ui_texts.h"
#include "catalog/game_folders.h"
#include "catalog/game_install.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "toolkit/qt/qt_app.h"
#include "toolkit/qt/qt_window.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The game folder as the editor's program folder: absolute, without "." or "..", with
// its closing "\"; nothing when it is not an existing folder.
std::optional<std::string> GameFolderAsProgramDir(const std::string& dir) {
    const std::string folder = vantorel::host::AbsolutePath(dir);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    const std::string editorPath = vantorel::host::ToEditorPath(folder);
    return editorPath.ends_with('\\') ? editorPath : editorPath + "\\";
}

// The game folder the window reads, and the message it shows at start-up.
struct Start {
    std::string ProgramDir;
    std::string Message;  // empty when there is nothing to say
};

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A start without "--game": the game install that the search finds, or the program's own
// folder with the message that says where the search looked.
Start SearchedStart() {
    using namespace vantorel;
    const std::string ownDir = ProgramDirOf(SystemCodePage(), host::ProgramPath());
    const GameSearch search = FindGameInstall({ownDir, EnvironmentVariable("HOME"), EnvironmentVariable("VANTOREL_GAME")});
    if (search.Found) return {*search.Found, ""};
    return {ownDir, GameNotFoundMessage(search.Looked)};
}

// The start from the arguments Qt left: none, or "--game DIR".
std::optional<Start> StartFromArguments(int argc, char** argv) {
    if (argc == 1) return SearchedStart();
    if (argc != 3 || std::string(argv[1]) != "--game") {
        std::cerr << "usage: vantorel [--game DIR]\n"
                     "DIR is the game's install folder, the one with Modules and Data (default: the folder of "
                     "vantorel when it holds Modules, else the first with Modules/Native of VANTOREL_GAME and "
                     "the Steam libraries).\n";
        return std::nullopt;
    }
    std::optional<std::string> programDir = GameFolderAsProgramDir(argv[2]);
    if (!programDir) {
        std::cerr << "vantorel: the game folder '" << argv[2] << "' does not exist or is not a folder\n";
        return std::nullopt;
    }
    return Start{*programDir, ""};
}

// One line on standard error that names the game folder, or the message.
void ReportStart(const Start& start) {
    using namespace vantorel;
    const std::string said = start.Message.empty() ? "the game folder: " + host::ShownPath(start.ProgramDir) : start.Message;
    std::cerr << "vantorel: " << SystemCodePage().ToUtf8(said) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantorel;
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vantorel");
    const std::optional<Start> start = StartFromArguments(argc, argv);
    if (!start) return vantorel::kExitUsage;
    ReportStart(*start);
    QtApp app;
    TForm1 Form1(app, start->ProgramDir);
    Form1.State.Folders.Language = EnvironmentVariable("VANTOREL_LANG");
    QtWindow window(Form1Design(), Form1.Controls(), app);
    window.show();
    if (!start->Message.empty()) app.ShowMessage(start->Message);
    return QApplication::exec();
}

// The Linux program: the editor's window with Qt 6 Widgets, run from the game's
// install folder or given it with "--game DIR".

#include "app/Unit1.h"
#include "app/form_design.h"
#include "catalog/game_folders.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "toolkit/qt/qt_app.h"
#include "toolkit/qt/qt_window.h"

#include <QApplication>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr int kExitUsage = 2;

// The game folder as the editor's program folder: absolute, without "." or "..", with
// its closing "\"; nothing when it is not an existing folder.
std::optional<std::string> GameFolderAsProgramDir(const std::string& dir) {
    const std::string folder = vantorel::host::AbsolutePath(dir);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    const std::string editorPath = vantorel::host::ToEditorPath(folder);
    return editorPath.ends_with('\\') ? editorPath : editorPath + "\\";
}

// The program folder from the arguments Qt left: none, or "--game DIR".
std::optional<std::string> ProgramDirFromArguments(int argc, char** argv) {
    using namespace vantorel;
    if (argc == 1) return ProgramDirOf(SystemCodePage(), host::ProgramPath());
    if (argc != 3 || std::string(argv[1]) != "--game") {
        std::cerr << "usage: vantorel [--game DIR]\n"
                     "DIR is the game's install folder, the one with Modules and Data "
                     "(default: the folder of vantorel).\n";
        return std::nullopt;
    }
    std::optional<std::string> programDir = GameFolderAsProgramDir(argv[2]);
    if (!programDir) std::cerr << "vantorel: the game folder '" << argv[2] << "' does not exist or is not a folder\n";
    return programDir;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vantorel;
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vantorel");
    const std::optional<std::string> programDir = ProgramDirFromArguments(argc, argv);
    if (!programDir) return kExitUsage;
    QtApp app;
    TForm1 Form1(app, *programDir);
    QtWindow window(Form1Design(), Form1.Controls(), app);
    window.show();
    return QApplication::exec();
}

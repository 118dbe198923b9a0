// The Linux program: the editor's window with Qt 6 Widgets, run from the game's
// install folder.

#include "app/Unit1.h"
#include "app/form_design.h"
#include "catalog/game_folders.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "toolkit/qt/qt_app.h"
#include "toolkit/qt/qt_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    using namespace vantorel;
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vantorel");
    QtApp app;
    TForm1 Form1(app, ProgramDirOf(SystemCodePage(), host::ProgramPath()));
    QtWindow window(Form1Design(), Form1.Controls(), app);
    window.show();
    return QApplication::exec();
}

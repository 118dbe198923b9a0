#include "toolkit/qt/qt_app.h"

#include "platform/host_fs.h"
#include "text/codepage.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace vantorel {

namespace {

// "description|pattern" as Qt writes a filter: "description (pattern)".
QString QtFilter(std::string_view filter) {
    const std::size_t bar = filter.find('|');
    if (bar == std::string_view::npos) return ToQt(filter);
    return ToQt(filter.substr(0, bar)) + " (" + ToQt(filter.substr(bar + 1)) + ")";
}

}  // namespace

QString ToQt(std::string_view codePageText) { return QString::fromStdString(SystemCodePage().ToUtf8(codePageText)); }

std::string FromQt(const QString& text) { return SystemCodePage().FromUtf8(text.toStdString()); }

void QtApp::ProcessMessages() {
    if (beforeMessages_) beforeMessages_();
    QCoreApplication::processEvents();
}

bool QtApp::ExecuteOpenDialog(OpenDialog& dialog) {
    if (beforeMessages_) beforeMessages_();
    QFileDialog fileDialog(window_, QString(), QString(), QtFilter(dialog.Filter));
    fileDialog.setFileMode(QFileDialog::ExistingFile);
    fileDialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.FileName.empty() && !dialog.InitialDir.empty()) fileDialog.setDirectory(QString::fromStdString(dialog.InitialDir));
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty()) return false;
    dialog.FileName = host::ToEditorPath(fileDialog.selectedFiles().front().toStdString());
    return true;
}

void QtApp::ShowError(const std::string& message) {
    if (beforeMessages_) beforeMessages_();
    QMessageBox::critical(window_, QApplication::applicationName(), ToQt(message));
}

void QtApp::ShowMessage(const std::string& message) {
    if (beforeMessages_) beforeMessages_();
    QMessageBox::information(window_, QApplication::applicationName(), ToQt(message), QMessageBox::Ok);
}

}  // namespace vantorel

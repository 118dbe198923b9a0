#pragma once
// The window system of the Linux program: Qt 6 Widgets. The editor's texts stay 8-bit
// code page texts; they become Unicode only at the widgets.

#include "toolkit/application.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace vantorel {

QString ToQt(std::string_view codePageText);
std::string FromQt(const QString& text);

class QtApp : public Application {
public:
    // The window that owns the dialogs and message boxes; set once it exists.
    void SetWindow(QWidget* window) { window_ = window; }
    // Runs before pending messages are handled, so that the widgets show the
    // controls' latest state.
    void SetBeforeMessages(std::function<void()> sync) { beforeMessages_ = std::move(sync); }

    void ProcessMessages() override;
    bool ExecuteOpenDialog(OpenDialog& dialog) override;
    void ShowError(const std::string& message) override;
    void ShowMessage(const std::string& message) override;
    // A QtWindow owned by the app's window, modal to the application, with an event loop
    // of its own; meanwhile it owns the boxes. Then the owner has the app back.
    void ShowModal(ModalForm& form) override;

private:
    void RunModal(ModalForm& form, QWidget* owner, const std::function<void()>& ownerSync);

    QWidget* window_ = nullptr;
    std::function<void()> beforeMessages_;
};

}  // namespace vantorel

#include "toolkit/qt/qt_app.h"
#include "toolkit/qt/qt_window.h"

#include <QEventLoop>

namespace vantorel {

void QtApp::ShowModal(ModalForm& form) {
    QWidget* const owner = window_;
    const std::function<void()> ownerSync = beforeMessages_;
    RunModal(form, owner, ownerSync);
    window_ = owner;
    beforeMessages_ = ownerSync;
    if (beforeMessages_) beforeMessages_();
}

void QtApp::RunModal(ModalForm& form, QWidget* owner, const std::function<void()>& ownerSync) {
    form.Reopen();
    QtWindow window(form.Design(), form.Controls(), *this, owner);
    // The handlers of the modal window may change the owner's controls as well.
    beforeMessages_ = [&window, ownerSync] {
        window.Sync();
        if (ownerSync) ownerSync();
    };
    window.show();
    QEventLoop loop;
    while (!form.Closed()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        // The window hides when the user closes it.
        if (!window.isVisible()) form.Close();
    }
}

}  // namespace vantorel

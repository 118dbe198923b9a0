#pragma once
// A native Qt window built from a form's design, each widget bound to the control of
// the same name: the widgets show the controls' state, and what the user does to a
// widget reaches the control's handler as user input. A window with an owner is a dialog
// window over it, modal to the whole application.

#include "toolkit/controls.h"
#include "toolkit/design.h"
#include "toolkit/qt/qt_app.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace vantorel {

class QtWindow : public QWidget {
public:
    // The window owns the app's boxes and is synced before the app's messages are
    // handled, until it goes.
    QtWindow(const FormDesign& design, const std::vector<Control*>& controls, QtApp& app, QWidget* owner = nullptr);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    // Brings every widget up to its control's state.
    void Sync();

private:
    struct Binding {
        Control* control;
        QWidget* widget;
        bool autoSize;
        std::uint64_t rowsShown;  // the revision of a list's rows the widget shows
        std::optional<std::string> textShown;  // the code page text the widget shows
    };

    QWidget* MakeWidget(const ControlDesign& design, Control& control);
    void SyncBinding(Binding& binding);
    void SyncRows(ListBox& list, QListWidget& widget, Binding& binding);

    QtApp& app_;
    int itemHeight_;
    std::vector<Binding> bindings_;
    bool syncing_ = false;
};

}  // namespace vantorel

#pragma once
// What the editor needs of the window system besides its controls. One implementation
// per backend: headless, Win32, Qt.

#include "toolkit/controls.h"
#include "toolkit/modal_form.h"

#include <functional>
#include <string>

namespace vantorel {

class Application {
public:
    virtual ~Application() = default;

    // Handles the window messages that are waiting: repaints, and queued input, whose
    // handlers run inside this call.
    virtual void ProcessMessages() = 0;
    // Shows the dialog; true when the user confirmed a file, which is then its FileName.
    virtual bool ExecuteOpenDialog(OpenDialog& dialog) = 0;
    // The error box, with the message of an error that ended a handler.
    virtual void ShowError(const std::string& message) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::string& message) = 0;
    // Shows the form's window over the main window, which takes no input meanwhile, and
    // returns once the form is closed: by one of its handlers (which run through
    // Dispatch, so an error leaves the window open), or by the user closing the window,
    // which closes the form.
    virtual void ShowModal(ModalForm& form) = 0;

    // Runs an event handler; an error it raises ends it and is shown in the error box.
    void Dispatch(const std::function<void()>& handler);
};

}  // namespace vantorel

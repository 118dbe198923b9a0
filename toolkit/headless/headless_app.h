#pragma once
// The window system without a window: for tests and the command line. Input waits in a
// queue until the editor processes pending messages, exactly where a real window would
// handle it; the open dialog answers from a queue; the boxes record what they showed. A
// modal window takes the input that waits, until it closes or the input runs out.

#include "toolkit/application.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {

class HeadlessApp : public Application {
public:
    void ProcessMessages() override;
    bool ExecuteOpenDialog(OpenDialog& dialog) override;
    void ShowError(const std::string& message) override { errors.push_back(message); }
    void ShowMessage(const std::string& message) override { messages.push_back(message); }
    // Runs the waiting input one by one while the form is open; when none is left, the
    // user closes the window. Input after the one that closed it stays waiting.
    void ShowModal(ModalForm& form) override;

    // Input that arrives at the next processing of pending messages.
    void Post(std::function<void()> input) { pending_.push_back(std::move(input)); }
    // The next dialog confirms this file, or is cancelled when it is nullopt. A dialog
    // without an answer waiting is cancelled.
    void AnswerDialog(std::optional<std::string> fileName) { answers_.push_back(std::move(fileName)); }

    int dialogsShown = 0;
    int modalsShown = 0;
    std::vector<std::string> errors;
    std::vector<std::string> messages;

private:
    void RunNextInput();

    std::deque<std::function<void()>> pending_;
    std::deque<std::optional<std::string>> answers_;
};

}  // namespace vantorel

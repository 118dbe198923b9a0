#include "toolkit/headless/headless_app.h"

namespace vantorel {

void HeadlessApp::RunNextInput() {
    auto input = std::move(pending_.front());
    pending_.pop_front();
    input();
}

void HeadlessApp::ProcessMessages() {
    while (!pending_.empty()) RunNextInput();
}

void HeadlessApp::ShowModal(ModalForm& form) {
    ++modalsShown;
    form.Reopen();
    while (!form.Closed() && !pending_.empty()) RunNextInput();
    if (!form.Closed()) form.Close();
}

bool HeadlessApp::ExecuteOpenDialog(OpenDialog& dialog) {
    ++dialogsShown;
    std::optional<std::string> answer;
    if (!answers_.empty()) {
        answer = std::move(answers_.front());
        answers_.pop_front();
    }
    if (!answer) return false;
    dialog.FileName = std::move(*answer);
    return true;
}

}  // namespace vantorel

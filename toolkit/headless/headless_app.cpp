#include "toolkit/headless/headless_app.h"

namespace vantorel {

void HeadlessApp::ProcessMessages() {
    while (!pending_.empty()) {
        auto input = std::move(pending_.front());
        pending_.pop_front();
        input();
    }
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

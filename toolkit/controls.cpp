#include "toolkit/controls.h"

namespace vantorel {

const std::string& Control::ShownText() const {
    static const std::string none;
    return none;
}

void Edit::SetText(std::string text) {
    if (text == text_) return;
    Set(text_, std::move(text));
    if (OnChange) OnChange();
}

}  // namespace vantorel

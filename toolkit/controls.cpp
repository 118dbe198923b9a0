#include "toolkit/controls.h"

namespace vantorel {

void Edit::SetText(std::string text) {
    if (text == text_) return;
    Set(text_, std::move(text));
    if (OnChange) OnChange();
}

}  // namespace vantorel

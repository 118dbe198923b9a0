#pragma once
// The design of the quests window: every control
// with its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& QuestsWindowDesign();

// The button that opens the window on the main window.
inline constexpr const char* kQuestsButton = "QuestsButton";

}  // namespace vantorel

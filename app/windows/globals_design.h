#pragma once
// The design of the global variables window: every control
// with its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& GlobalsWindowDesign();

}  // namespace vantorel

#pragma once
// The design of the fiefs window: every control with its
// place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& FiefsWindowDesign();

}  // namespace vantorel

#pragma once
// The design of the editor's fifth window, Form5, the fiefs: every control with its
// place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& Form5Design();

}  // namespace vantorel

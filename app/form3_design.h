#pragma once
// The design of the editor's third window, Form3, a hero's equipment: every control with
// its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& Form3Design();

}  // namespace vantorel

#pragma once
// The design of the editor's window, Form1: every control with its place, size,
// caption, font, colour, tab order and initial visibility.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& Form1Design();

}  // namespace vantorel

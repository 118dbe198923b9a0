#pragma once
// The design of the editor's sixth window, Form6, the global variables: every control
// with its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& Form6Design();

}  // namespace vantorel

#pragma once
// The controls of a window's design, looked up by name: where the tests find a control
// whose native window they cannot ask for, and what they check of a design.

#include "toolkit/design.h"

#include <string_view>

namespace vantorel::testing {

// The design of the control with this name; throws std::out_of_range when there is none.
const ControlDesign& FindDesign(const FormDesign& design, std::string_view name);

}  // namespace vantorel::testing

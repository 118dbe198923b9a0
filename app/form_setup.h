#pragma once
// What every window of the editor does with its design when it is created: each control
// takes its initial visibility, caption or text and read-only state.

#include "toolkit/controls.h"
#include "toolkit/design.h"

#include <string_view>
#include <vector>

namespace vantorel {

// The control of the list with this name; nullptr when there is none.
Control* FindControl(const std::vector<Control*>& controls, std::string_view name);
void ApplyDesign(const FormDesign& design, const std::vector<Control*>& controls);

}  // namespace vantorel

#pragma once
// The design of the editor's window, Form1: every control with its place, size,
// caption, font, colour, tab order and initial visibility.

#include "toolkit/design.h"

#include <string>
#include <vector>

namespace vantorel {

const FormDesign& Form1Design();

// A button of the main window that opens a kind's window (121 by 41, as each of them is).
ControlDesign WindowButton(std::string name, int left, int top, std::string caption, int tabOrder);

// The buttons of the kinds' windows (app/kind_view.h), in the kinds' order.
std::vector<ControlDesign> KindWindowButtons();

}  // namespace vantorel

#pragma once
// The design of the editor's fourth window, Form4, the relations between factions: every
// control with its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& Form4Design();

}  // namespace vantorel

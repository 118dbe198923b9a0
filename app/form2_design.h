#pragma once
// The design of the editor's second window, Form2, the character's attributes: every
// control with its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& Form2Design();

}  // namespace vantorel

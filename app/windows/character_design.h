#pragma once
// The design of the character window, the characters' attributes: every
// control with its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& CharacterWindowDesign();

}  // namespace vantorel

#pragma once
// The design of the factions window, the relations between factions: every
// control with its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& FactionsWindowDesign();

}  // namespace vantorel

#pragma once
// The design of the equipment window, a hero's equipment: every control with
// its place, size, caption, font, colour and tab order.

#include "toolkit/design.h"

namespace vantorel {

const FormDesign& EquipmentWindowDesign();

}  // namespace vantorel

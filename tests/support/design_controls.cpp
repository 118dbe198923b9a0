/*
 * Searches a design's controls in order and returns the first with the name, as a reference into
 * the design that lives only as long as it does.
 */
#include "tests/support/design_controls.h"

#include <stdexcept>
#include <string>

namespace vantorel::testing {

const ControlDesign& FindDesign(const FormDesign& design, std::string_view name) {
    for (const ControlDesign& d : design.controls)
        if (d.name == name) return d;
    throw std::out_of_range("no control " + std::string(name) + " in the design");
}

}  // namespace vantorel::testing

#pragma once
// The edit the native window tests make on the demo save, as the bytes it must change.

#include "tests/support/saved_bytes.h"

#include <vector>

namespace vantorel::testing {

// Slot 12 becomes a lordly charger; member 2 (the knights) 40 sea raiders, keeping their
// wounded and stack record; member 3 (the archers) is made a prisoner and moves below
// the huscarls, with its stack record, and Marnid; the renown becomes 5000.
std::vector<BytesAt> DemoWindowEdit();

}  // namespace vantorel::testing

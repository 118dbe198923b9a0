#pragma once
// Long loops hand control to the window's message loop after each element so that the
// window repaints and queued input is handled. The window layer passes its real
// process-pending-messages call; tests pass a counter.

#include <functional>

namespace vantorel {

using Pump = std::function<void()>;

}  // namespace vantorel

#pragma once
// Long loops hand control to the window's message loop after each element so that the
// window repaints and queued input is handled. The window layer passes its real
// process-pending-messages call; tests pass a counter.

#include <functional>

namespace vantorel {

using Pump = std::function<void()>;

// Hands control to the pump once every so many steps of a long loop whose steps are too
// short to pump each.
class PeriodicPump {
public:
    PeriodicPump(const Pump& pump, unsigned stepsPerPump) : pump_(pump), stepsPerPump_(stepsPerPump) {}
    void Step() {
        if (++steps_ < stepsPerPump_) return;
        steps_ = 0;
        pump_();
    }

private:
    const Pump& pump_;
    unsigned stepsPerPump_;
    unsigned steps_ = 0;
};

}  // namespace vantorel

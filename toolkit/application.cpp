#include "toolkit/application.h"

#include <exception>

namespace vantorel {

void Application::Dispatch(const std::function<void()>& handler) {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
}

}  // namespace vantorel

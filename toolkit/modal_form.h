#pragma once
// A window shown over the main one until it closes; its controls are bound by name like
// the main window's. Application::ShowModal shows it.

#include "toolkit/controls.h"
#include "toolkit/design.h"

#include <vector>

namespace vantorel {

class ModalForm {
public:
    virtual ~ModalForm() = default;
    virtual const FormDesign& Design() const = 0;
    virtual const std::vector<Control*>& Controls() const = 0;
    bool Closed() const { return closed_; }
    // A handler closes the window (OK, Cancel).
    void Close() { closed_ = true; }
    // Called by ShowModal before showing.
    void Reopen() { closed_ = false; }

private:
    bool closed_ = false;
};

}  // namespace vantorel

#pragma once
// One line describing a control's state, so that whole windows can be compared with a
// table: "visible enabled text" for labels, buttons and edits (their caption or text,
// in UTF-8), "visible enabled N rows, row I" for lists.

#include "toolkit/controls.h"

#include <string>
#include <vector>

namespace vantorel::testing {

std::string Describe(const Control& control);

struct ExpectedControl {
    const char* name;
    bool visible;
    bool enabled;
    std::string content;  // UTF-8 caption or text; "N rows, row I" for a list
};

// Checks each named control of the window against the table.
template <typename Form>
void ExpectControls(Form& form, const std::vector<ExpectedControl>& table);

std::string Expected(const ExpectedControl& expected);

}  // namespace vantorel::testing

#include <gtest/gtest.h>

template <typename Form>
void vantorel::testing::ExpectControls(Form& form, const std::vector<ExpectedControl>& table) {
    for (const ExpectedControl& expected : table) {
        const Control* control = form.FindControl(expected.name);
        ASSERT_NE(control, nullptr) << expected.name;
        EXPECT_EQ(Describe(*control), Expected(expected)) << expected.name;
    }
}

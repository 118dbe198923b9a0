#pragma once
// What a user's mouse and keyboard do to the controls, for every backend: a control
// that is hidden or disabled takes nothing. Each returns whether the control took it.

#include "toolkit/application.h"
#include "toolkit/controls.h"

#include <string>

namespace vantorel {

bool UserClick(Application& app, Button& button);
// Selects the row and runs the list's click handler; -1 or a row that does not exist
// is not taken.
bool UserSelect(Application& app, ListBox& list, int row);
// Replaces the text as typing, deleting or pasting would; a read-only edit takes nothing.
bool UserType(Application& app, Edit& edit, std::string text);

}  // namespace vantorel

#pragma once
// vantorel-cli: the editor's window on the headless backend, driven through its own
// handlers as a user would drive it, so that edits can be scripted and saves read
// without clicking.
//
//     vantorel-cli show SAVE [--game DIR] [--json]
//     vantorel-cli edit SAVE [--game DIR] [--json] ACTION...
//     vantorel-cli check SAVE [--json]
//     vantorel-cli diff A B [--game DIR] [--json]
//
// The actions, their usage text and their checks are one table, in app/cli_actions.h.

#include "app/exit_codes.h"

#include <ostream>
#include <string>
#include <vector>

namespace vantorel {

// Runs one command line (without the program name). defaultGameDir is the host folder
// used without --game: the program's own folder.
int RunCommandLine(const std::vector<std::string>& args, const std::string& defaultGameDir, std::ostream& out,
                   std::ostream& err);

}  // namespace vantorel

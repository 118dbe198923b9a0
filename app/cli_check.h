#pragma once
// vantorel-cli check: whether a save walks by its structure from its first byte to its
// last, and where and at which field the walk stops when it does not. No game folder is
// needed: the structure alone decides.

#include <ostream>
#include <string>

namespace vantorel {

// Walks the save at the host path and prints the finding, as a table line or as JSON
// ({exact, version, size, stopped_at, field}). Exit 0 when it walks exactly, 1 when it does
// not, 2 when the file cannot be read.
int RunCheck(const std::string& hostPath, bool json, std::ostream& out, std::ostream& err);

}  // namespace vantorel

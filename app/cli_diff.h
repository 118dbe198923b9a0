#pragma once
// vantorel-cli diff: what changed between two saves, by their structure (save/save_diff.h),
// with the subjects and values named through the game folder's catalogues when it has
// them, and by number when it has not.

#include <ostream>
#include <string>

namespace vantorel {

// Compares the saves at the host paths before and after and prints what each is a save of
// (its version and its module, the folder that holds it) and the changes, grouped by
// section, as a table or as JSON ({before, after, a, b, comparable, differ, changes,
// other, unexplained_bytes}). gameDir is the game's install folder; the catalogues are the
// module of the first save. Exit 0 when they do not differ, 1 when they do, 2 when a
// file cannot be read or does not walk exactly.
int RunDiff(const std::string& before, const std::string& after, const std::string& gameDir, bool json,
            std::ostream& out, std::ostream& err);

}  // namespace vantorel

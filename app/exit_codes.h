#pragma once
// The exit codes of vantorel-cli and of the window programs' start.

namespace vantorel {

inline constexpr int kExitOk = 0;
// The load, the edit or the save failed; check: the save does not walk to its end; diff:
// the saves differ.
inline constexpr int kExitFailed = 1;
// The command line asked for something that cannot be done: an unknown option, a value
// out of its range, a file that is not a save.
inline constexpr int kExitUsage = 2;

}  // namespace vantorel

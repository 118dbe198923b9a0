#pragma once
// The host's file system as the editor sees it. Inside the editor a path is an 8-bit
// text of the code page with "\" separators, as on the game's own system; each host
// maps such paths onto its files and finds every component regardless of letter case.

#include "platform/file_bytes.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantorel::host {

// The running program file's full path.
std::string ProgramPath();

// A path of the host (as the host's own APIs and command lines give it) as an editor path.
std::string ToEditorPath(std::string_view hostPath);

// The host path that an editor path names: separators and names mapped, each component
// matched against the existing entries regardless of case; components that match no
// entry are kept as written.
std::string ToHostPath(std::string_view editorPath);

// A path given on a command line as an absolute host path, with "." and ".." resolved
// by their names, in the host's own encoding.
std::string AbsolutePath(const std::string& hostPath);

// How messages name a file: its host path in the code page.
std::string ShownPath(std::string_view editorPath);

// True when the path names an existing file; a folder does not count.
bool FileExists(std::string_view editorPath);

// Throws the cannot-open error naming the file unless it is a regular file below 2 GiB
// that can be opened for reading.
void CheckReadableFile(std::string_view editorPath);

// The whole content of a regular file below 2 GiB; throws the cannot-open error naming
// the file. A FIFO or a device is refused at once, not waited on.
FileBytes ReadWholeFile(std::string_view editorPath);

// The last moments of a replacement. BeforeCommit and Replaced may refuse it by throwing:
// nothing is then written, and the file keeps what it holds.
struct ReplaceChecks {
    // Runs just before the new file takes the old one's place.
    std::function<void()> BeforeCommit;
    // Where the host exchanges the new file with the old one in one step: runs on what the
    // exchange took out, the old file as it was at that moment. A refusal exchanges the
    // two back.
    std::function<void(std::string_view replaced)> Replaced;
    // Runs between the exchange and Replaced; a test's way into that moment.
    std::function<void()> AfterExchange;
};

// Replaces the content of an existing file in one step: the new content goes to a
// temporary file "<file name>.vantorel-new" in the same folder and is flushed to disk,
// as is backup, which becomes "<file name>.bak". Where the host can (Linux), the new file
// is exchanged with the old one, and once Replaced accepts what the exchange took out the
// backup is renamed into place and the old file removed; elsewhere the backup and then
// the new file are renamed into place. The new file
// keeps the old one's permissions (and owner and group where the process may set them);
// a symbolic link stays a link, and the file it leads to is replaced. A read-only file is
// refused before anything is written. Any failure leaves the file untouched and throws an
// error naming the file that failed.
void ReplaceFile(std::string_view editorPath, std::string_view content, std::string_view backup,
                 const ReplaceChecks& checks = {});

}  // namespace vantorel::host

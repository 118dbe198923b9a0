#pragma once
// The host's file system as the editor sees it. Inside the editor a path is an 8-bit
// text of the code page with "\" separators, as on the game's own system; each host
// maps such paths onto its files and finds every component regardless of letter case.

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

// True when the path names an existing file; a folder does not count.
bool FileExists(std::string_view editorPath);

// The whole content of a file; throws the cannot-open error naming the file.
std::string ReadWholeFile(std::string_view editorPath);

// Replaces the content of an existing file in one step: the new content goes to a
// temporary file in the same folder, is flushed to disk and renamed over the file;
// backup is written beside it as "<file name>.bak" first. Any failure leaves the file
// untouched and throws an error that names it. beforeCommit runs just before the rename.
void ReplaceFile(std::string_view editorPath, std::string_view content, std::string_view backup,
                 const std::function<void()>& beforeCommit = {});

}  // namespace vantorel::host

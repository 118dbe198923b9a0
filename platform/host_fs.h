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

// Where the game keeps its saves on this host, as a host path: the folder of the
// "Native" module in it when there is one; empty when the host has no such folder.
// Windows: the user's "Documents\Mount&Blade Warband Savegames"; Linux: "~/.mbwarband/Savegames".
std::string GameSavesFolder();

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

// The steps of a replacement that change the files' names, in the order they come.
enum class ReplaceStep {
    LinkBackup,      // the save gets its second name, the backup's temporary one
    Exchange,        // the new file and the save are exchanged
    ExchangeBack,    // a refusal exchanges them back
    SaveToBackup,    // without the exchange: the save is moved to the backup's temporary name
    NewFileInPlace,  // and the new file is renamed into the save's free name
    Backup,          // the new file in place, the backup takes the .bak's name
    RemoveOld,       // after the exchange the old file's other name goes: the .bak keeps it
};

// The last moments of a replacement. BeforeCommit and Replaced may refuse it by throwing:
// nothing is then written, and the file keeps what it holds.
struct ReplaceChecks {
    // Runs just before the new file takes the old one's place.
    std::function<void()> BeforeCommit;
    // Runs on what was taken out of the save's place, the old file as it was at that
    // moment: what the exchange took out, or the file moved to the .bak's name. A refusal
    // puts it back.
    std::function<void(std::string_view replaced)> Replaced;
    // Runs between taking the old file out and Replaced; a test's way into that moment.
    std::function<void()> AfterExchange;
    // Runs before each step; a test's way to stop the replacement there, as a kill would,
    // or to fail it.
    std::function<void(ReplaceStep)> BeforeStep;
    // Replaces as a host without the exchange does; a test's way onto that path.
    bool WithoutExchange = false;
    // Replaces as on a file system that refuses the exchange: the backup is made, the
    // exchange refused, and the moves of the host without it follow.
    bool ExchangeRefused = false;
};

// Replaces the content of an existing file: the new content goes to a temporary file
// "<file name>.vantorel-new" in the same folder and is flushed to disk. The backup is made
// under a temporary name, "<file name>.bak.vantorel-new", and takes the name
// "<file name>.bak" only once the new file is in the file's place: a refused or failed
// replacement leaves an earlier .bak as it was. Where the host can (Linux), the backup is
// a second name of the file (a hard link; a copy of backup where the file system has
// none), and the file is then exchanged with the new one in one step; once Replaced
// accepts what the exchange took out, the backup is renamed to the .bak and the old
// file's other name removed. Elsewhere the file is moved to the backup's temporary name,
// Replaced checks what was moved, and the new file is renamed into the free name; a file
// found there by then (the game saved anew) stays, and the replacement is refused. So
// after any stop the file is either unchanged or new with its previous content in the
// .bak, or, stopped before the backup's rename, under the backup's temporary name, which
// the next replacement renames to the .bak (between the two renames of the second way
// the file is missing and the backup's temporary file holds it).
// A "<file name>.vantorel-new" left by an earlier replacement is removed only when it
// holds the file's content, its backup's or the new content; else the replacement is
// refused, naming it. The new file keeps the old one's permissions (and owner and group
// where the process may set them); a symbolic link stays a link, and the file it leads
// to is replaced. A read-only file is refused before anything is written. Any failure
// throws an error naming the file that failed.
void ReplaceFile(std::string_view editorPath, std::string_view content, std::string_view backup,
                 const ReplaceChecks& checks = {});

}  // namespace vantorel::host

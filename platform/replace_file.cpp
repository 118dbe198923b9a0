// Replacing a save so that nothing is lost, the same on every host.

#include "platform/host_files.h"
#include "platform/host_fs.h"

#include "text/error.h"

#include <exception>

namespace vantorel::host {

namespace {

// The file replaced, its new content and its backup, each with its temporary file.
struct ReplacedFiles {
    std::string target, fresh, backup, backupFresh;
};

void Step(const ReplaceChecks& checks, ReplaceStep step) {
    if (checks.BeforeStep) checks.BeforeStep(step);
}

bool HoldsContent(const std::string& path, std::string_view content) {
    return IsPlainFile(path) && ReadHostFile(path).View() == content;
}

// A backup left under its temporary name by a replacement that was stopped after its new
// file took the save's place (it holds what the save held, and the new file's temporary
// name, if still there, is a second name of it) takes the .bak's name, as that
// replacement would have done. Any other (the save itself, or a copy cut short) goes.
void FinishLeftBackup(const ReplacedFiles& files, std::string_view saved) {
    if (!IsPlainFile(files.backupFresh)) return;
    const FileBytes left = ReadHostFile(files.backupFresh);
    const bool tookPlace = left.View() != saved && (!IsPlainFile(files.fresh) || HoldsContent(files.fresh, left.View()));
    if (tookPlace) RenameReplacing(files.backupFresh, files.backup);
    else RemoveFile(files.backupFresh);
}

// A new file left by an earlier replacement that was stopped goes unless it holds a
// content found nowhere else: a replacement whose exchange could not be undone leaves
// the game's file there.
void RemoveLeftover(const ReplacedFiles& files, std::string_view content, std::string_view backup) {
    FinishLeftBackup(files, backup);
    if (IsPlainFile(files.fresh)) {
        const FileBytes left = ReadHostFile(files.fresh);
        const bool elsewhere = left.View() == content || left.View() == backup || HoldsContent(files.backup, left.View());
        if (!elsewhere)
            throw EditorError("The file \"" + ShownHostPath(files.fresh) +
                              "\", left by an earlier save that was stopped, holds neither the save nor its backup: it may "
                              "be the only copy of an earlier save. Nothing was written; move that file elsewhere, then "
                              "save again.");
    }
    RemoveFile(files.fresh);
}

// The new backup is made under its temporary name before the old file leaves the save's
// place: a second name of the save where the file system has hard links, a copy of it
// otherwise. The .bak keeps its previous content until the new file is in place.
void BackUpUnderTemporaryName(const ReplacedFiles& files, std::string_view backup, const ReplaceChecks& checks) {
    Step(checks, ReplaceStep::LinkBackup);
    if (!LinkFile(files.target, files.backupFresh)) WriteNewFile(files.backupFresh, backup, files.target);
}

// Once the new file is in place, the backup takes the .bak's name.
void CommitBackup(const ReplacedFiles& files, const ReplaceChecks& checks) {
    Step(checks, ReplaceStep::Backup);
    RenameReplacing(files.backupFresh, files.backup);
}

// Puts the old file back after a refusal once it was exchanged out. Should that fail,
// the save holds the new content and the old file (the game's, which the refusal found
// changed) stays under the new file's temporary name, the only place that holds it.
void ExchangeBack(const ReplacedFiles& files, const ReplaceChecks& checks) {
    std::string failure;
    try {
        Step(checks, ReplaceStep::ExchangeBack);
        if (!ExchangeFiles(files.fresh, files.target)) failure = "the file system no longer exchanges them";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    RemoveFile(files.backupFresh);  // a second name, or a copy, of the file the refusal found changed
    if (failure.empty()) {
        RemoveFile(files.fresh);
        return;
    }
    throw EditorError("The file \"" + ShownHostPath(files.target) +
                      "\" changed while it was replaced, most likely by the game, and putting it back failed (" + failure +
                      "). The file now holds the edit; the game's file is \"" + ShownHostPath(files.fresh) +
                      "\": keep it, it is the only copy.");
}

// The exchange has put the new file in the target's place and the old one under the new
// file's temporary name, which the backup's temporary name names too. Once Replaced
// accepts what was taken out, the backup takes the .bak's name and the old file's other
// name goes; until the backup's rename any failure exchanges the two back.
void CommitExchanged(const ReplacedFiles& files, const ReplaceChecks& checks) {
    try {
        if (checks.AfterExchange) checks.AfterExchange();
        if (checks.Replaced) checks.Replaced(ReadHostFile(files.fresh));
        CommitBackup(files, checks);
    } catch (...) {
        ExchangeBack(files, checks);
        throw;
    }
    Step(checks, ReplaceStep::RemoveOld);
    RemoveFile(files.fresh);
}

// False, with the backup's temporary file removed again, where the file system offers
// no exchange.
bool ReplaceByExchange(const ReplacedFiles& files, std::string_view backup, const ReplaceChecks& checks) {
    try {
        BackUpUnderTemporaryName(files, backup, checks);
        Step(checks, ReplaceStep::Exchange);
        if (checks.ExchangeRefused || !ExchangeFiles(files.fresh, files.target)) {
            RemoveFile(files.backupFresh);
            return false;
        }
    } catch (...) {
        RemoveFile(files.backupFresh);
        RemoveFile(files.fresh);
        throw;
    }
    CommitExchanged(files, checks);
    return true;
}

// The game saved anew in the save's free name: its file is replaced only when it holds
// what was loaded. Refused, the save as loaded goes too: the game's newer save is in its
// place, and the .bak keeps what it held.
void ReplaceGamesNewFile(const ReplacedFiles& files, const ReplaceChecks& checks) {
    try {
        if (checks.Replaced) checks.Replaced(ReadHostFile(files.target));
    } catch (...) {
        RemoveFile(files.backupFresh);
        throw;
    }
    RenameReplacing(files.fresh, files.target);
}

// The save moves to the backup's temporary name, and Replaced checks what moved: a change
// the game made up to the move is found there, and the file is moved back. The new file
// then takes the free name, and the backup the .bak's. Should the new file's rename fail,
// the save is moved back into its free name.
void ReplaceByMoves(const ReplacedFiles& files, const ReplaceChecks& checks) {
    try {
        Step(checks, ReplaceStep::SaveToBackup);
        RenameReplacing(files.target, files.backupFresh);
    } catch (...) {
        RemoveFile(files.fresh);
        throw;
    }
    try {
        if (checks.AfterExchange) checks.AfterExchange();
        if (checks.Replaced) checks.Replaced(ReadHostFile(files.backupFresh));
        Step(checks, ReplaceStep::NewFileInPlace);
        if (!RenameToFreeName(files.fresh, files.target)) ReplaceGamesNewFile(files, checks);
    } catch (...) {
        RemoveFile(files.fresh);
        if (IsPlainFile(files.backupFresh)) RenameToFreeName(files.backupFresh, files.target);
        throw;
    }
    CommitBackup(files, checks);
}

}  // namespace

void ReplaceFile(std::string_view editorPath, std::string_view content, std::string_view backup,
                 const ReplaceChecks& checks) {
    ReplacedFiles files;
    files.target = ReplacedFile(ToHostPath(editorPath));
    RequireWritable(files.target);
    files.fresh = files.target + ".vantorel-new";
    files.backup = files.target + ".bak";
    files.backupFresh = files.backup + ".vantorel-new";
    RemoveLeftover(files, content, backup);
    WriteNewFile(files.fresh, content, files.target);
    try {
        if (checks.BeforeCommit) checks.BeforeCommit();
    } catch (...) {
        RemoveFile(files.fresh);
        throw;
    }
    if (checks.WithoutExchange || !MayExchange() || !ReplaceByExchange(files, backup, checks)) ReplaceByMoves(files, checks);
    SyncFolderOf(files.target);
}

}  // namespace vantorel::host

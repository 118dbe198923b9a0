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

// A new file left by an earlier replacement that was stopped goes unless it holds a
// content found nowhere else: a replacement whose exchange could not be undone leaves
// the game's file there.
void RemoveLeftover(const ReplacedFiles& files, std::string_view content, std::string_view backup) {
    RemoveFile(files.backupFresh);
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

// The .bak takes the save's content before the exchange: a second name of the save
// where the file system has hard links, a copy of it otherwise.
void BackUpByName(const ReplacedFiles& files, std::string_view backup, const ReplaceChecks& checks) {
    Step(checks, ReplaceStep::LinkBackup);
    if (!LinkFile(files.target, files.backupFresh)) WriteNewFile(files.backupFresh, backup, files.target);
    Step(checks, ReplaceStep::Backup);
    RenameReplacing(files.backupFresh, files.backup);
    RemoveFile(files.backupFresh);  // left by a rename onto a .bak that already named the save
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
    RemoveFile(files.backup);  // a second name of the file the refusal found changed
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
// file's temporary name, which the .bak names too. Once Replaced accepts what was taken
// out, that temporary name goes; until then any failure exchanges the two back.
void CommitExchanged(const ReplacedFiles& files, const ReplaceChecks& checks) {
    try {
        if (checks.AfterExchange) checks.AfterExchange();
        if (checks.Replaced) checks.Replaced(ReadHostFile(files.fresh));
    } catch (...) {
        ExchangeBack(files, checks);
        throw;
    }
    Step(checks, ReplaceStep::RemoveOld);
    RemoveFile(files.fresh);
}

// False, with the .bak removed again, where the file system offers no exchange.
bool ReplaceByExchange(const ReplacedFiles& files, std::string_view backup, const ReplaceChecks& checks) {
    try {
        BackUpByName(files, backup, checks);
        Step(checks, ReplaceStep::Exchange);
        if (!ExchangeFiles(files.fresh, files.target)) {
            RemoveFile(files.backup);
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

// The save moves to the .bak's name, and Replaced checks what moved: a change the game
// made up to the move is found there, and the file is moved back. The new file then
// takes the free name; should the game have saved anew there meanwhile, its file stays
// and Replaced refuses it.
void ReplaceByMoves(const ReplacedFiles& files, const ReplaceChecks& checks) {
    try {
        Step(checks, ReplaceStep::SaveToBackup);
        RenameReplacing(files.target, files.backup);
    } catch (...) {
        RemoveFile(files.fresh);
        throw;
    }
    try {
        if (checks.AfterExchange) checks.AfterExchange();
        if (checks.Replaced) checks.Replaced(ReadHostFile(files.backup));
    } catch (...) {
        RenameToFreeName(files.backup, files.target);
        RemoveFile(files.fresh);
        throw;
    }
    try {
        Step(checks, ReplaceStep::NewFileInPlace);
        if (!RenameToFreeName(files.fresh, files.target)) {
            if (checks.Replaced) checks.Replaced(ReadHostFile(files.target));
            RenameReplacing(files.fresh, files.target);  // the game wrote what was loaded
        }
    } catch (...) {
        RemoveFile(files.fresh);
        throw;
    }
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

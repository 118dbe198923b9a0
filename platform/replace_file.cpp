// Replacing a save in one step, the same on every host.

#include "platform/host_files.h"
#include "platform/host_fs.h"

namespace vantorel::host {

namespace {

// The file replaced, its new content and its backup, each with its temporary file.
struct ReplacedFiles {
    std::string target, fresh, backup, backupFresh;
};

// The exchange has put the new file in the target's place and the old one under the new
// file's temporary name. Once Replaced accepts what was taken out, the backup takes the
// old .bak's place; until then any failure exchanges the two back and removes the new
// file. Should that exchange fail, the old file stays whole under the temporary name.
void CommitExchanged(const ReplacedFiles& files, const ReplaceChecks& checks) {
    try {
        if (checks.AfterExchange) checks.AfterExchange();
        if (checks.Replaced) checks.Replaced(ReadHostFile(files.fresh));
        RenameReplacing(files.backupFresh, files.backup);
    } catch (...) {
        RemoveFile(files.backupFresh);
        if (ExchangeFiles(files.fresh, files.target)) RemoveFile(files.fresh);
        throw;
    }
    RemoveFile(files.fresh);  // the old content, which the backup holds too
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
    WriteNewFile(files.fresh, content, files.target);
    bool exchanged = false;
    try {
        WriteNewFile(files.backupFresh, backup, files.target);
        if (checks.BeforeCommit) checks.BeforeCommit();
        exchanged = ExchangeFiles(files.fresh, files.target);
        if (!exchanged) {
            RenameReplacing(files.backupFresh, files.backup);
            RenameReplacing(files.fresh, files.target);
        }
    } catch (...) {
        RemoveFile(files.backupFresh);
        RemoveFile(files.fresh);
        throw;
    }
    if (exchanged) CommitExchanged(files, checks);
    SyncFolderOf(files.target);
}

}  // namespace vantorel::host

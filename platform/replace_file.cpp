// Replacing a save in one step, the same on every host.

#include "platform/host_files.h"
#include "platform/host_fs.h"

namespace vantorel::host {

void ReplaceFile(std::string_view editorPath, std::string_view content, std::string_view backup,
                 const std::function<void()>& beforeCommit) {
    const std::string target = ReplacedFile(ToHostPath(editorPath));
    RequireWritable(target);
    const std::string fresh = target + ".vantorel-new";
    const std::string backupFile = target + ".bak";
    const std::string backupFresh = backupFile + ".vantorel-new";
    WriteNewFile(fresh, content, target);
    try {
        WriteNewFile(backupFresh, backup, target);
        if (beforeCommit) beforeCommit();
        RenameReplacing(backupFresh, backupFile);
    } catch (...) {
        RemoveFile(backupFresh);
        RemoveFile(fresh);
        throw;
    }
    RenameReplacing(fresh, target);
    SyncFolderOf(target);
}

}  // namespace vantorel::host

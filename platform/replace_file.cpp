// Replacing a save in one step, the same on every host.

#include "platform/host_files.h"
#include "platform/host_fs.h"

namespace vantorel::host {

void ReplaceFile(std::string_view editorPath, std::string_view content, std::string_view backup,
                 const std::function<void()>& beforeCommit) {
    const std::string target = ToHostPath(editorPath);
    const std::string fresh = target + ".vantorel-new";
    const std::string backupFresh = target + ".bak.vantorel-new";
    WriteNewFile(fresh, content, editorPath);
    try {
        WriteNewFile(backupFresh, backup, editorPath);
        RenameReplacing(backupFresh, target + ".bak", editorPath);
        if (beforeCommit) beforeCommit();
    } catch (...) {
        RemoveFile(fresh);
        throw;
    }
    RenameReplacing(fresh, target, editorPath);
    SyncFolderOf(target);
}

}  // namespace vantorel::host

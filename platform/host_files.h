#pragma once
// The file operations each host provides for replacing a file in one step. Paths are
// host paths; errors name the file as shownName.

#include <string>
#include <string_view>

namespace vantorel::host {

// Creates (or empties) the file, writes content and flushes it to disk.
void WriteNewFile(const std::string& path, std::string_view content, std::string_view shownName);
// Renames from over to, replacing it in one step; on failure from is removed.
void RenameReplacing(const std::string& from, const std::string& to, std::string_view shownName);
void RemoveFile(const std::string& path);
// Makes a rename in the file's folder durable.
void SyncFolderOf(const std::string& path);

}  // namespace vantorel::host

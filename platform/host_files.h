#pragma once
// The file operations each host provides for reading files and for replacing one in one
// step. Paths are host paths; each error names the file that failed, as the host shows it.

#include "platform/file_bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel::host {

// Offsets inside the editor are 32-bit: a file of 2 GiB or more is refused, not wrapped.
inline constexpr std::uint64_t kLargestFile = 0x80000000u;
// The read past a file's known size that confirms its end.
inline constexpr std::size_t kEndProbe = 4096;

inline constexpr const char* kNotRegularFile = "It is not a regular file.";
inline constexpr const char* kFileTooLarge = "It is 2 GiB or larger; the editor reads files below 2 GiB only.";
inline constexpr const char* kReadOnlyFile = "It is read-only; nothing was written.";

// A block of memory for at least size bytes of a file, not cleared, laid out for a fast
// read; nullptr when there is no memory. FreeFileBlock gives it back.
char* AllocateFileBlock(std::size_t size);
void FreeFileBlock(char* block);

// How messages name a host path: in the code page.
std::string ShownHostPath(const std::string& path);
// The file that replacing path changes: where a symbolic link leads, path itself otherwise.
std::string ReplacedFile(const std::string& path);
// Throws the cannot-write error when the file is read-only for its owner.
void RequireWritable(const std::string& path);
// Creates the file anew (removing what an earlier, stopped save left there) with the
// permissions of like, and its owner and group where the process may set them; writes
// content and flushes it to disk.
void WriteNewFile(const std::string& path, std::string_view content, const std::string& like);
// Renames from over to, replacing it in one step; on failure both stay as they were.
void RenameReplacing(const std::string& from, const std::string& to);
// Renames from to to unless to exists; false, with both untouched, when it does. Throws
// the cannot-write error naming to for any other failure.
bool RenameToFreeName(const std::string& from, const std::string& to);
// Makes to a second name (a hard link) of from; false, with nothing made, where the file
// system offers no hard links. Throws the cannot-create error naming to otherwise.
bool LinkFile(const std::string& from, const std::string& to);
// True where the host may exchange two files in one step (the file system may still not).
bool MayExchange();
// True when path names a regular file itself, not through a link.
bool IsPlainFile(const std::string& path);
// Exchanges two files in one step: from then names what to named, and to what from named.
// False, with both untouched, where the host or the file system offers no exchange;
// throws the cannot-write error naming to for any other failure.
bool ExchangeFiles(const std::string& from, const std::string& to);
// The whole content of a regular file below 2 GiB; throws the cannot-open error naming it.
FileBytes ReadHostFile(const std::string& path);
void RemoveFile(const std::string& path);
// Makes a rename in the file's folder durable.
void SyncFolderOf(const std::string& path);

}  // namespace vantorel::host

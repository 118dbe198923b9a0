// The file system of a Windows host: editor paths are the system's own ANSI paths, and
// the file system already finds names regardless of case.

#include "platform/host_fs.h"
#include "platform/host_files.h"

#include "text/error.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#undef ReplaceFile  // the Win32 macro of the same name

namespace vantorel::host {

namespace {

std::string Reason() {
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, GetLastError(), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason(text ? text : "", length);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { if (IsOpen()) CloseHandle(handle_); }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Opens a file for reading; a folder, a pipe or a device is refused, as is a file too
// large for the editor's 32-bit offsets. size is the file's size.
Handle OpenRegularFile(const std::string& path, std::uint64_t& size) {
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) throw CannotOpenFile(path, Reason());
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) throw CannotOpenFile(path, kNotRegularFile);
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.Get(), &length)) throw CannotOpenFile(path, Reason());
    size = static_cast<std::uint64_t>(length.QuadPart);
    if (size >= kLargestFile) throw CannotOpenFile(path, kFileTooLarge);
    return file;
}

}  // namespace

// The pages of a large block are touched one by one before the read: a read into pages
// the process has never touched costs about twice as much under Wine, and touching them
// costs no more on Windows than the read's own faults.
char* AllocateFileBlock(std::size_t size) {
    constexpr std::size_t kPage = 4096;
    constexpr std::size_t kTouchedFrom = 64 * kPage;
    auto* block = static_cast<char*>(std::malloc(std::max<std::size_t>(size, 1)));
    if (block && size >= kTouchedFrom)
        for (std::size_t at = 0; at < size; at += kPage) block[at] = 0;
    return block;
}

void FreeFileBlock(char* block) { std::free(block); }

// Windows saves are not reached through links the editor would follow.
std::string ReplacedFile(const std::string& path) { return path; }

void RequireWritable(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw CannotWriteFile(path, Reason());
    if (attributes & FILE_ATTRIBUTE_READONLY) throw CannotWriteFile(path, kReadOnlyFile);
}

// The new file takes the folder's permissions, as every file created there does.
void WriteNewFile(const std::string& path, std::string_view content, const std::string&) {
    DeleteFileA(path.c_str());  // left by an earlier save that was stopped
    Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) throw CannotCreateFile(path, Reason());
    while (!content.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1 << 20));
        if (!WriteFile(file.Get(), content.data(), chunk, &written, nullptr) || written == 0) {
            const std::string reason = Reason();
            DeleteFileA(path.c_str());
            throw CannotWriteFile(path, reason);
        }
        content.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.Get())) {
        const std::string reason = Reason();
        DeleteFileA(path.c_str());
        throw CannotWriteFile(path, reason);
    }
}

void RenameReplacing(const std::string& from, const std::string& to) {
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw CannotWriteFile(to, Reason());
}

// Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
bool RenameToFreeName(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    throw CannotWriteFile(to, Reason());
}

bool LinkFile(const std::string& from, const std::string& to) {
    if (CreateHardLinkA(to.c_str(), from.c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_NOT_SAME_DEVICE ||
        error == ERROR_TOO_MANY_LINKS || error == ERROR_ACCESS_DENIED)
        return false;
    throw CannotCreateFile(to, Reason());
}

// The editor's Windows hosts offer no exchange of two files in one step.
bool MayExchange() { return false; }
bool ExchangeFiles(const std::string&, const std::string&) { return false; }

bool IsPlainFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

std::string ShownHostPath(const std::string& path) { return path; }

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

// MOVEFILE_WRITE_THROUGH has already made the rename durable.
void SyncFolderOf(const std::string&) {}

std::string ProgramPath() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length);
}

namespace {

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string GameSavesFolder() {
    char documents[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents) != S_OK) return {};
    const std::string saves = std::string(documents) + "\\Mount&Blade Warband Savegames";
    if (!IsFolder(saves)) return {};
    return IsFolder(saves + "\\Native") ? saves + "\\Native" : saves;
}

// The system code page's bytes as given, made absolute by the system itself.
std::string AbsolutePath(const std::string& hostPath) {
    const DWORD length = GetFullPathNameA(hostPath.c_str(), 0, nullptr, nullptr);
    if (length == 0) return hostPath;
    std::string absolute(length, '\0');
    const DWORD written = GetFullPathNameA(hostPath.c_str(), length, absolute.data(), nullptr);
    if (written == 0 || written >= length) return hostPath;
    absolute.resize(written);
    return absolute;
}

std::string ToEditorPath(std::string_view hostPath) { return std::string(hostPath); }

std::string ToHostPath(std::string_view editorPath) { return std::string(editorPath); }

std::string ShownPath(std::string_view editorPath) { return std::string(editorPath); }

bool FileExists(std::string_view editorPath) {
    const DWORD attributes = GetFileAttributesA(std::string(editorPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void CheckReadableFile(std::string_view editorPath) {
    std::uint64_t size = 0;
    OpenRegularFile(std::string(editorPath), size);
}

FileBytes ReadWholeFile(std::string_view editorPath) { return ReadHostFile(std::string(editorPath)); }

FileBytes ReadHostFile(const std::string& path) {
    std::uint64_t size = 0;
    const Handle file = OpenRegularFile(path, size);
    return FileBytes::ReadAll(static_cast<std::size_t>(size), path, [&](std::span<char> room) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(room.size(), 1u << 30));
        if (!ReadFile(file.Get(), room.data(), chunk, &got, nullptr)) throw CannotOpenFile(path, Reason());
        return static_cast<std::size_t>(got);
    });
}

}  // namespace vantorel::host

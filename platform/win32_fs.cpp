// The file system of a Windows host: editor paths are the system's own ANSI paths, and
// the file system already finds names regardless of case.

#include "platform/host_fs.h"
#include "platform/host_files.h"

#include "text/error.h"

#include <windows.h>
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
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

void WriteNewFile(const std::string& path, std::string_view content, std::string_view shownName) {
    Handle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) throw CannotCreateFile(shownName, Reason());
    while (!content.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1 << 20));
        if (!WriteFile(file.Get(), content.data(), chunk, &written, nullptr) || written == 0) {
            const std::string reason = Reason();
            DeleteFileA(path.c_str());
            throw CannotWriteFile(shownName, reason);
        }
        content.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.Get())) {
        const std::string reason = Reason();
        DeleteFileA(path.c_str());
        throw CannotWriteFile(shownName, reason);
    }
}

void RenameReplacing(const std::string& from, const std::string& to, std::string_view shownName) {
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string reason = Reason();
        DeleteFileA(from.c_str());
        throw CannotWriteFile(shownName, reason);
    }
}

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

// MOVEFILE_WRITE_THROUGH has already made the rename durable.
void SyncFolderOf(const std::string&) {}

std::string ProgramPath() {
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, length);
}

std::string ToEditorPath(std::string_view hostPath) { return std::string(hostPath); }

std::string ToHostPath(std::string_view editorPath) { return std::string(editorPath); }

bool FileExists(std::string_view editorPath) {
    const DWORD attributes = GetFileAttributesA(std::string(editorPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadWholeFile(std::string_view editorPath) {
    Handle file(CreateFileA(std::string(editorPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) throw CannotOpenFile(editorPath, Reason());
    LARGE_INTEGER size{};
    GetFileSizeEx(file.Get(), &size);
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t used = 0;
    while (used < content.size()) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - used, 1 << 20));
        if (!ReadFile(file.Get(), content.data() + used, chunk, &got, nullptr)) throw CannotOpenFile(editorPath, Reason());
        if (got == 0) break;
        used += got;
    }
    content.resize(used);
    return content;
}

}  // namespace vantorel::host

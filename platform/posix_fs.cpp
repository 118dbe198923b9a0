// The file system of a POSIX host: "/" separators, UTF-8 names, case-sensitive folders.

#include "platform/host_fs.h"
#include "platform/host_files.h"

#include "text/codepage.h"
#include "text/error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace vantorel::host {

namespace {

std::string Reason() { return std::strerror(errno); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool EntryExists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The name of an entry of folder that equals name regardless of case, or name itself.
std::string MatchEntry(const std::string& folder, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return name;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (SameIgnoringCase(entry->d_name, name)) return entry->d_name;
    }
    return name;
}

std::string ResolveCase(const std::string& path) {
    if (path.empty() || EntryExists(path)) return path;
    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        if (!name.empty()) {
            const std::string folder = resolved;
            if (!resolved.empty() && resolved.back() != '/') resolved += '/';
            resolved += EntryExists(resolved + name) || name == "." || name == ".." ? name : MatchEntry(folder, name);
        }
        start = end + 1;
    }
    return resolved;
}

class File {
public:
    File(const std::string& path, int flags, mode_t mode = 0) : fd_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    ~File() { if (fd_ >= 0) ::close(fd_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void WriteNewFile(const std::string& path, std::string_view content, std::string_view shownName) {
    File file(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!file.IsOpen()) throw CannotCreateFile(shownName, Reason());
    if (!WriteAll(file.Descriptor(), content) || ::fsync(file.Descriptor()) != 0) {
        const std::string reason = Reason();
        ::unlink(path.c_str());
        throw CannotWriteFile(shownName, reason);
    }
}

void RenameReplacing(const std::string& from, const std::string& to, std::string_view shownName) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const std::string reason = Reason();
        ::unlink(from.c_str());
        throw CannotWriteFile(shownName, reason);
    }
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    File folder(slash == std::string::npos ? "." : path.substr(0, slash + 1), O_RDONLY | O_DIRECTORY);
    if (folder.IsOpen()) ::fsync(folder.Descriptor());
}

std::string ProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? ToEditorPath(std::string_view(buffer, static_cast<std::size_t>(length))) : std::string();
}

std::string ToEditorPath(std::string_view hostPath) {
    std::string utf8(hostPath);
    std::replace(utf8.begin(), utf8.end(), '/', '\\');
    return SystemCodePage().FromUtf8(utf8);
}

std::string ToHostPath(std::string_view editorPath) {
    // Converted first: the second byte of a double-byte character may be a "\".
    std::string utf8 = SystemCodePage().ToUtf8(editorPath);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return ResolveCase(utf8);
}

bool FileExists(std::string_view editorPath) {
    struct stat info;
    return ::stat(ToHostPath(editorPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadWholeFile(std::string_view editorPath) {
    File file(ToHostPath(editorPath), O_RDONLY);
    if (!file.IsOpen()) throw CannotOpenFile(editorPath, Reason());
    struct stat info;
    std::string content(::fstat(file.Descriptor(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == content.size()) content.resize(content.size() + 65536);
        const ssize_t got = ::read(file.Descriptor(), content.data() + used, content.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw CannotOpenFile(editorPath, Reason());
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    content.resize(used);
    return content;
}

}  // namespace vantorel::host

// The file system of a POSIX host: "/" separators, UTF-8 names, case-sensitive folders.

#include "platform/host_fs.h"
#include "platform/host_files.h"

#include "text/codepage.h"
#include "text/error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
#define VANTOREL_RENAMEAT2 1
#include <cstdio>
#else
#include <linux/fs.h>
#include <sys/syscall.h>
#endif
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>
#include <vector>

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

// One component of a path: its name in UTF-8, and the code page's own bytes of it, which
// name it where the folder was named in those bytes.
struct PathComponent {
    std::string utf8, bytes;
};

// The host path of the components: each the entry its UTF-8 name or its bytes name, or
// else the one that equals its UTF-8 name regardless of case.
std::string ResolveCase(const std::vector<PathComponent>& components, bool absolute) {
    std::string resolved = absolute ? "/" : "";
    for (const PathComponent& component : components) {
        if (component.utf8.empty()) continue;
        const std::string folder = resolved;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        const std::string& name = component.utf8;
        if (EntryExists(resolved + name) || name == "." || name == "..") resolved += name;
        else if (EntryExists(resolved + component.bytes)) resolved += component.bytes;
        else resolved += MatchEntry(folder, name);
    }
    return resolved;
}

// Host text as code-page text: converted from UTF-8, or, for bytes that are no UTF-8 (a
// name given in the code page's own bytes), those bytes as they are.
std::string CodePageText(std::string_view hostText) {
    std::string text = SystemCodePage().FromUtf8(hostText);
    return text.empty() && !hostText.empty() ? std::string(hostText) : text;
}

class File {
public:
    File(const std::string& path, int flags, mode_t mode = 0) : fd_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    ~File() { if (fd_ >= 0) ::close(fd_); }
    File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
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

// The errors of a file system that offers no hard links (or none more for this file).
bool OffersNoLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV || error == EMLINK;
}

// A host path as messages name it: in the code page, with the host's own separators.
std::string Shown(const std::string& hostPath) { return CodePageText(hostPath); }

// Opens a file for reading; a folder, a FIFO or a device is refused without waiting
// for a writer, as is a file too large for the editor's 32-bit offsets.
File OpenRegularFile(const std::string& path, struct stat& info) {
    File file(path, O_RDONLY | O_NONBLOCK);
    if (!file.IsOpen()) throw CannotOpenFile(Shown(path), Reason());
    if (::fstat(file.Descriptor(), &info) != 0) throw CannotOpenFile(Shown(path), Reason());
    if (!S_ISREG(info.st_mode)) throw CannotOpenFile(Shown(path), kNotRegularFile);
    if (static_cast<std::uint64_t>(info.st_size) >= kLargestFile) throw CannotOpenFile(Shown(path), kFileTooLarge);
    return file;
}

// The permission bits, and the owner and group where the process may set them, of like.
void TakeOwnershipAndMode(int fd, const std::string& like) {
    struct stat info;
    if (::stat(like.c_str(), &info) != 0) return;
    if (::fchown(fd, info.st_uid, info.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
        // Another owner or group is not ours to give; the file stays the process's own.
    }
    ::fchmod(fd, info.st_mode & 07777);
}

#if defined(__linux__)
// renameat2 with flags; a C library without its wrapper makes the system call.
int RenameAt(const std::string& from, const std::string& to, unsigned flags) {
#if defined(VANTOREL_RENAMEAT2)
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
#else
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags));
#endif
}
#endif

#if defined(MADV_POPULATE_WRITE)
// The whole pages of a block, made present at once: one call instead of a fault for each
// page as the read first writes it (a module's troops and items are a few hundred pages).
void PopulatePages(char* block, std::size_t size) {
    constexpr std::uintptr_t kPage = 4096;
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kPage - 1);
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}
#else
void PopulatePages(char*, std::size_t) {}
#endif

}  // namespace

// A large block starts on a huge page and is advised to lie on huge pages; a smaller one
// has its pages made present before the read.
char* AllocateFileBlock(std::size_t size) {
    constexpr std::size_t kHugePage = 2u << 20;
    if (size < kHugePage) {
        auto* block = static_cast<char*>(std::malloc(std::max<std::size_t>(size, 1)));
        if (block) PopulatePages(block, size);
        return block;
    }
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block) ::madvise(block, rounded, MADV_HUGEPAGE);
    return static_cast<char*>(block);
}

void FreeFileBlock(char* block) { std::free(block); }

std::string ReplacedFile(const std::string& path) {
    std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
    return real ? std::string(real.get()) : path;
}

void RequireWritable(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) throw CannotWriteFile(Shown(path), Reason());
    // Checked by its mode, not by access(): a process running as root may write any file,
    // and a save its player made read-only must still be left alone.
    if (!(info.st_mode & S_IWUSR)) throw CannotWriteFile(Shown(path), kReadOnlyFile);
}

void WriteNewFile(const std::string& path, std::string_view content, const std::string& like) {
    ::unlink(path.c_str());  // left by an earlier save that was stopped
    File file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (!file.IsOpen()) throw CannotCreateFile(Shown(path), Reason());
    TakeOwnershipAndMode(file.Descriptor(), like);
    if (!WriteAll(file.Descriptor(), content) || ::fsync(file.Descriptor()) != 0) {
        const std::string reason = Reason();
        ::unlink(path.c_str());
        throw CannotWriteFile(Shown(path), reason);
    }
}

void RenameReplacing(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) throw CannotWriteFile(Shown(to), Reason());
}

// The rename that never replaces (Linux, with the system call where the C library has no
// wrapper for it), then a hard link. Only a file system that offers neither leaves a
// look at to just before a rename that replaces: a file the game saves there in between
// is lost.
bool RenameToFreeName(const std::string& from, const std::string& to) {
#if defined(__linux__)
    if (RenameAt(from, to, RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) throw CannotWriteFile(Shown(to), Reason());
#endif
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    if (!OffersNoLinks(errno)) throw CannotWriteFile(Shown(to), Reason());
    if (EntryExists(to)) return false;
    RenameReplacing(from, to);
    return true;
}

bool LinkFile(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (OffersNoLinks(errno)) return false;
    throw CannotCreateFile(Shown(to), Reason());
}

std::string ShownHostPath(const std::string& path) { return Shown(path); }

bool IsPlainFile(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

#if defined(__linux__)
bool MayExchange() { return true; }
#else
bool MayExchange() { return false; }
#endif

// renameat2 with RENAME_EXCHANGE. File systems without the exchange refuse it with
// EINVAL, kernels without the call with ENOSYS.
bool ExchangeFiles(const std::string& from, const std::string& to) {
#if defined(__linux__)
    if (RenameAt(from, to, RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) return false;
    throw CannotWriteFile(Shown(to), Reason());
#else
    return false;
#endif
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

std::string GameSavesFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return {};
    std::error_code error;
    const std::filesystem::path saves = std::filesystem::path(home) / ".mbwarband" / "Savegames";
    if (!std::filesystem::is_directory(saves, error)) return {};
    return std::filesystem::is_directory(saves / "Native", error) ? (saves / "Native").string() : saves.string();
}

std::string AbsolutePath(const std::string& hostPath) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
    return error ? hostPath : absolute.lexically_normal().string();
}

// No byte of a character of the code page after its first is a "/".
std::string ToEditorPath(std::string_view hostPath) {
    std::string text = CodePageText(hostPath);
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string ToHostPath(std::string_view editorPath) {
    const CodePage& cp = SystemCodePage();
    std::vector<PathComponent> components;
    std::string bytes;
    const auto endComponent = [&] {
        components.push_back({cp.ToUtf8(bytes), bytes});
        bytes.clear();
    };
    // Split by the characters: the second byte of a double-byte character may be a "\".
    for (std::size_t i = 0; i < editorPath.size(); ++i) {
        const char c = editorPath[i];
        if (cp.IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < editorPath.size()) {
            bytes += c;
            bytes += editorPath[++i];
        } else if (c == '\\') {
            endComponent();
        } else {
            bytes += c;
        }
    }
    endComponent();
    std::string whole;
    for (std::size_t k = 0; k < components.size(); ++k) whole += (k == 0 ? "" : "/") + components[k].utf8;
    if (whole.empty() || EntryExists(whole)) return whole;
    return ResolveCase(components, editorPath.starts_with('\\'));
}

std::string ShownPath(std::string_view editorPath) { return Shown(ToHostPath(editorPath)); }

bool FileExists(std::string_view editorPath) {
    struct stat info;
    return ::stat(ToHostPath(editorPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void CheckReadableFile(std::string_view editorPath) {
    struct stat info;
    OpenRegularFile(ToHostPath(editorPath), info);
}

FileBytes ReadWholeFile(std::string_view editorPath) { return ReadHostFile(ToHostPath(editorPath)); }

FileBytes ReadHostFile(const std::string& path) {
    struct stat info;
    const File file = OpenRegularFile(path, info);
    return FileBytes::ReadAll(static_cast<std::size_t>(info.st_size), Shown(path), [&](std::span<char> room) {
        for (;;) {
            const ssize_t got = ::read(file.Descriptor(), room.data(), room.size());
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throw CannotOpenFile(Shown(path), Reason());
        }
    });
}

}  // namespace vantorel::host

/*
 * Tests the host-file layer: reading a whole file through an editor path, refusing files it cannot
 * read, swapping two files in one step, round-tripping paths made of code-page bytes, and making
 * paths absolute. Each test builds its files in a fresh testing::TempDir and turns the host path
 * into an editor path with host::ToEditorPath before calling the layer. Failures are checked
 * through the EditorError message text, which names the file by its host path.
 */
#include "platform/host_files.h"
#include "platform/host_fs.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"
#include "text/codepage.h"
#include "text/error.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// Returns the message of the EditorError that reading the file throws, or "no error" when the read
// succeeds; any other exception type passes through to the test.
std::string ReadError(const fs::path& path) {
    try {
        host::ReadWholeFile(host::ToEditorPath(path.string()));
    } catch (const EditorError& e) {
        return e.what();
    }
    return "no error";
}

// One refused kind of file: make creates it at the given path, and reason is the sentence expected
// after the quoted path in the message.
struct RefusedCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

class RefusedFileTest : public ::testing::TestWithParam<RefusedCase> {
protected:
    testing::TempDir dir;
};

// Neither waits for a writer nor reads a size that 32-bit offsets would wrap.
TEST_P(RefusedFileTest, IsRefusedAtOnceAndNamedByItsHostPath) {
    const fs::path path = dir.Path() / "file";
    GetParam().make(path);
    // The whole message must match, the host path in quotes followed by the reason, and the
    // separate readability check must refuse the same file too.
    EXPECT_EQ(ReadError(path), "Cannot open file \"" + path.string() + "\". " + GetParam().reason);
    EXPECT_THROW(host::CheckReadableFile(host::ToEditorPath(path.string())), EditorError);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest, ::testing::Values(
    RefusedCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "It is not a regular file."},
    RefusedCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, "It is not a regular file."},
    RefusedCase{"TwoGiB", [](const fs::path& p) {
        // An empty file is created first because resize_file works only on a file that exists.
        std::ofstream(p).close();
        // 1 << 31 is exactly 2147483648 bytes, the smallest size the reason refuses; the uintmax_t
        // operand keeps the shift out of int, where it would overflow.
        fs::resize_file(p, std::uintmax_t{1} << 31);  // sparse: no bytes are stored
    }, "It is 2 GiB or larger; the editor reads files below 2 GiB only."}),
    testing::CaseName);

TEST(ReadWholeFileTest, ReadsFilesOfEverySizeWhole) {
    testing::TempDir dir;
    // The sizes cover the empty file, a single byte, 4096 bytes and 5 << 20 = 5242880 bytes.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{5u << 20}}) {
        std::string content(size, '\0');
        // The pattern changes with position, so a chunk read twice or dropped changes the content;
        // for example i = 4099 gives 28693 + 1 = 28694, stored as its low byte 22.
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 4099);
        const fs::path path = dir.Write("f" + std::to_string(size), content);
        EXPECT_EQ(host::ReadWholeFile(host::ToEditorPath(path.string())).View(), content) << size;
    }
}

// Where the file system offers no exchange both files stay as they were.
TEST(ExchangeFilesTest, ExchangesTwoFilesInOneStep) {
    testing::TempDir dir;
    const fs::path a = dir.Write("a", "first"), b = dir.Write("b", "second");
    // A false result means the file system offered no exchange, and the contents are checked for
    // either outcome before the test skips.
    const bool exchanged = host::ExchangeFiles(a.string(), b.string());
    EXPECT_EQ(testing::ReadHostFile(a), exchanged ? "second" : "first");
    EXPECT_EQ(testing::ReadHostFile(b), exchanged ? "first" : "second");
    if (!exchanged) GTEST_SKIP() << "this file system offers no exchange";
    // With exchange available, swapping with a missing file must throw a write error naming the
    // missing path, and a, already swapped to "second", must not change.
    const fs::path missing = dir.Path() / "missing";
    try {
        host::ExchangeFiles(a.string(), missing.string());
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot write file \"" + missing.string() + "\".")) << e.what();
    }
    EXPECT_EQ(testing::ReadHostFile(a), "second");
}

// A folder named in the code page's own bytes (GBK, which is no UTF-8) opens by those
// bytes, and messages name it: shown in UTF-8 it reads as its characters.
TEST(CodePageBytesPathTest, AFolderNamedInGbkBytesOpensAndIsNamed) {
    testing::TempDir dir;
    const std::string gbk = "\xD6\xD0\xCE\xC4";  // two characters of GBK
    const fs::path file = dir.Write(gbk + "/Native/sg00.sav", "content");
    const std::string editor = host::ToEditorPath(file.string());
    // The editor path must convert back to exactly the host bytes, so the folder name survives the
    // round trip unchanged.
    EXPECT_EQ(host::ToHostPath(editor), file.string());
    EXPECT_EQ(host::ReadWholeFile(editor).View(), "content");
    const fs::path missing = dir.Path() / gbk / "Native/sg09.sav";
    // The message is in the system code page, so it is converted to UTF-8 before it is compared
    // with the folder name written as Unicode escapes.
    const std::string shown = SystemCodePage().ToUtf8(ReadError(missing));
    EXPECT_EQ(shown, "Cannot open file \"" + (dir.Path() / "\u4E2D\u6587/Native/sg09.sav").string() + "\". No such file or directory");
}

TEST(AbsolutePathTest, ResolvesDotsByTheirNames) {
    const std::string cwd = fs::current_path().string();
    // Dots are resolved by name, and a path ending in "." keeps a trailing slash, as the first and
    // last cases show.
    EXPECT_EQ(host::AbsolutePath("."), cwd + "/");
    EXPECT_EQ(host::AbsolutePath("a/./b/../c"), cwd + "/a/c");
    EXPECT_EQ(host::AbsolutePath("/x/y/../z/."), "/x/z/");
}

}  // namespace
}  // namespace vantorel

#pragma once
// Where the tests find the real game data and make their temporary folders.

#include <filesystem>
#include <string>

namespace vantorel::testing {

// The folder of real players' and module authors' files, or empty when it is absent.
std::filesystem::path RealDataDir();

// The demo game as the build laid it out: "Mount&Blade Warband" and "Savegames".
std::filesystem::path DemoDir();

// A new empty folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Writes a file (folders created as needed) and returns its path.
    std::filesystem::path Write(const std::filesystem::path& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

std::string ReadHostFile(const std::filesystem::path& path);

}  // namespace vantorel::testing

// Skips the current test, saying why, when the real data is absent.
#define VANTOREL_REQUIRE_REALDATA()                                                            \
    do {                                                                                       \
        if (::vantorel::testing::RealDataDir().empty())                                        \
            GTEST_SKIP() << "real game data not found (expected ../shared/realdata beside the " \
                            "project, or VANTOREL_REALDATA); skipping";                        \
    } while (0)

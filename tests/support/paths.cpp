/*
 * Locates the real and demo data folders from the environment or the build's defines, and makes
 * temporary folders that are created on construction and removed, errors ignored, on destruction.
 */
#include "tests/support/paths.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace vantorel::testing {

std::filesystem::path RealDataDir() {
    const char* fromEnvironment = std::getenv("VANTOREL_REALDATA");
    // The environment variable, when set, takes the place of the build's default.
    const std::filesystem::path dir = fromEnvironment ? fromEnvironment : VANTOREL_DEFAULT_REALDATA;
    // canonical makes the path absolute, so it holds when the working directory changes; an absent
    // folder gives the empty path callers test for.
    return std::filesystem::is_directory(dir) ? std::filesystem::canonical(dir) : std::filesystem::path();
}

std::filesystem::path DemoDir() { return VANTOREL_DEMO_DIR; }

TempDir::TempDir() {
    std::random_device random;
    // A random number in the name keeps the folders of separate instances apart.
    path_ = std::filesystem::temp_directory_path() / ("vantorel-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative, const std::string& content) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the content's bytes unchanged; the stream closes at the end of the
    // statement.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace vantorel::testing

/*
 * Fills the object's temporary folder with either the demo tree or the real Native install and its
 * one save, and gives the paths in the editor's form. Every accessor only composes paths under
 * that folder, so they hold from construction until TempDir removes it.
 */
#include "tests/support/demo_game.h"

#include "platform/host_fs.h"

#include <fstream>

namespace vantorel::testing {

DemoGame::DemoGame(GameCopy copy) {
    namespace fs = std::filesystem;
    if (copy == GameCopy::Demo) {
        fs::copy(DemoDir(), dir_.Path(), fs::copy_options::recursive);
        return;
    }
    const fs::path real = RealDataDir() / "native";
    // With no real data nothing is copied and the folder stays empty; the copies below are never
    // reached.
    if (RealDataDir().empty()) return;
    fs::copy(real / "Mount&Blade Warband", Install(), fs::copy_options::recursive);
    fs::create_directories(SaveFile().parent_path());
    fs::copy_file(real / "Savegames/Native/sg00.sav", SaveFile());
    // The real data is kept read-only; its copy is the test's own, to change and remove.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_.Path()))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

std::string DemoGame::ProgramDir() const { return host::ToEditorPath(Install().string()) + "\\"; }

std::string DemoGame::SavePath() const { return host::ToEditorPath(SaveFile().string()); }

void DemoGame::Remove(const std::string& relativeToInstall) const { std::filesystem::remove_all(Install() / relativeToInstall); }

// Binary mode writes the bytes unchanged, overwriting the save; the temporary stream is flushed
// and closed at the end of the statement.
void DemoGame::WriteSave(const std::string& bytes) const { std::ofstream(SaveFile(), std::ios::binary) << bytes; }

}  // namespace vantorel::testing

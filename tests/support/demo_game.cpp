#include "tests/support/demo_game.h"

#include "platform/host_fs.h"

#include <fstream>

namespace vantorel::testing {

DemoGame::DemoGame() {
    std::filesystem::copy(DemoDir(), dir_.Path(), std::filesystem::copy_options::recursive);
}

std::string DemoGame::ProgramDir() const { return host::ToEditorPath(Install().string()) + "\\"; }

std::string DemoGame::SavePath() const { return host::ToEditorPath(SaveFile().string()); }

void DemoGame::Remove(const std::string& relativeToInstall) const { std::filesystem::remove(Install() / relativeToInstall); }

void DemoGame::WriteSave(const std::string& bytes) const { std::ofstream(SaveFile(), std::ios::binary) << bytes; }

}  // namespace vantorel::testing

#pragma once
// A copy of the demo game (or of the real Native game) in a temporary folder, and a
// window on the headless backend that runs from its install folder.

#include "app/Unit1.h"
#include "tests/support/paths.h"
#include "toolkit/headless/headless_app.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vantorel::testing {

// What a game copy holds: the demo game, or the real Native install of the real game data
// with its sg00.sav (nothing when the real data is absent).
enum class GameCopy { Demo, RealNative };

class DemoGame {
public:
    explicit DemoGame(GameCopy copy = GameCopy::Demo);
    std::filesystem::path Install() const { return dir_.Path() / "Mount&Blade Warband"; }
    std::filesystem::path SaveFile() const { return dir_.Path() / "Savegames/Native/sg00.sav"; }
    // The install folder as the editor's program folder, with its closing "\".
    std::string ProgramDir() const;
    std::string SavePath() const;
    // Removes a file or a folder with all it holds.
    void Remove(const std::string& relativeToInstall) const;
    void WriteSave(const std::string& bytes) const;

private:
    TempDir dir_;
};

// A window on the demo: the dialog answers with the demo's save unless told otherwise.
struct DemoWindow {
    explicit DemoWindow(const DemoGame& game) : form(app, game.ProgramDir()) {}
    void Load() { app.Dispatch([this] { form.Button1Click(); }); }

    HeadlessApp app;
    TForm1 form;
};

}  // namespace vantorel::testing

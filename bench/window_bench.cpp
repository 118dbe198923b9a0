// The whole load of the window on the headless backend, FormCreate and the load command
// to their final state with the backend's real message pump: the real Native save with
// Native's catalogues, and the same save with the Pendor module's larger catalogues.

#include "app/Unit1.h"
#include "app/windows/character_window.h"
#include "platform/host_fs.h"
#include "tests/support/paths.h"
#include "toolkit/headless/headless_app.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace vantorel;
namespace fs = std::filesystem;

// A game install with the given module's catalogues as "Native", and the real save.
struct Install {
    testing::TempDir dir;
    std::string programDir, save;
};

std::unique_ptr<Install> MakeInstall(const fs::path& game, const fs::path& module) {
    auto install = std::make_unique<Install>();
    const fs::path root = install->dir.Path() / "Mount&Blade Warband";
    fs::create_directories(root / "Modules");
    fs::copy(game / "Data", root / "Data", fs::copy_options::recursive);
    fs::copy(game / "Modules" / module, root / "Modules/Native", fs::copy_options::recursive);
    fs::create_directories(install->dir.Path() / "Savegames/Native");
    const fs::path save = install->dir.Path() / "Savegames/Native/sg00.sav";
    fs::copy_file(testing::RealDataDir() / "native/Savegames/Native/sg00.sav", save);
    install->programDir = host::ToEditorPath(root.string()) + "\\";
    install->save = host::ToEditorPath(save.string());
    return install;
}

void WholeLoad(benchmark::State& state, const char* game, const char* module) {
    if (testing::RealDataDir().empty()) return state.SkipWithError("real game data not found");
    const auto install = MakeInstall(testing::RealDataDir() / game, module);
    for (auto _ : state) {
        HeadlessApp app;
        app.AnswerDialog(install->save);
        TForm1 form(app, install->programDir);
        app.Dispatch([&] { form.Button1Click(); });
        if (form.Label4.Caption() != "Vantorel") return state.SkipWithError("the load did not complete");
    }
}

// The character window opened on the real save's 726 heroes, then one switch to another
// hero after another: the party's companion, a lord, back to the player.
void HeroList(benchmark::State& state, bool switches) {
    if (testing::RealDataDir().empty()) return state.SkipWithError("real game data not found");
    const auto install = MakeInstall(testing::RealDataDir() / "native/Mount&Blade Warband", "Native");
    HeadlessApp app;
    app.AnswerDialog(install->save);
    TForm1 form(app, install->programDir);
    app.Dispatch([&] { form.Button1Click(); });
    if (form.Label4.Caption() != "Vantorel") return state.SkipWithError("the load did not complete");
    form.Window<CharacterWindow>().FormShow();
    int step = 0;
    for (auto _ : state) {
        if (!switches) {
            form.Window<CharacterWindow>().FormShow();
            continue;
        }
        const int rows[] = {form.Window<CharacterWindow>().RowOfHero(336), form.Window<CharacterWindow>().heroList.Items().Count() - 1, 0};
        form.Window<CharacterWindow>().heroList.SetItemIndex(rows[step++ % 3]);
        form.Window<CharacterWindow>().HeroListClick();
    }
}

}  // namespace

BENCHMARK_CAPTURE(HeroList, Open, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeroList, SwitchHero, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeLoad, Native, "native/Mount&Blade Warband", "Native")
    ->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(WholeLoad, PendorCatalogues, "pendor/MountBlade Warband", "Pendor")
    ->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();

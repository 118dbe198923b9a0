// Loading the real Native save: the walk of its structure alone, the whole load with the
// placement and the three decoders, and, for comparison, the landmark load with the
// searches done literally (a set-position and a read at every offset). The walk of a
// save crafted against it, of 256 KiB to 4 MiB, must end within 50 ms, and each walk of
// a damaged demo save (cut short, or with a count out of range) within 200 ms. The real
// save written anew from its records (a longer player name) takes at most twice its walk.

#include "bench/ratio_reporter.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/inventory.h"
#include "save/landmarks.h"
#include "save/party.h"
#include "save/record_writer.h"
#include "save/region_kinds.h"
#include "save/renown.h"
#include "save/save_data.h"
#include "save/save_layout.h"
#include "save/save_load.h"
#include "tests/support/hostile_save.h"
#include "tests/support/literal_search.h"
#include "tests/support/paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace vantorel;

std::string RealSave() {
    const auto dir = testing::RealDataDir();
    return dir.empty() ? std::string() : host::ToEditorPath((dir / "native/Savegames/Native/sg00.sav").string());
}

void Walk(benchmark::State& state) {
    const std::string file = RealSave();
    if (file.empty()) return state.SkipWithError("real game data not found");
    SaveStream stream;
    stream.LoadFromFile(file);
    for (auto _ : state) {
        const SaveLayout layout = WalkSave(stream.Bytes(), [] {});
        if (!layout.Exact) return state.SkipWithError("the real save does not walk");
        benchmark::DoNotOptimize(layout.Player().InventoryPos);
    }
}

// The real save (4 MB) written anew from its records with the player renamed, the walk
// of what it wrote included; at most twice the walk's time.
void WriteFromTheRecords(benchmark::State& state) {
    const std::string file = RealSave();
    if (file.empty()) return state.SkipWithError("real game data not found");
    SaveStream stream;
    stream.LoadFromFile(file);
    const SaveLayout layout = WalkSave(stream.Bytes(), [] {});
    LengthEdits edits;
    edits.PlayerName = "Sir Ilsa of the Long Name";
    const std::map<std::int32_t, std::vector<StackValues>> parties;
    for (auto _ : state) benchmark::DoNotOptimize(WriteFromRecords(stream.Bytes(), layout, {edits, parties, 7}, [] {}).size());
}

void WalkCrafted(benchmark::State& state) {
    const std::string bytes = testing::CraftedWalkSave(static_cast<std::size_t>(state.range(0)) << 10);
    for (auto _ : state) {
        const SaveLayout layout = WalkSave(bytes, [] {});
        if (layout.Exact) return state.SkipWithError("the crafted save walks");
        benchmark::DoNotOptimize(layout.StoppedPos);
    }
}

// The demo save cut every 211 bytes, and with counts that do not fit.
std::vector<std::string> DamagedDemoSaves() {
    const demo::BuiltSave built = demo::DemoSave();
    std::vector<std::string> saves;
    for (std::size_t cut = 0; cut < built.bytes.size(); cut += 211) saves.push_back(built.bytes.substr(0, cut));
    for (const std::int32_t value : {-1, 2147483647, 1 << 20}) {
        for (const std::int32_t at : {built.numStacksPos, built.playerNamePos, built.troop0Pos}) {
            std::string bytes = built.bytes;
            std::memcpy(bytes.data() + at, &value, sizeof value);
            saves.push_back(std::move(bytes));
        }
    }
    return saves;
}

// Reports the time per damaged save walked.
void WalkDamaged(benchmark::State& state) {
    const std::vector<std::string> saves = DamagedDemoSaves();
    for (auto _ : state) {
        for (const std::string& bytes : saves) {
            const SaveLayout layout = WalkSave(bytes, [] {});
            if (layout.Exact) return state.SkipWithError("a damaged save walks");
            benchmark::DoNotOptimize(layout.StoppedPos);
        }
    }
    state.counters["per_save"] = benchmark::Counter(static_cast<double>(saves.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LoadAndDecode(benchmark::State& state) {
    const std::string file = RealSave();
    if (file.empty()) return state.SkipWithError("real game data not found");
    const Pump none = [] {};
    for (auto _ : state) {
        SaveData data;
        LoadAndPlace(data, file, none);
        LoadInventory(data.Stream, data.AnchorPos, data.PlayerInventory, none);
        KindOf(RegionKindId::Renown).Load(data, {none});
        KindOf(RegionKindId::Party).Load(data, {none});
        benchmark::DoNotOptimize(data.Members.MemberCount);
    }
}

void LoadAndDecodeLiteral(benchmark::State& state) {
    const std::string file = RealSave();
    if (file.empty()) return state.SkipWithError("real game data not found");
    const Pump none = [] {};
    for (auto _ : state) {
        SaveData data;
        data.Stream.LoadFromFile(file);
        data.AnchorPos = testing::LiteralFindAnchor(data.Stream);
        LoadInventory(data.Stream, data.AnchorPos, data.PlayerInventory, none);
        LoadRenown(data.Stream, data.AnchorPos, data.PlayerRenown, none);
        benchmark::DoNotOptimize(testing::LiteralFindPartyGap(data.Stream, testing::LiteralFindPartyName(data.Stream)));
        LoadParty(data.Stream, data.Members, none, [](int) {});
    }
}

}  // namespace

BENCHMARK(Walk)->Name("SaveWalk")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(WriteFromTheRecords)->Name("SaveWrite/FromRecords")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(WalkCrafted)->Name("SaveWalk/Crafted")->ArgName("KiB")->Arg(256)->Arg(1024)->Arg(4096)
    ->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(WalkDamaged)->Name("SaveWalk/Damaged")->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(LoadAndDecode)->Name("SaveLoad")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(LoadAndDecodeLiteral)->Name("SaveLoad/Literal")->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv); }

// The three identifier stages and the three name stages on the Pendor module, with the
// keyed merges and, for comparison, the literal pairwise scans; the item identifier
// stage with and without the item types.

#include "bench/ratio_reporter.h"
#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "platform/host_fs.h"
#include "tests/support/literal_merge.h"
#include "tests/support/paths.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantorel;

// Builds the module's game folders from the real data directory, or returns nothing when that
// directory is absent, so each benchmark can skip instead of failing.
std::optional<GameFolders> PendorFolders() {
    const auto dir = testing::RealDataDir();
    if (dir.empty()) return std::nullopt;
    GameFolders folders;
    folders.ProgramDir = host::ToEditorPath((dir / "pendor/MountBlade Warband").string()) + "\\";
    folders.ModuleName = "Pendor";
    // The folders' languages are resolved with the system code page before any name stage reads
    // localised files.
    ResolveLanguages(SystemCodePage(), folders);
    return folders;
}

// Fresh lists are made for each iteration, so every pass loads into empty lists.
struct Lists {
    RowList scratch, items, modifiers, troops;
};

// Times all six stages in order. Each name stage takes the list that its identifier stage loaded,
// and the scratch list is emptied before the troop stages but not between the item and modifier
// stages.
void Catalogues(benchmark::State& state) {
    const auto folders = PendorFolders();
    // Without the data the benchmark reports an error and runs no iterations.
    if (!folders) return state.SkipWithError("real game data not found");
    const CodePage& cp = SystemCodePage();
    const Pump none = [] {};
    const NameProgress ignore = [](NamePoint) {};
    for (auto _ : state) {
        Lists l;
        std::vector<std::string> names;
        LoadItemIds(*folders, l.scratch, l.items, names, none);
        LoadItemNames(cp, *folders, l.scratch, l.items, names, none, ignore);
        LoadModifierIds(*folders, l.scratch, l.modifiers, names, none);
        LoadModifierNames(cp, *folders, l.scratch, l.modifiers, names, none, ignore);
        l.scratch.Clear();
        LoadTroopIds(*folders, l.scratch, l.troops, names, none);
        LoadTroopNames(cp, *folders, l.scratch, l.troops, names, none, ignore);
        // Passing the troop count to DoNotOptimize keeps the loads from being optimised away.
        benchmark::DoNotOptimize(l.troops.Count());
    }
}

// The item identifier stage alone, with or without the item types read in the same pass.
void ItemIds(benchmark::State& state, bool withTypes) {
    const auto folders = PendorFolders();
    if (!folders) return state.SkipWithError("real game data not found");
    const Pump none = [] {};
    for (auto _ : state) {
        RowList scratch, items;
        std::vector<std::uint8_t> types;
        std::vector<std::string> names;
        // With types, the identifiers and the item types are read in one pass into the extra types
        // vector.
        if (withTypes) LoadItemIdsAndTypes(*folders, scratch, items, names, types, none);
        else LoadItemIds(*folders, scratch, items, names, none);
        benchmark::DoNotOptimize(items.Count());
    }
}

// The three merges alone, on the scratch lines of the Pendor files, keyed or literal.
struct MergeInput {
    RowList items, modifiers, troops;
    RowList itemLines, modifierLines, troopLines;
};

// Loads the three identifier lists and splits the three localised files into lines once, before
// any timing. The modifier file is split at line breaks with a pump, and the other two at line
// feeds.
std::optional<MergeInput> PendorMergeInput() {
    const auto folders = PendorFolders();
    if (!folders) return std::nullopt;
    const CodePage& cp = SystemCodePage();
    const Pump none = [] {};
    MergeInput in;
    RowList scratch;
    std::vector<std::string> names;
    LoadItemIds(*folders, scratch, in.items, names, none);
    LoadModifierIds(*folders, scratch, in.modifiers, names, none);
    LoadTroopIds(*folders, scratch, in.troops, names, none);
    SplitAtLineFeeds(ReadLocalisedText(cp, *FindLocalisedFile(*folders, "\\item_kinds.csv")), in.itemLines);
    SplitAtLineBreaks(ReadLocalisedText(cp, *FindLocalisedFile(*folders, "\\item_modifiers.csv")), in.modifierLines, none);
    SplitAtLineFeeds(ReadLocalisedText(cp, *FindLocalisedFile(*folders, "\\troops.csv")), in.troopLines);
    return in;
}

// The merges change their lists in place, so each iteration restores the untouched input with
// timing paused. Only the two replace merges and the one append merge are timed.
template <typename ReplaceFn, typename AppendFn>
void RunMerges(benchmark::State& state, ReplaceFn replace, AppendFn append) {
    const auto input = PendorMergeInput();
    if (!input) return state.SkipWithError("real game data not found");
    MergeInput in;
    for (auto _ : state) {
        state.PauseTiming();
        in = *input;  // the previous copy is freed here, outside the timing
        state.ResumeTiming();
        replace(in.items, in.itemLines);
        append(in.modifiers, in.modifierLines);
        replace(in.troops, in.troopLines);
        benchmark::DoNotOptimize(in.troops.Count());
    }
}

void Merges(benchmark::State& state) {
    const CodePage& cp = SystemCodePage();
    const Pump none = [] {};
    // The keyed merges, each given the system code page and a pump that does nothing.
    RunMerges(state, [&](RowList& c, const RowList& s) { ReplaceMerge(cp, c, s, none); },
              [&](RowList& c, const RowList& s) { AppendMerge(cp, c, s, none); });
}

void MergesLiteral(benchmark::State& state) {
    const CodePage& cp = SystemCodePage();
    const Pump none = [] {};
    // The literal pairwise scans from the test support, run on the same input and in the same
    // order as the keyed merges.
    RunMerges(state, [&](RowList& c, const RowList& s) { testing::LiteralReplaceMerge(cp, c, s, none); },
              [&](RowList& c, const RowList& s) { testing::LiteralAppendMerge(cp, c, s, none); });
}

}  // namespace

// Reports only the aggregates of nine repetitions, in milliseconds.
BENCHMARK(Catalogues)->Name("PendorCatalogues")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ItemIds, Ids, false)->Name("PendorItemIds")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ItemIds, IdsAndTypes, true)->Name("PendorItemIds/AndTypes")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(Merges)->Name("PendorMerges")->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
// Fixed at two iterations in each of three repetitions, unlike the other cases, which run nine
// repetitions with automatic iteration counts.
BENCHMARK(MergesLiteral)->Name("PendorMerges/Literal")->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

// RunBenchmarksWithRatios replaces the library's own main.
int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv); }

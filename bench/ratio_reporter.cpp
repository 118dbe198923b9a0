/*
 * Extends the console reporter to remember each benchmark's adjusted real time by name as runs are
 * reported; once every run has finished, it prints, for each "<name>/Literal" that has a "<name>",
 * literal time over fast time.
 */
#include "bench/ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Of the aggregates only the median is kept; a later run of the same name overwrites
            // an earlier one.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const {
        const std::string suffix = "/Literal";
        for (const auto& [name, literal] : times_) {
            if (!name.ends_with(suffix)) continue;
            const auto fast = times_.find(name.substr(0, name.size() - suffix.size()));
            // Skips a missing fast counterpart and a zero time, which would divide by zero.
            if (fast == times_.end() || fast->second <= 0) continue;
            std::printf("ratio %s: literal / fast = %.1f\n", fast->first.c_str(), literal / fast->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

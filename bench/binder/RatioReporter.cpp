/*
 * Prints results as the console reporter does and keeps each run's time in seconds, by name, for
 * later lookup. Single repetitions take precedence over a reported median.
 */
#include "RatioReporter.h"

#include <unistd.h>

#include <algorithm>

namespace koral::bench {

RatioReporter::RatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.iterations == 0) continue;
        // The adjusted time is per iteration in the run's own unit: 250 µs / 1e6 gives 0.00025 s.
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == Run::RT_Iteration) {
            mRepetitions[run.benchmark_name()].push_back(seconds);
        } else if (run.aggregate_name == "median") {
            // run_name lacks the "_median" suffix that benchmark_name would add, so both maps
            // share keys.
            mAggregateMedians[run.run_name.str()] = seconds;
        }
    }
}

double RatioReporter::secondsPerIteration(const std::string& name) const {
    auto it = mRepetitions.find(name);
    if (it != mRepetitions.end()) {
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        const size_t mid = times.size() / 2;
        // An even count averages the middle two: 1, 2, 4, 9 give 3.
        return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    }
    auto median = mAggregateMedians.find(name);
    return median == mAggregateMedians.end() ? 0 : median->second;
}

}  // namespace koral::bench

// The console output, plus the median time of each single-threaded run
// over its repetitions, so that the binder round trips can be set against
// the raw ones at the end. The median, as a burst of load elsewhere on the
// machine lengthens one repetition, not the middle one.
#ifndef BENCH_BINDER_RATIOREPORTER_H
#define BENCH_BINDER_RATIOREPORTER_H

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace koral::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured when standard output is a terminal, as the library's own default.
    RatioReporter();

    void ReportRuns(const std::vector<Run>& runs) override;

    // Median seconds per iteration of the named run; 0 when it did not run.
    double secondsPerIteration(const std::string& name) const;

private:
    // Seconds per iteration of each repetition, or the median alone when
    // only aggregates are reported.
    std::map<std::string, std::vector<double>> mRepetitions;
    std::map<std::string, double> mAggregateMedians;
};

}  // namespace koral::bench

#endif

/*
 * Drives the run: each round's order comes from a RoundOrder, each test goes through the link, and
 * its record goes to the observers and then to the screen. Two reasons steer the loop: `stop` ends
 * the whole run, while `skip` lasts only for the round it was set in. A test held back by either
 * still yields a record with that reason as its text, except where a cancelled endless run breaks
 * off.
 */
#include "Runner.h"

#include "Cancel.h"
#include "FailureReason.h"
#include "ProgressLine.h"
#include "Selection.h"

namespace atctl {

namespace {

// `done` counts the rounds already begun. A repeat of 0 means no limit with untilFail but one
// round without it; a repeat of 3 allows rounds at done 0, 1 and 2 and ends at 3.
bool moreRounds(const Options& options, long long done) {
    if (options.forever) return true;
    if (options.untilFail) return options.repeat == 0 || done < options.repeat;
    return done < (options.repeat == 0 ? 1 : options.repeat);
}

// Why the tests after this one are not sent, or empty to go on.
std::string stopReason(const TestRecord& record, const Options& options) {
    // A lost agent or a cancelled test ends the run whatever the options say; the outcomes left to
    // default, a time-out among them, end it only with stopOnFail or untilFail.
    switch (record.result.outcome) {
        case Outcome::Pass:
            return "";
        case Outcome::AgentGone:
            return "not sent: no agent";
        case Outcome::NotRun:
            return "not run: cancelled";
        default:
            break;
    }
    if (options.stopOnFail || options.untilFail) return "not run: stopped after " + record.entry.name;
    return "";
}

}  // namespace

bool isSoak(const Options& options) { return options.forever || options.untilFail || options.repeat > 1; }

RunOutcome runTests(AgentLink& link, const std::vector<PlanEntry>& tests, const Options& options, uint32_t seed,
                    FILE* out, const std::vector<RunObserver*>& observers) {
    RunOutcome outcome;
    RoundOrder order(tests.size(), options.shuffle, seed);
    ProgressLine progress;
    const bool soak = isSoak(options);
    std::string stop;  // why the rest of the run is not sent
    while (stop.empty() && cancelSignal() == 0 && moreRounds(options, outcome.rounds)) {
        outcome.rounds++;
        const std::vector<size_t> round = order.next();
        std::string skip;  // why the rest of this round is not sent
        for (size_t i = 0; i < round.size(); i++) {
            TestRecord record{tests[round[i]], {}, outcome.rounds};
            if (stop.empty() && cancelSignal() != 0) stop = "not run: cancelled";
            // `stop` wins over `skip`: after a time-out with stopOnFail both are set, and the
            // remaining tests name the stop as their reason.
            const std::string& notSent = stop.empty() ? skip : stop;
            if (!notSent.empty()) {
                // A stopped soak run ends where it was stopped.
                if (options.forever && cancelSignal() != 0) break;
                record.result.text = notSent;
            } else {
                progress.start({i + 1, round.size(), outcome.rounds, soak}, record.entry.name);
                record.result = link.run(
                        record.entry.command, timeoutFor(record.entry, options),
                        [&](int seconds, const std::vector<std::string>& lines) { progress.update(seconds, lines); });
                progress.finish();
                const std::string reason =
                        failureReason(record.entry.command, record.result, !options.paths.console.empty());
                if (!reason.empty()) record.result.text = reason;
                if (record.result.outcome == Outcome::AgentGone) outcome.agentGone = true;
                // Leaves before the record is handed on, so the interrupted test reaches neither
                // observers nor screen. `stop` is still empty here; the outer loop ends on its own
                // check of the signal.
                if (options.forever && cancelSignal() != 0 && record.result.outcome == Outcome::NotRun) break;
                if (record.result.outcome == Outcome::Timeout) {
                    // If test 2 of 5 times out, tests 3 to 5 get this text, and a following round
                    // starts with an empty `skip` and sends again.
                    skip = "not sent: the agent is still busy with " + record.entry.name;
                }
                stop = stopReason(record, options);
            }
            // In the reports first: a test run on the screen is one a kill cannot take back.
            finished(observers, record);
            printRecord(out, record, soak);
            if (record.result.outcome == Outcome::AgentGone) fprintf(stderr, "atctl: %s\n", record.result.text.c_str());
        }
    }
    // Read once more after the loop, so a signal that came during the last test counts too.
    outcome.cancelled = cancelSignal() != 0;
    return outcome;
}

void finished(const std::vector<RunObserver*>& observers, const TestRecord& record) {
    for (RunObserver* observer : observers) observer->testFinished(record);
}

void printSchedule(FILE* out, const std::vector<PlanEntry>& tests, const Options& options, uint32_t seed) {
    // A fresh RoundOrder with the same count and seed draws the same first round as runTests, so
    // the two must be built alike.
    RoundOrder order(tests.size(), options.shuffle, seed);
    const std::vector<size_t> round = order.next();
    for (size_t i = 0; i < round.size(); i++) {
        const PlanEntry& entry = tests[round[i]];
        const std::string where =
                entry.lineNumber > 0 ? ", " + entry.plan + ":" + std::to_string(entry.lineNumber) : "";
        fprintf(out, "[%zu/%zu] %s  (%s, timeout %d s%s)\n", i + 1, round.size(), entry.name.c_str(),
                entry.command.c_str(), timeoutFor(entry, options), where.c_str());
    }
}

}  // namespace atctl

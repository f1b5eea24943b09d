// atctl: drives a running atagent. Sends one command or plans of commands
// into its pipe, waits for each result line in its test log, and reports.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include <hostpath/HostPath.h>

#include "AgentLink.h"
#include "Cancel.h"
#include "Commands.h"
#include "JsonReport.h"
#include "Options.h"
#include "Plan.h"
#include "Report.h"
#include "Runner.h"
#include "Selection.h"

using namespace atctl;

namespace {

// Exit statuses beside 0, which means that all recorded tests passed, and 128 plus the signal
// number for a cancelled run. exitStatus() holds the order in which they win over one another.
const int kExitFailed = 1;
const int kExitUsage = 2;
const int kExitNoAgent = 3;
const int kExitReport = 4;
// Stands in for a plan file's name when the command came from the command line. That Plan keeps
// its path empty, so writeReports() leaves it out of the list of plans.
const char kSingleCommandPlan[] = "atctl";

std::string hostFixedPath(const char* fixed) { return koral::hostPath(fixed); }

int fail(int status, const std::string& error) {
    fprintf(stderr, "atctl: %s\n", error.c_str());
    return status;
}

// One command from the words, or the plan files they name, in order.
bool loadTests(const Options& options, std::vector<Plan>* plans, std::string* error) {
    // The first word alone decides between a command and plan files, so the two cannot be mixed.
    // It exists here: parseOptions() refuses a command line without words, and --help and --list,
    // which need none, have returned before.
    if (startsCommand(options.words[0])) {
        Plan plan;
        plan.name = kSingleCommandPlan;
        PlanEntry entry;
        entry.plan = plan.name;
        if (!commandFromWords(options.words, &entry, error)) return false;
        plan.entries.push_back(entry);
        plans->push_back(plan);
        return true;
    }
    for (const std::string& path : options.words) {
        Plan plan;
        if (!loadPlan(path, &plan, error)) return false;
        plans->push_back(plan);
    }
    return true;
}

// A report file, opened before the first command so that an unwritable path
// is known before the run, not after it.
struct ReportFile {
    std::string path;
    // Null when no report was asked for or once finish() has closed it; finish() then has nothing
    // to do and succeeds.
    FILE* file = nullptr;
    bool open(std::string* error) {
        if (path.empty()) return true;
        // "w" empties an older report now, before the run; "e" closes the file in child processes
        // that are later executed, so they do not hold it open.
        file = fopen(path.c_str(), "we");
        if (file == nullptr) *error = "cannot write the report " + path + ": " + strerror(errno);
        return file != nullptr;
    }
    // Writes with `write` and closes; false with the reason.
    template <typename Writer>
    bool finish(Writer write, std::string* error) {
        if (file == nullptr) return true;
        bool written = write(file, error);
        // Buffered output may reach the disk only here, so a full disk can show up first in
        // fclose(). It is called whether or not the writer succeeded, but a writer's own reason is
        // kept.
        if (fclose(file) != 0 && written) {
            *error = "cannot write the report " + path + ": " + strerror(errno);
            written = false;
        }
        file = nullptr;
        return written;
    }
};

// Builds the outcome of a run that never began: each selected test gets one record whose text is
// the reason. With agentGone set exitStatus() returns kExitNoAgent, unless a signal ended the
// wait, in which case cancelled comes first.
RunOutcome notRun(const std::vector<PlanEntry>& tests, const std::string& reason) {
    RunOutcome run;
    for (const PlanEntry& entry : tests) {
        TestRecord record{entry, {}, 1};
        record.result.text = reason;
        run.records.push_back(record);
    }
    run.agentGone = true;
    run.cancelled = cancelSignal() != 0;
    return run;
}

// Both reports, whatever became of the run; false if one could not be written.
bool writeReports(ReportFile& junit, ReportFile& json, const std::vector<Plan>& plans, const RunOutcome& run,
                  const Options& options, uint32_t seed) {
    RunFacts facts;
    for (const Plan& plan : plans) {
        if (!plan.path.empty()) facts.plans.push_back(plan.path);
    }
    facts.shuffled = options.shuffle;
    facts.seed = seed;
    facts.rounds = run.rounds;
    facts.soak = isSoak(options);
    std::string error;
    // The first error is printed at once because `error` is used again for the JSON report, which
    // is written even if the JUnit one failed.
    bool written =
            junit.finish([&](FILE* f, std::string* e) { return writeJUnit(f, run.records, facts.soak, e); }, &error);
    if (!written) fprintf(stderr, "atctl: %s\n", error.c_str());
    if (!json.finish([&](FILE* f, std::string* e) { return writeJson(f, run.records, facts, e); }, &error)) {
        fprintf(stderr, "atctl: %s\n", error.c_str());
        written = false;
    }
    return written;
}

// The first match wins: a cancel, then a failed report, then a lost agent, then test results.
// SIGINT, number 2, gives 130. With --forever a cancel does not decide the status; the checks
// below it do.
int exitStatus(const RunOutcome& run, const Options& options, bool reportsWritten) {
    if (run.cancelled && !options.forever) return 128 + cancelSignal();
    if (!reportsWritten) return kExitReport;
    if (run.agentGone) return kExitNoAgent;
    // Anything but a pass counts as a failure here; a run without records gives 0 == 0 and so
    // succeeds.
    return countOutcomes(run.records).passed == int(run.records.size()) ? 0 : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);  // a vanished agent or link is seen as EPIPE
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, hostFixedPath, &options, &error)) {
        fprintf(stderr, "atctl: %s\n%s", error.c_str(), usageText().c_str());
        return kExitUsage;
    }
    if (options.help) {
        fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.list) {
        printCommandList(stdout);
        return 0;
    }
    std::vector<Plan> plans;
    if (!loadTests(options, &plans, &error)) return fail(kExitUsage, error);
    const std::vector<PlanEntry> tests = selectTests(plans, options.only, options.skip);
    if (tests.empty()) return fail(kExitUsage, "--only and --skip leave no test to run");
    // Drawn once and handed to the schedule, the run and the reports alike, so the seed shown is
    // the one that was used.
    const uint32_t seed = options.seedGiven ? options.seed : freshSeed();
    if (options.shuffle) printf("shuffled with --seed %u\n", seed);
    // Returns before the report files are opened, so a dry run neither empties old reports nor
    // contacts the agent.
    if (options.dryRun) {
        printSchedule(stdout, tests, options, seed);
        return 0;
    }
    ReportFile junit{options.junit};
    ReportFile json{options.json};
    if (!junit.open(&error) || !json.open(&error)) return fail(kExitReport, error);
    // Installed before the link is opened, so a signal during the wait for the agent still leads
    // to the reports.
    if (!installCancelHandlers()) return fail(kExitUsage, std::string("cannot handle signals: ") + strerror(errno));

    AgentLink link;
    RunOutcome run;
    const bool soak = isSoak(options);
    // open() must come first: settle() needs the link to wait for a command that an earlier run
    // left behind. If either fails, its reason is in `error` for the else branch.
    if (link.open(options.paths, &error, options.reach) && link.settle(stderr, &error)) {
        run = runTests(link, tests, options, seed, stdout);
        for (const TestRecord& record : run.records) {
            if (record.result.outcome == Outcome::AgentGone) fprintf(stderr, "atctl: %s\n", record.result.text.c_str());
        }
    } else {
        // The reports still list the tests, as not run, for the CI system that reads them.
        fprintf(stderr, "atctl: %s\n", error.c_str());
        run = notRun(tests, "not sent: " + error);
    }
    printSummary(stdout, run.records, soak);

    const bool written = writeReports(junit, json, plans, run, options, seed);
    return exitStatus(run, options, written);
}

// atctl: drives a running atagent. Sends one command or plans of commands
// into its pipe, waits for each result line in its test log, and reports.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <hostpath/HostPath.h>

#include "AgentLink.h"
#include "Cancel.h"
#include "Commands.h"
#include "HistoryCommands.h"
#include "LastFailed.h"
#include "Options.h"
#include "Plan.h"
#include "Recorder.h"
#include "ReportWriter.h"
#include "ResultsTarget.h"
#include "RunTally.h"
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

long long epochMs() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return tv.tv_sec * 1000LL + tv.tv_usec / 1000;
}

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

// The reports still list the tests, as not run, for the CI system that reads them.
RunOutcome notRun(const std::vector<PlanEntry>& tests, const std::string& reason,
                  const std::vector<RunObserver*>& observers) {
    for (const PlanEntry& entry : tests) {
        TestRecord record{entry, {}, 1};
        record.result.text = reason;
        finished(observers, record);
    }
    RunOutcome run;
    run.rounds = 1;
    run.agentGone = true;
    run.cancelled = cancelSignal() != 0;
    return run;
}

// The host part of a `--via` command: "ssh -p 22 root@tv1" is on tv1.
std::string viaHost(const std::string& via) {
    std::string host;
    size_t at = 0;
    while (at < via.size()) {
        const size_t end = std::min(via.find(' ', at), via.size());
        const std::string word = via.substr(at, end - at);
        if (!word.empty() && word[0] != '-') host = word;
        at = end + 1;
    }
    const size_t user = host.rfind('@');
    return user == std::string::npos ? host : host.substr(user + 1);
}

RunStart runStart(const Options& options, const std::vector<Plan>& plans, uint32_t seed) {
    RunStart start;
    start.tv = !options.tv.empty() ? options.tv : options.reach.via.empty() ? "local" : viaHost(options.reach.via);
    for (const Plan& plan : plans) {
        if (!plan.path.empty()) start.plans.push_back(plan.path);
    }
    start.shuffled = options.shuffle;
    start.seed = seed;
    start.repeat = options.repeat;
    start.forever = options.forever;
    start.untilFail = options.untilFail;
    start.startEpochMs = epochMs();
    return start;
}

// The results history the options ask for, opened before anything is sent;
// null with --no-results, or after saying why it cannot be opened.
std::unique_ptr<results::ResultStore> openResults(const Options& options, bool* failed) {
    *failed = false;
    if (options.noResults) return nullptr;
    std::string target;
    std::string error;
    std::unique_ptr<results::ResultStore> store;
    if (results::resultsTarget(options.results, &target, &error)) store = results::ResultStore::open(target, &error);
    if (store == nullptr) {
        fprintf(stderr, "atctl: %s\n", error.c_str());
        *failed = true;
    }
    return store;
}

// --last-failed: keeps the tests that did not pass last time, and says which
// run that was. False with the exit status when nothing is left to run or the
// history cannot be read.
bool narrowToLastFailed(results::ResultStore& store, const RunStart& start, std::vector<PlanEntry>* tests,
                        int* status) {
    std::vector<PlanEntry> chosen;
    std::string said;
    std::string error;
    if (!results::lastFailed(store, start.tv, start.plans, *tests, &chosen, &said, &error)) {
        *status = fail(kExitReport, "cannot read the results history in " + store.where() + ": " + error);
        return false;
    }
    printf("%s\n", said.c_str());
    *status = 0;
    *tests = chosen;
    return !chosen.empty();
}

int exitStatus(const RunOutcome& run, const Totals& totals, bool reportsWritten) {
    if (run.cancelled) return 128 + cancelSignal();
    if (!reportsWritten) return kExitReport;
    if (run.agentGone) return kExitNoAgent;
    return totals.passed == totals.tests ? 0 : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);  // a vanished agent or link is seen as EPIPE
    // A plan file of one of these names is run as ./history.
    if (argc > 1 && strcmp(argv[1], "history") == 0) return results::historyCommand(argc - 1, argv + 1, stdout);
    if (argc > 1 && strcmp(argv[1], "report") == 0) return results::reportCommand(argc - 1, argv + 1, stdout);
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
    std::vector<PlanEntry> tests = selectTests(plans, options.only, options.skip);
    if (tests.empty()) return fail(kExitUsage, "--only and --skip leave no test to run");
    const uint32_t seed = options.seedGiven ? options.seed : freshSeed();
    RunStart start = runStart(options, plans, seed);
    bool noDatabase = false;
    std::unique_ptr<results::ResultStore> store =
            options.dryRun && !options.lastFailed ? nullptr : openResults(options, &noDatabase);
    if (noDatabase) return kExitReport;
    int lastFailedStatus = 0;
    if (options.lastFailed && !narrowToLastFailed(*store, start, &tests, &lastFailedStatus)) return lastFailedStatus;
    if (options.shuffle) printf("shuffled with --seed %u\n", seed);
    if (options.dryRun) {
        printSchedule(stdout, tests, options, seed);
        return 0;
    }
    if (!installCancelHandlers()) return fail(kExitUsage, std::string("cannot handle signals: ") + strerror(errno));
    AgentLink link;
    const bool opened = link.open(options.paths, &error, options.reach);
    // Refused before anything, the reports too: they may be the running one's.
    if (!opened && link.drivenByAnother()) return fail(kExitNoAgent, error);

    const bool soak = isSoak(options);
    ReportWriter reports(options.junit, options.json, soak);
    RunTally tally;
    std::vector<RunObserver*> observers = {&tally, &reports};
    std::unique_ptr<results::Recorder> recorder;
    if (store != nullptr) {
        recorder = std::make_unique<results::Recorder>(std::move(store), ATCTL_VERSION, stderr);
        observers.push_back(recorder.get());
    }
    start.startEpochMs = epochMs();
    for (size_t i = 0; i < observers.size(); i++) {
        if (observers[i]->runStarted(start, &error)) continue;
        for (size_t started = 0; started < i; started++) observers[started]->runEnded(kExitReport, epochMs());
        return fail(kExitReport, error);
    }

    RunOutcome run;
    if (opened && link.settle(stderr, &error)) {
        run = runTests(link, tests, options, seed, stdout, observers);
    } else {
        fprintf(stderr, "atctl: %s\n", error.c_str());
        run = notRun(tests, "not sent: " + error, observers);
    }
    tally.print(stdout, soak);

    const int status = exitStatus(run, tally.totals(), reports.written());
    for (RunObserver* observer : observers) observer->runEnded(status, epochMs());
    return status;
}

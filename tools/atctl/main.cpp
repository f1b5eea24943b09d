// atctl: drives a running atagent. Sends one command or a plan of commands
// into its pipe, waits for each result line in its test log, and reports.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <hostpath/HostPath.h>

#include "AgentLink.h"
#include "Plan.h"
#include "Report.h"
#include "ScanProgress.h"

using namespace atctl;

namespace {

const int kExitFailed = 1;
const int kExitUsage = 2;
const int kDefaultTimeoutSeconds = 300;

struct Options {
    int timeoutSeconds = kDefaultTimeoutSeconds;
    int waitSeconds = 0;
    std::string junit;
    AgentPaths paths;
    std::vector<std::string> words;
};

void usage() {
    fprintf(stderr,
            "usage: atctl [--timeout S] [--wait S] [--junit FILE] [--pipe PATH] [--log PATH] [--console FILE]\n"
            "             (PLAN | TYPE CMD [P0 ... P15])\n"
            "  PLAN          a file, one command a line: [NAME] TYPE CMD [P...] [timeout=S]  # comment\n"
            "  --timeout S   seconds to wait for each result (default %d)\n"
            "  --wait S      wait up to S seconds for an agent to read the pipe (default: fail at once)\n"
            "  --junit FILE  write a JUnit XML report\n"
            "  --pipe, --log the agent's command pipe and test log (default: the fixed paths under $%s)\n"
            "  --console F   the agent's console output, for the progress of scans on a terminal\n",
            kDefaultTimeoutSeconds, koral::kHostRootVariable);
}

bool isOption(const char* arg) { return strncmp(arg, "--", 2) == 0; }

bool parseOptions(int argc, char** argv, Options* options) {
    options->paths.pipe = koral::hostPath("/Customer/testpipe");
    options->paths.log = koral::hostPath("/Customer/autotest.log");
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (!isOption(argv[i])) {
            options->words.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--timeout") {
            options->timeoutSeconds = atoi(value.c_str());
            if (options->timeoutSeconds <= 0) return false;
        } else if (arg == "--wait") {
            options->waitSeconds = atoi(value.c_str());
            if (options->waitSeconds < 0) return false;
        } else if (arg == "--junit") {
            options->junit = value;
        } else if (arg == "--pipe") {
            options->paths.pipe = value;
        } else if (arg == "--log") {
            options->paths.log = value;
        } else if (arg == "--console") {
            options->paths.console = value;
        } else {
            return false;
        }
    }
    return !options->words.empty();
}

std::string planName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

bool loadPlan(const Options& options, Plan* plan, std::string* error) {
    if (options.words.size() > 1 || isCommandNumber(options.words[0])) {
        plan->name = "atctl";
        PlanEntry entry;
        if (!commandFromWords(options.words, &entry, error)) return false;
        plan->entries.push_back(entry);
        return true;
    }
    std::ifstream in(options.words[0]);
    if (!in) {
        *error = "cannot read the plan " + options.words[0];
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    plan->name = planName(options.words[0]);
    return parsePlan(text.str(), plan, error);
}

// A progress line on a terminal, rewritten in place; nothing elsewhere.
class ProgressLine {
public:
    ProgressLine() : m_enabled(isatty(STDOUT_FILENO)) {}
    void update(int elapsedSeconds, const std::vector<std::string>& consoleLines) {
        for (const std::string& line : consoleLines) m_scan.take(line);
        if (!m_enabled) return;
        printf("\r\033[K  ... %s", m_scan.describe(elapsedSeconds).c_str());
        fflush(stdout);
        m_shown = true;
    }
    void finish() {
        if (m_shown) printf("\r\033[K");
        m_shown = false;
        m_scan.reset();
    }

private:
    bool m_enabled;
    bool m_shown = false;
    ScanProgress m_scan;
};

// An agent just started may not read its pipe yet: with --wait, look again
// every tenth of a second until it does or the time is up.
std::unique_ptr<AgentLink> openLink(const Options& options, std::string* error) {
    const int kRetryUs = 100000;
    for (int tries = options.waitSeconds * 10;; tries--) {
        auto link = std::make_unique<AgentLink>();
        if (link->open(options.paths, error)) return link;
        if (tries <= 0) return nullptr;
        usleep(kRetryUs);
    }
}

std::vector<TestRecord> runPlan(AgentLink& link, const Plan& plan, int timeoutSeconds) {
    std::vector<TestRecord> records;
    ProgressLine progress;
    std::string stopReason;
    for (const PlanEntry& entry : plan.entries) {
        TestRecord record{entry, {}};
        if (!stopReason.empty()) {
            record.result.text = stopReason;
        } else {
            const int timeout = entry.timeoutSeconds > 0 ? entry.timeoutSeconds : timeoutSeconds;
            record.result = link.run(entry.command, timeout,
                                     [&](int seconds, const std::vector<std::string>& lines) {
                                         progress.update(seconds, lines);
                                     });
            progress.finish();
        }
        // The agent has no time-out of its own: after one it is still busy, so
        // later results could not be told apart. The rest is not sent.
        if (record.result.outcome == Outcome::Timeout) stopReason = "not sent: the agent is still busy";
        if (record.result.outcome == Outcome::AgentGone) stopReason = "not sent: no agent";
        printRecord(stdout, record);
        records.push_back(record);
    }
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);  // a vanished agent is seen as EPIPE
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        usage();
        return kExitUsage;
    }
    Plan plan;
    std::string error;
    if (!loadPlan(options, &plan, &error)) {
        fprintf(stderr, "atctl: %s\n", error.c_str());
        return kExitUsage;
    }
    std::unique_ptr<AgentLink> link = openLink(options, &error);
    if (link == nullptr) {
        fprintf(stderr, "atctl: %s\n", error.c_str());
        return kExitUsage;
    }
    const std::vector<TestRecord> records = runPlan(*link, plan, options.timeoutSeconds);
    const Totals totals = countOutcomes(records);
    printSummary(stdout, totals);
    if (!options.junit.empty() && !writeJUnit(options.junit, plan.name, records, &error)) {
        fprintf(stderr, "atctl: %s\n", error.c_str());
        return kExitUsage;
    }
    return totals.passed == totals.tests ? 0 : kExitFailed;
}

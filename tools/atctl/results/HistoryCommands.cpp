/*
 * Runs the two commands that read stored results. Both go through one path: the arguments are
 * parsed into a query, the store is opened, the last runs and their results are loaded, and these
 * become per-test histories. One command then prints a table or JSON, the other writes an HTML
 * page to disk. Nothing reaches the output stream until the reading has succeeded.
 */
#include "HistoryCommands.h"

#include <errno.h>
#include <string.h>

#include <fstream>
#include <string>

#include "HistoryText.h"
#include "Numbers.h"
#include "ReportPage.h"
#include "ResultsTarget.h"

namespace atctl::results {

namespace {

const int kExitUsage = 2;
const int kExitDatabase = 4;
const long long kDefaultRuns = 20;
const long long kMaxRuns = 1000000;

struct Query {
    std::string results;
    std::string tv;
    long long last = kDefaultRuns;
    bool json = false;
    std::string html;
    std::string glob;
};

// Success for a count is read from `error`, so the caller must pass it in empty.
bool takeOption(const std::string& arg, const char* value, Query* q, std::string* error) {
    if (arg == "--last") {
        if (!parseCount(value, 1, kMaxRuns, &q->last))
            *error = std::string("--last: not a count of at least 1: ") + value;
        return error->empty();
    }
    // Refusing empty values lets an empty string in the query mean that the option was not given,
    // which the check for --html relies on.
    if (std::string(value).empty()) {
        *error = arg + ": an empty value";
        return false;
    }
    if (arg == "--results") q->results = value;
    if (arg == "--tv") q->tv = value;
    if (arg == "--html") q->html = value;
    return true;
}

bool parseQuery(int argc, const char* const* argv, bool page, Query* q, std::string* error) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        // --html is an option of the page command alone; --json and the glob belong to the other,
        // so each command refuses what only the other takes.
        const bool valued = arg == "--results" || arg == "--tv" || arg == "--last" || (page && arg == "--html");
        if (valued) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            if (!takeOption(arg, argv[++i], q, error)) return false;
        } else if (!page && arg == "--json") {
            // A second bare word fails the empty-glob test and ends as an unknown argument, as
            // does an empty one.
            q->json = true;
        } else if (!page && !arg.empty() && arg[0] != '-' && q->glob.empty()) {
            q->glob = arg;
        } else {
            *error = std::string(argv[0]) + ": unknown argument " + arg;
            return false;
        }
    }
    if (page && q->html.empty()) *error = "report: --html FILE is needed";
    return error->empty();
}

int usage(const std::string& error) {
    fprintf(stderr,
            "atctl: %s\nusage: atctl history [--results DB] [--tv NAME] [--last N] [--json] [GLOB]\n"
            "       atctl report [--results DB] [--tv NAME] [--last N] --html FILE\n",
            error.c_str());
    return kExitUsage;
}

struct History {
    std::vector<StoredRun> runs;
    std::vector<TestHistory> tests;
    std::string source;
};

// The runs and the per-test history the arguments ask for: 0, or the exit
// status after saying why not.
int readHistory(int argc, const char* const* argv, bool page, Query* q, History* h) {
    std::string error;
    if (!parseQuery(argc, argv, page, q, &error)) return usage(error);
    std::string target;
    std::unique_ptr<ResultStore> store;
    std::vector<StoredResult> results;
    // Each step needs what the one before it produced; && stops at the first failure, so `error`
    // holds that step's reason.
    const bool read = resultsTarget(q->results, &target, &error) && (store = ResultStore::open(target, &error)) &&
                      store->lastRuns(q->tv, q->last, &h->runs, &error) && store->resultsOf(h->runs, &results, &error);
    if (!read) {
        fprintf(stderr, "atctl: %s\n", error.c_str());
        return kExitDatabase;
    }
    h->tests = testHistories(h->runs, results, q->glob);
    h->source = store->where();
    return 0;
}

}  // namespace

int historyCommand(int argc, const char* const* argv, FILE* out) {
    Query q;
    History h;
    if (const int status = readHistory(argc, argv, false, &q, &h)) return status;
    // By default dump() throws on text that is not valid UTF-8; the replace handler puts a
    // substitute character there, so one odd name cannot stop the output.
    if (q.json)
        fprintf(out, "%s\n",
                historyJson(h.runs, h.tests).dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    else
        printHistory(out, h.runs, h.tests);
    return 0;
}

int reportCommand(int argc, const char* const* argv, FILE* out) {
    Query q;
    History h;
    if (const int status = readHistory(argc, argv, true, &q, &h)) return status;
    // The page is written beside its target and then renamed over it, so a failed write leaves an
    // earlier page as it was. Being in the same folder keeps the rename within one filesystem.
    const std::string partial = q.html + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << reportPage(h.runs, h.tests, h.source);
        // Closing before the test flushes the buffer, so an error that shows only then, such as a
        // full disk, still sets the stream's fail state.
        file.close();
        if (!file) {
            fprintf(stderr, "atctl: cannot write the report page %s: %s\n", q.html.c_str(), strerror(errno));
            return kExitDatabase;
        }
    }
    if (rename(partial.c_str(), q.html.c_str()) != 0) {
        fprintf(stderr, "atctl: cannot write the report page %s: %s\n", q.html.c_str(), strerror(errno));
        return kExitDatabase;
    }
    fprintf(out, "report of %zu runs, %zu tests: %s\n", h.runs.size(), h.tests.size(), q.html.c_str());
    return 0;
}

}  // namespace atctl::results

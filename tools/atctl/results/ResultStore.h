// The run history: runs and their test results in a results database, the
// one interface for SQLite and PostgreSQL. Each write is its own commit, so
// what is written survives whatever becomes of the run after it. Texts are
// kept with bytes outside printable ASCII written \xHH, as in the reports.
#ifndef ATCTL_RESULTS_RESULTSTORE_H
#define ATCTL_RESULTS_RESULTSTORE_H

#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "RunObserver.h"

namespace atctl::results {

struct StoredRun {
    long long id = 0;
    std::string tv;
    long long startMs = 0;
    long long endMs = -1;  // -1: it did not end (killed, or still running)
    std::vector<std::string> plans;
    bool shuffled = false;
    long long seed = 0;
    long long repeat = 0;
    bool forever = false;
    bool untilFail = false;
    int exitStatus = -1;  // -1: not known
    std::string version;
};

struct StoredResult {
    long long id = 0;  // in the order written
    long long runId = 0;
    long long round = 1;
    std::string plan;
    std::string name;
    std::string command;
    std::string verdict;  // PASS, FAIL, MALFORMED, TIMEOUT, LOST, NO AGENT, NOT RUN
    std::string text;
    std::vector<std::string> console;
    long long startMs = 0;
    double seconds = 0;
};

class ResultStore {
public:
    // Opens the database at `target` and brings its schema up to date.
    static std::unique_ptr<ResultStore> open(const std::string& target, std::string* error);

    bool addRun(const RunStart& start, const std::string& version, long long* id, std::string* error);
    bool addResult(long long runId, const TestRecord& record, std::string* error);
    bool endRun(long long runId, int exitStatus, long long endMs, std::string* error);

    // The last `count` runs, of one TV when `tv` is not empty, oldest first.
    bool lastRuns(const std::string& tv, long long count, std::vector<StoredRun>* runs, std::string* error);
    // The last run of `plans` on `tv`; false in `found` when there is none.
    bool lastRunOf(const std::string& tv, const std::vector<std::string>& plans, StoredRun* run, bool* found,
                   std::string* error);
    // The results of `runs`, in the order they were written.
    bool resultsOf(const std::vector<StoredRun>& runs, std::vector<StoredResult>* results, std::string* error);

    std::string where() const { return m_db->where(); }

private:
    explicit ResultStore(std::unique_ptr<Database> db) : m_db(std::move(db)) {}
    std::unique_ptr<Database> m_db;
};

}  // namespace atctl::results

#endif

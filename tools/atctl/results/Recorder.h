// Records a run in the results history as it goes: the run before its first
// command, each test as it ends, the end with the exit status. A database
// that fails at the start stops the run before anything is sent; one that
// fails later is told once, and the run goes on without it (the reports still
// hold everything).
#ifndef ATCTL_RESULTS_RECORDER_H
#define ATCTL_RESULTS_RECORDER_H

#include <stdio.h>

#include <memory>

#include "ResultStore.h"
#include "RunObserver.h"

namespace atctl::results {

class Recorder : public RunObserver {
public:
    // `messages` takes the one line that tells of a lost database.
    Recorder(std::unique_ptr<ResultStore> store, std::string version, FILE* messages);

    bool runStarted(const RunStart& start, std::string* error) override;
    void testFinished(const TestRecord& record) override;
    void runEnded(int exitStatus, long long endEpochMs) override;

    long long runId() const { return m_runId; }
    bool lost() const { return m_lost; }

private:
    void lose(const std::string& error);

    std::unique_ptr<ResultStore> m_store;
    std::string m_version;
    FILE* m_messages;
    long long m_runId = 0;
    bool m_lost = false;
};

}  // namespace atctl::results

#endif

/*
 * Passes the events of a run on to a ResultStore. The id that addRun hands back in runStarted goes
 * into the later writes, so runStarted has to succeed before testFinished and runEnded are called.
 * After the first write that fails, both skip the store.
 */
#include "Recorder.h"

namespace atctl::results {

Recorder::Recorder(std::unique_ptr<ResultStore> store, std::string version, FILE* messages)
    : m_store(std::move(store)), m_version(std::move(version)), m_messages(messages) {}

bool Recorder::runStarted(const RunStart& start, std::string* error) {
    if (m_store->addRun(start, m_version, &m_runId, error)) return true;
    *error = "cannot record the run in " + m_store->where() + ": " + *error;
    return false;
}

void Recorder::testFinished(const TestRecord& record) {
    std::string error;
    if (!m_lost && !m_store->addResult(m_runId, record, &error)) lose(error);
}

void Recorder::runEnded(int exitStatus, long long endEpochMs) {
    std::string error;
    if (!m_lost && !m_store->endRun(m_runId, exitStatus, endEpochMs, &error)) lose(error);
}

void Recorder::lose(const std::string& error) {
    // Both callers check this flag first, so the message is printed once.
    m_lost = true;
    fprintf(m_messages, "atctl: results history lost from run %lld on, the reports hold everything: %s: %s\n", m_runId,
            m_store->where().c_str(), error.c_str());
}

}  // namespace atctl::results

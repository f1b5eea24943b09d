/*
 * Keeps the JUnit and JSON reports complete on disk after every test, not just at the end of a
 * run. Finished cases are appended to temporary spool files, one per plan for JUnit and one for
 * JSON, while the totals stay in memory. After each test rewrite builds both reports anew, because
 * the counts in front of the cases have changed. The first failure in testFinished is kept in
 * m_error and ends all further updates.
 */
#include "ReportWriter.h"

#include <errno.h>
#include <string.h>

#include "AtomicFile.h"

namespace atctl {

namespace {

bool put(FILE* out, const std::string& text) { return fwrite(text.data(), 1, text.size(), out) == text.size(); }

bool copySpool(FILE* spool, FILE* out) {
    // No spool exists until a first case is kept, so a report written at the start of the run
    // simply has no cases.
    if (spool == nullptr) return true;
    // C requires a flush or a seek between writing and reading one stream.
    if (fflush(spool) != 0 || fseek(spool, 0, SEEK_SET) != 0) return false;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, spool)) > 0) {
        if (fwrite(buffer, 1, got, out) != got) return false;
    }
    // Appends go to the end whatever the position (the spool is opened for update).
    return ferror(spool) == 0 && fseek(spool, 0, SEEK_END) == 0;
}

}  // namespace

ReportWriter::ReportWriter(const std::string& junitPath, const std::string& jsonPath, bool soak)
    : m_junitPath(junitPath), m_jsonPath(jsonPath) {
    m_facts.soak = soak;
}

ReportWriter::~ReportWriter() {
    for (PlanCases& plan : m_plans) {
        // A file from tmpfile is deleted when it is closed, so the spools leave nothing behind.
        if (plan.cases != nullptr) fclose(plan.cases);
    }
    if (m_jsonTests != nullptr) fclose(m_jsonTests);
}

bool ReportWriter::runStarted(const RunStart& start, std::string* error) {
    m_facts.plans = start.plans;
    m_facts.shuffled = start.shuffled;
    m_facts.seed = start.seed;
    // Writing reports without cases now shows an unusable path before any test has finished.
    return rewrite(error);
}

void ReportWriter::testFinished(const TestRecord& record) {
    if (!m_error.empty()) return;
    m_totals.add(record.result);
    if (record.run > m_facts.rounds) m_facts.rounds = record.run;
    size_t at = 0;
    while (at < m_plans.size() && m_plans[at].plan != record.entry.plan) at++;
    // Suites stand in the order their plans first finished a test; later rounds of a soak run join
    // the suite already there.
    if (at == m_plans.size()) m_plans.push_back({record.entry.plan, {}, nullptr});
    PlanCases& plan = m_plans[at];
    plan.totals.add(record.result);
    // The totals already count this test, so the first gets no separator and each later one brings
    // its own in front: the list never ends in a comma.
    const std::string separator = m_totals.tests > 1 ? ",\n" : "";
    std::string error;
    const bool spooled = (m_junitPath.empty() || spool(&plan.cases, junitTestcase(record, m_facts.soak))) &&
                         (m_jsonPath.empty() || spool(&m_jsonTests, separator + jsonTest(record, m_facts.soak)));
    if (!spooled) error = std::string("cannot keep the test runs for the reports: ") + strerror(errno);
    if (!spooled || !rewrite(&error)) fail(error);
}

bool ReportWriter::spool(FILE** file, const std::string& text) {
    // Created on first use. Later texts land behind the earlier ones because copySpool leaves the
    // position at the end.
    if (*file == nullptr) *file = tmpfile();
    return *file != nullptr && put(*file, text);
}

bool ReportWriter::rewrite(std::string* error) {
    const struct {
        const std::string& path;
        bool (ReportWriter::*write)(FILE*);
    } reports[] = {{m_junitPath, &ReportWriter::writeJUnit}, {m_jsonPath, &ReportWriter::writeJson}};
    // Stops at the first report that fails: if JUnit cannot be written, JSON is not tried.
    for (const auto& report : reports) {
        if (report.path.empty()) continue;
        const auto write = [&](FILE* out) { return (this->*report.write)(out); };
        std::string reason;
        if (!replaceFile(report.path, write, &reason)) {
            *error = "cannot write the report " + report.path + ": " + reason;
            return false;
        }
    }
    return true;
}

bool ReportWriter::writeJUnit(FILE* out) {
    if (!put(out, junitHead(m_totals))) return false;
    for (const PlanCases& plan : m_plans) {
        if (!put(out, junitSuiteHead(plan.plan, plan.totals)) || !copySpool(plan.cases, out) ||
            !put(out, kJUnitSuiteTail)) {
            return false;
        }
    }
    return put(out, kJUnitTail);
}

bool ReportWriter::writeJson(FILE* out) {
    return put(out, kJsonHead) && copySpool(m_jsonTests, out) && put(out, jsonTail(m_totals, m_facts));
}

void ReportWriter::fail(const std::string& error) {
    // A non-empty m_error makes testFinished return at once, so this message is printed only once.
    m_error = error;
    fprintf(stderr, "atctl: %s; the reports stay as they were after the last test written\n", error.c_str());
}

}  // namespace atctl

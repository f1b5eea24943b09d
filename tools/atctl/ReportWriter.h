// The JUnit and JSON reports, rewritten whole after each test run, so that
// at any moment both hold every finished test. The test runs are kept in
// spool files, not in memory: a soak of days costs the disk, not atctl.
#ifndef ATCTL_REPORTWRITER_H
#define ATCTL_REPORTWRITER_H

#include <stdio.h>

#include <string>
#include <vector>

#include "JsonReport.h"
#include "RunObserver.h"

namespace atctl {

class ReportWriter : public RunObserver {
public:
    // Either path may be empty: that report is not written.
    ReportWriter(const std::string& junitPath, const std::string& jsonPath, bool soak);
    ~ReportWriter() override;
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Writes both reports empty: a path that cannot be written is known
    // before the first command, not after the run.
    bool runStarted(const RunStart& start, std::string* error) override;
    void testFinished(const TestRecord& record) override;
    void runEnded(int, long long) override {}

    // False once a report could not be written (said on stderr once).
    bool written() const { return m_error.empty(); }

private:
    struct PlanCases {
        std::string plan;
        Totals totals;
        FILE* cases = nullptr;
    };

    bool spool(FILE** file, const std::string& text);
    bool rewrite(std::string* error);
    bool writeJUnit(FILE* out);
    bool writeJson(FILE* out);
    void fail(const std::string& error);

    std::string m_junitPath;
    std::string m_jsonPath;
    RunFacts m_facts;
    Totals m_totals;
    std::vector<PlanCases> m_plans;
    FILE* m_jsonTests = nullptr;
    std::string m_error;
};

}  // namespace atctl

#endif

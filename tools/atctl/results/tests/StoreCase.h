// A fresh results database of either engine for one test, and the records a
// run writes into it.
#ifndef ATCTL_RESULTS_TESTS_STORECASE_H
#define ATCTL_RESULTS_TESTS_STORECASE_H

#include <string>

#include <gtest/gtest.h>

#include "Report.h"
#include "RunObserver.h"

namespace atctl::results::test {

enum class Engine { Sqlite, Postgres };

// A SQLite file in a new folder, or a new database on the tests' server.
class FreshDatabase {
public:
    explicit FreshDatabase(Engine engine);
    ~FreshDatabase();
    const std::string& target() const { return m_target; }
    const std::string& folder() const { return m_folder; }
    const std::string& name() const { return m_name; }

private:
    std::string m_folder;
    std::string m_target;
    std::string m_name;
};

TestRecord record(const std::string& name, Outcome outcome, long long round = 1, double seconds = 1.0);
RunStart runStart(const std::string& tv, const std::vector<std::string>& plans = {"nightly.plan"});

std::string engineName(const ::testing::TestParamInfo<Engine>& info);

}  // namespace atctl::results::test

#endif

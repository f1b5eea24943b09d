/*
 * Checks the reason that atctl adds to a failed result that brought no text of its own. Each row
 * gives a command, its result and whether there was a console to read; an empty reason means that
 * nothing is added.
 */
#include "FailureReason.h"

#include <gtest/gtest.h>

namespace atctl {
namespace {

CommandResult result(Outcome outcome, const std::string& text, const std::vector<std::string>& console) {
    CommandResult r;
    r.outcome = outcome;
    r.text = text;
    r.console = console;
    return r;
}

TEST(FailureReasonTest, AFailureWithoutTextSaysWhatAtctlKnows) {
    // In the "17 28" row two console lines tell of a failure and the later one is quoted, while
    // the plain total after it is passed over. A result's own text goes before everything else:
    // "17 1000" is not served, yet with a text it gets no added reason.
    const struct {
        const char* command;
        CommandResult result;
        // When false, the reason points to --console instead of saying that the console was
        // silent.
        bool console;
        const char* reason;
    } cases[] = {
            {"17 1000", result(Outcome::Fail, "", {}), true, "not served by the agent"},
            {"17 5", result(Outcome::Fail, "", {}), false, "not served by the agent"},  // in the table, not served
            {"3 1", result(Outcome::Fail, "", {}), true, "not served by the agent"},
            {"17 28",
             result(Outcome::Fail, "",
                    {"u32Number: 3 IsSignalStable() fail *****", "<CI><Current Program Info><Name>[2] :WDR",
                     "Incorrect service number: 1(3)*****", "Total Service number: 3"}),
             true, "the console says: Incorrect service number: 1(3)*****"},
            {"17 1 99", result(Outcome::Malformed, "", {"AT_ServiceManager: TvManager service not connected"}), true,
             "the console says: AT_ServiceManager: TvManager service not connected"},
            {"17 1 99", result(Outcome::Fail, "", {"TvManager setInputSource1111"}), true,
             "the test wrote no reason, and the console none either"},
            {"17 1 99", result(Outcome::Fail, "", {}), false,
             "the test wrote no reason; --console shows what the agent printed"},
            // A result with its own text, and verdicts that carry their reason already.
            {"17 1000", result(Outcome::Fail, "Error SYS route type", {}), true, ""},
            {"17 1000", result(Outcome::Pass, "", {"fail"}), true, ""},
            {"17 1000", result(Outcome::Timeout, "", {}), true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reason, failureReason(c.command, c.result, c.console)) << c.command;
    }
}

}  // namespace
}  // namespace atctl

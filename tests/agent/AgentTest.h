// The world of one end-to-end test: a private binder world, tvsim with the
// test's scenario (tracing every request), and atagent under a private root.
#ifndef TESTS_AGENT_AGENTTEST_H
#define TESTS_AGENT_AGENTTEST_H

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AgentProcess.h"
#include "Report.h"
#include "BinderWorld.h"
#include "tvsimfixture/TvSim.h"

namespace koral::test {

const char kTestCmdline[] = "console=ttyS0 root=/dev/mmcblk0p2 autotest=true quiet";

// One command of a table, with what it must give.
struct Step {
    std::string command;
    atctl::Outcome outcome;
    std::string logText;
    std::string console = "";  // a console line the command must print, if any
};

class AgentTest : public ::testing::Test {
protected:
    void TearDown() override {
        mAgent.reset();
        mTv.reset();
        mRoot.reset();
        mWorld.reset();
    }

    // The world with tvsim; no agent yet.
    void startTv(const std::string& scenario) {
        mWorld = std::make_unique<BinderWorld>();
        TvSimOptions options;
        options.trace = true;
        mTv = std::make_unique<TvSim>(*mWorld, scenario, options);
        ASSERT_TRUE(mTv->started());
    }
    void startAgent(const std::string& cmdline = kTestCmdline) {
        mRoot = std::make_unique<AgentRoot>(mWorld->dir(), cmdline);
        mAgent = std::make_unique<AgentProcess>(*mRoot);
    }
    // tvsim and an agent serving its pipe.
    void startServing(const std::string& scenario) {
        ASSERT_NO_FATAL_FAILURE(startTv(scenario));
        startAgent();
        ASSERT_TRUE(mAgent->waitServing());
    }

    void runSteps(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.command);
            const int before = step.console.empty() ? 0 : mAgent->occurrences(step.console);
            const atctl::CommandResult result = mAgent->run(step.command);
            EXPECT_EQ(atctl::outcomeName(step.outcome), std::string(atctl::outcomeName(result.outcome)));
            EXPECT_EQ(step.logText, result.text);
            if (!step.console.empty()) mAgent->waitForConsole(step.console, before + 1);
        }
    }

    // The trace lines appear in this order in tvsim's output.
    void expectInOrder(const std::vector<std::string>& lines) {
        EXPECT_TRUE(mTv->waitForLine(lines.back()));
        const std::string output = mTv->output();
        size_t at = 0;
        for (const std::string& line : lines) {
            const size_t found = output.find(line, at);
            EXPECT_NE(std::string::npos, found) << line << " (in order) in\n" << output;
            if (found == std::string::npos) return;
            at = found + line.size();
        }
    }

    std::unique_ptr<BinderWorld> mWorld;
    std::unique_ptr<TvSim> mTv;
    std::unique_ptr<AgentRoot> mRoot;
    std::unique_ptr<AgentProcess> mAgent;
};

}  // namespace koral::test

#endif

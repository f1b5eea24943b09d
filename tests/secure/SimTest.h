// A private simulator per test, and waits on its state.
#ifndef TESTS_SECURE_SIMTEST_H
#define TESTS_SECURE_SIMTEST_H

#include "RawMailbox.h"

#include <securefixture/SecureSim.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// Matches one application and command and sets nothing else. Unless a status or data is added, the
// application's own result goes through.
inline securefixture::Answer answerFor(const char *ta, int command)
{
    securefixture::Answer a;
    a.ta = ta;
    a.command = command;
    return a;
}

inline securefixture::Answer withStatus(const char *ta, int command, std::uint8_t status)
{
    auto a = answerFor(ta, command);
    a.status = status;
    return a;
}

inline securefixture::Answer delayed(const char *ta, int command, std::uint32_t ms, std::uint32_t times = 0)
{
    // Sets no status, so the reply is late but otherwise the application's own.
    auto a = answerFor(ta, command);
    a.delayMs = ms;
    a.times = times;
    return a;
}

inline securefixture::Answer silent(const char *ta, int command)
{
    auto a = answerFor(ta, command);
    a.noAnswer = true;
    return a;
}

// GoogleTest builds a new fixture object for each test, so scripts, logs and counters don't carry
// over between tests.
class SimTest : public ::testing::Test {
protected:
    explicit SimTest(securefixture::SimOptions options = {}) : sim(std::move(options)) {}

    int cls(const char *name)
    {
        int c = rawmbx::classOf(name);
        // Doesn't stop the test: an unknown name is reported and -1 is still returned to the
        // caller.
        EXPECT_GE(c, 0) << name;
        return c;
    }

    // Polls the simulator's state until `ok` holds; false after 10 s.
    bool waitFor(const std::function<bool(const securefixture::Stats &)> &ok)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Looks at a fresh snapshot every 2 ms or so. A state that comes and goes between two
            // looks is missed, so wait for one that lasts, such as a request held open by a delay.
            if (ok(sim.stats()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    securefixture::SecureSim sim;
};

#endif

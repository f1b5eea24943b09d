// The world of one atctl end-to-end test: a private binder world, tvsim, and
// atagent under a private root with its console written straight to a file,
// as a TV's logged UART is; and the built atctl run as a child of the test.
#ifndef TESTS_ATCTL_ATCTLWORLD_H
#define TESTS_ATCTL_ATCTLWORLD_H

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "tvsimfixture/TvSim.h"

namespace koral::test {

// atctl running: its standard output and error together, as they come.
class AtctlChild {
public:
    AtctlChild(const std::vector<std::string>& args, const std::string& root);
    ~AtctlChild();
    AtctlChild(const AtctlChild&) = delete;
    AtctlChild& operator=(const AtctlChild&) = delete;

    // Waits until the output holds `needle` `count` times; false after `timeoutMs`.
    bool waitForOutput(const std::string& needle, int count = 1, int timeoutMs = 60000);
    void signal(int number);
    // Its exit status once it ended (minus the signal that ended it), -1000 after `timeoutMs`.
    int wait(int timeoutMs = 120000);
    std::string output();
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_reader;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_output;
    bool m_ended = false;
};

class AtctlWorld : public ::testing::Test {
protected:
    void SetUp() override { mWorld = std::make_unique<BinderWorld>(); }
    void TearDown() override;

    // tvsim with `scenario` and an agent serving its pipe.
    void startAgent(const std::string& scenario = "{}");
    void stopAgent();
    std::string dir() const { return mWorld->dir(); }
    std::string root() const { return dir() + "/root"; }
    std::string pipePath() const { return root() + "/Customer/testpipe"; }
    std::string logPath() const { return root() + "/Customer/autotest.log"; }
    std::string consolePath() const { return dir() + "/console.txt"; }
    // A file in the test's folder with `text`; its path.
    std::string writeFile(const std::string& name, const std::string& text) const;
    std::string readFile(const std::string& path) const;

    // Runs atctl to its end under the agent's root, `--wait 10` first; its
    // exit status, and its output in `output`.
    int atctl(const std::vector<std::string>& args, std::string* output);
    std::unique_ptr<AtctlChild> startAtctl(const std::vector<std::string>& args);
    // Waits until the agent's console shows `needle` `count` times.
    bool waitForConsole(const std::string& needle, int count = 1, int timeoutMs = 60000);

    std::unique_ptr<BinderWorld> mWorld;
    std::unique_ptr<TvSim> mTv;
    pid_t mAgent = -1;
};

// How often `needle` occurs in `text`.
int occurrences(const std::string& text, const std::string& needle);

}  // namespace koral::test

#endif

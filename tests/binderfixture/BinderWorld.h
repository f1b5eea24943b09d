// A private binder world for one test: its own driver and service registry
// in a temporary directory, gone again when the object is destroyed, or when
// the test process ends without destroying it (killed, say).
#ifndef TESTS_BINDERWORLD_H
#define TESTS_BINDERWORLD_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace koral::test {

class BinderWorld {
public:
    enum class Start {
        DriverAndRegistry,  // binderd runs servicemanager, the only context manager, and restarts it
        DriverOnly,         // servicemanager comes later, from startServiceManager(); anyone may claim
    };

    // Starts binderd and servicemanager and points BINDER_SOCKET of this
    // process (and so of the children it forks) at them. Both end with this
    // process too, however it ends.
    // `driverOptions` go on binderd's command line.
    explicit BinderWorld(Start what = Start::DriverAndRegistry, const std::vector<std::string>& driverOptions = {});
    ~BinderWorld();
    BinderWorld(const BinderWorld&) = delete;
    BinderWorld& operator=(const BinderWorld&) = delete;

    const std::string& dir() const { return mDir; }
    const std::string& socketPath() const { return mSocket; }
    pid_t driverPid() const { return mDriver; }
    // The servicemanager serving now (binderd's child, when it runs it), or -1.
    pid_t serviceManagerPid() const;

    // In a world started DriverOnly: starts servicemanager and returns once it serves.
    void startServiceManager();

private:
    pid_t startAndWait(const std::vector<std::string>& argv);
    void startJanitor();

    std::string mDir;
    std::string mSocket;
    pid_t mDriver = -1;
    pid_t mServiceManager = -1;
    // Removes the directory once every process holding mJanitorFd has ended.
    pid_t mJanitor = -1;
    int mJanitorFd = -1;
};

// Reports a wait of the fixture that ran out: the tests' version fails the
// current test with the message (FixtureFailure.cpp).
void fixtureFailure(const std::string& what);

// Forks a child that runs fn and exits with its result. The child gets a
// fresh binder state of its own.
pid_t forkChild(std::function<int()> fn);

// What waitChild returns for a child that did not end in time (it is killed
// and the test fails), and for a pid that is not a child.
constexpr int kChildTimedOut = -1001;
constexpr int kNoChild = -1000;
// The child's exit code, or minus the signal that ended it (the one
// convention of these tests for a child's end by signal).
int waitChild(pid_t pid, int timeoutMs = 60000);

// The threads of process `pid` whose name `named` accepts.
int countThreads(pid_t pid, const std::function<bool(const std::string&)>& named);

// A one-shot signal between processes: one side writes a byte, the other waits for it.
class ProcessLatch {
public:
    ProcessLatch();
    ~ProcessLatch();
    void signal(char c = '!');
    // Waits for the next byte that signal() writes, in any process. After
    // `timeoutMs` it fails the test, saying so, and returns 0.
    char wait(int timeoutMs = 30000);

private:
    int mFds[2];
};

// Captures this process's standard output (fd 1) while it lives, so a test
// can wait for a line and read what was printed. Children forked meanwhile
// write into the capture too.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();  // restores the original output
    // Waits until the captured text contains `needle` `count` times; false after `timeoutMs`.
    bool waitFor(const std::string& needle, int count = 1, int timeoutMs = 20000);
    std::string text();

private:
    struct Impl;
    Impl* mImpl;
};

}  // namespace koral::test

#endif

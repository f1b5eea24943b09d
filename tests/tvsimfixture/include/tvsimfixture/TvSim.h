// A simulated TV for one test: tvsim started inside the test's private
// binder world with a scenario given as JSON text or as a file, stopped when
// the object goes. A crash of tvsim fails the test that owned it.
#ifndef TESTS_TVSIMFIXTURE_TVSIM_H
#define TESTS_TVSIMFIXTURE_TVSIM_H

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "BinderWorld.h"

namespace koral::test {

struct TvSimOptions {
    bool split = false;          // --split: one process per service
    bool trace = false;          // --trace: one "trace: ..." line per request
    std::string traceJson = std::string();  // --trace-json FILE, if not empty
    int readyTimeoutMs = 20000;  // how long start-up may take
    bool echo = false;           // copy tvsim's output to this process's standard output as it comes
};

class TvSim {
public:
    // Starts tvsim with `scenarioJson` as its scenario (written to a file in the
    // world's directory) and waits until every service the scenario registers at
    // start ("register" true, "registerAfterMs" 0) is registered. A scenario that
    // tvsim refuses, or a start that takes too long, is a test failure reported
    // with tvsim's output; started() is false then.
    TvSim(BinderWorld& world, const std::string& scenarioJson, TvSimOptions options = {});
    // As above with an existing scenario file.
    static std::unique_ptr<TvSim> fromFile(BinderWorld& world, const std::string& path, TvSimOptions options = {});
    // Stops tvsim (SIGTERM); fails the test if it had crashed or does not exit 0.
    ~TvSim();
    TvSim(const TvSim&) = delete;
    TvSim& operator=(const TvSim&) = delete;

    bool started() const { return mStarted; }
    pid_t pid() const { return mPid; }
    const std::string& controlPath() const { return mControl; }
    const std::string& scenarioPath() const { return mScenario; }

    // One control line ("die player 3"); the answer line without its end ("ok", "error ...").
    std::string control(const std::string& line);
    // The answer of "state" without its "ok ": one JSON object.
    std::string stateJson();

    // Everything tvsim has printed so far (standard output and error together).
    std::string output();
    // Waits until `line` occurs `count` times in the output; false after `timeoutMs`.
    bool waitForLine(const std::string& line, int count = 1, int timeoutMs = 20000);
    // Waits until `name` ("koral.PlayerImpl") has been registered `count` times in all.
    bool waitRegistered(const std::string& name, int count = 1, int timeoutMs = 20000);

    // Waits until tvsim has ended by itself (its output closes) and returns its
    // exit status as stop() does; -1000 when it still runs after `timeoutMs`.
    int waitExit(int timeoutMs = 20000);

    // Stops tvsim now and returns its exit status (minus the signal if one ended it).
    // Does not judge it; the destructor then does nothing more.
    int stop();

private:
    struct Output;
    struct FromFile {};
    TvSim(BinderWorld& world, const std::string& path, TvSimOptions options, FromFile);
    void start(BinderWorld& world);
    int reap(int waitFlags, bool& ended);

    TvSimOptions mOptions;
    std::string mScenario;
    std::string mControl;
    pid_t mPid = -1;
    bool mStarted = false;
    bool mStopped = false;
    std::shared_ptr<Output> mOutput;
};

// The service names a scenario registers at start, in the order tvsim lists them.
std::vector<std::string> servicesRegisteredAtStart(const std::string& scenarioJson);
// Path of the built tvsim program.
std::string tvsimProgram();

}  // namespace koral::test

#endif

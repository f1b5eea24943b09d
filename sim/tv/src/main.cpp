// tvsim: the five TV middleware services over one simulated TV.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <Socket.h>

#include <tvsim/ControlClient.h>

#include "ControlCommands.h"
#include "ControlServer.h"
#include "Options.h"
#include "Supervisor.h"

using namespace tvsim;

namespace {

// Exit statuses of `tvsim ctl`.
constexpr int kCtlRefused = 1;
// main() returns this for a bad command line in either mode; simulate() also returns 2 when the
// scenario does not load.
constexpr int kCtlBadCommandLine = 2;
constexpr int kCtlNoSimulator = 3;

int control(const Options& o) {
    std::string line;
    // The words are joined with single spaces, so a word that itself holds a space is no longer
    // told apart from two words.
    for (const std::string& word : o.ctlWords) line += (line.empty() ? "" : " ") + word;
    std::string answer, error;
    if (!sendControl(o.control, line, answer, error)) {
        fprintf(stderr, "tvsim ctl: no simulator at %s (%s)\n", o.control.c_str(), error.c_str());
        return kCtlNoSimulator;
    }
    // The space in "ok " matters: an answer such as "okay" counts as a refusal.
    if (answer == "ok" || answer.rfind("ok ", 0) == 0) {
        puts(answer.c_str());
        return 0;
    }
    fprintf(stderr, "%s\n", answer.c_str());
    return kCtlRefused;
}

// Each action of the timeline is a control line that the simulator would take.
bool checkTimeline(const Scenario& scenario, std::string& error) {
    for (size_t i = 0; i < scenario.timeline.size(); ++i) {
        // Checked before anything starts, since a bad action would otherwise show only when it
        // comes due. What depends on the TV's state can still be refused then, and the supervisor
        // prints it.
        const ControlResult r = checkControl(scenario.timeline[i].action);
        if (r.answer.rfind("error", 0) != 0) continue;
        error = "timeline[" + std::to_string(i) + "].do: a control line the simulator takes (" + r.answer + ")";
        return false;
    }
    return true;
}

bool loadScenario(const Options& o, Scenario& scenario) {
    std::string error;
    if (o.scenario.empty()) {
        // The built-in scenario does not pass through checkTimeline().
        scenario = defaultScenario();
        return true;
    }
    if (!readScenarioFile(o.scenario, scenario, error)) {
        fprintf(stderr, "tvsim: %s\n", error.c_str());
        return false;
    }
    if (!checkTimeline(scenario, error)) {
        fprintf(stderr, "tvsim: %s: %s\n", o.scenario.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The service processes need the binder driver; without it nothing else is worth trying.
bool driverReachable() {
    const std::string path = android::ipc::defaultSocketPath();
    // The connection is only a probe and is closed again before the service processes are forked.
    const int fd = android::ipc::connectToDriver(path);
    if (fd < 0) {
        fprintf(stderr, "tvsim: no binder driver at %s (%s); start binderd there or set BINDER_SOCKET\n", path.c_str(),
                strerror(errno));
        return false;
    }
    close(fd);
    return true;
}

int simulate(const Options& o) {
    static Scenario scenario;
    if (!loadScenario(o, scenario)) return 2;
    // Stops before the driver and the control socket are touched, so a scenario can be checked
    // where neither is available.
    if (o.check) {
        puts("scenario ok");
        return 0;
    }
    if (!driverReachable()) return 1;
    // Made before the Supervisor forks, so that the service processes inherit it.
    TvState* state = createSharedState(scenario);
    if (state == nullptr) {
        perror("tvsim: shared state");
        return 1;
    }
    static Tv tv(*state, scenario);
    ControlServer server;
    std::string error;
    // Comes before the trace file is opened: a second simulator on the same control path stops
    // here and does not truncate the file of the first.
    if (!server.listenAt(o.control, error)) {
        fprintf(stderr, "tvsim: %s\n", error.c_str());
        return 1;
    }
    int jsonTrace = -1;
    if (!o.traceJson.empty()) {
        // The service processes inherit this one descriptor, and O_APPEND puts each write at the
        // end of the file.
        jsonTrace = open(o.traceJson.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (jsonTrace < 0) {
            fprintf(stderr, "tvsim: %s: %s\n", o.traceJson.c_str(), strerror(errno));
            return 1;
        }
    }
    printf("tvsim: control %s\n", o.control.c_str());
    return Supervisor(tv, o.split, o.trace, jsonTrace).run(server);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        fprintf(stderr, "tvsim: %s\n%s", error.c_str(), (options.ctl ? ctlUsageText() : usageText()).c_str());
        return kCtlBadCommandLine;
    }
    if (options.help) {
        fputs((options.ctl ? ctlUsageText() : usageText()).c_str(), stdout);
        return 0;
    }
    return options.ctl ? control(options) : simulate(options);
}

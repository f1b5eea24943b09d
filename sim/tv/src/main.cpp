// tvsim: the five TV middleware services over one simulated TV.
#include <stdio.h>

#include <tvsim/ControlClient.h>

#include "ControlServer.h"
#include "Options.h"
#include "Supervisor.h"

using namespace tvsim;

namespace {

// Exit statuses of `tvsim ctl`.
constexpr int kCtlRefused = 1;
constexpr int kCtlBadCommandLine = 2;
constexpr int kCtlNoSimulator = 3;

int control(const Options& o) {
    std::string line;
    for (const std::string& word : o.ctlWords) line += (line.empty() ? "" : " ") + word;
    std::string answer, error;
    if (!sendControl(o.control, line, answer, error)) {
        fprintf(stderr, "tvsim ctl: no simulator at %s (%s)\n", o.control.c_str(), error.c_str());
        return kCtlNoSimulator;
    }
    if (answer == "ok" || answer.rfind("ok ", 0) == 0) {
        puts(answer.c_str());
        return 0;
    }
    fprintf(stderr, "%s\n", answer.c_str());
    return kCtlRefused;
}

bool loadScenario(const Options& o, Scenario& scenario) {
    std::string error;
    if (o.scenario.empty()) {
        scenario = defaultScenario();
        return true;
    }
    if (readScenarioFile(o.scenario, scenario, error)) return true;
    fprintf(stderr, "tvsim: %s\n", error.c_str());
    return false;
}

int simulate(const Options& o) {
    static Scenario scenario;
    if (!loadScenario(o, scenario)) return 2;
    if (o.check) {
        puts("scenario ok");
        return 0;
    }
    TvState* state = createSharedState(scenario);
    if (state == nullptr) {
        perror("tvsim: shared state");
        return 1;
    }
    static Tv tv(*state, scenario);
    ControlServer server;
    std::string error;
    if (!server.listenAt(o.control, error)) {
        fprintf(stderr, "tvsim: %s\n", error.c_str());
        return 1;
    }
    printf("tvsim: control %s\n", o.control.c_str());
    return Supervisor(tv, o.split, o.trace).run(server);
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

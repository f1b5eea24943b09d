// tvsim: the five TV middleware services over one simulated TV.
#include <stdio.h>

#include <tvsim/ControlClient.h>

#include "ControlServer.h"
#include "Options.h"
#include "Supervisor.h"

using namespace tvsim;

namespace {

int control(const Options& o) {
    std::string line;
    for (const std::string& word : o.ctlWords) line += (line.empty() ? "" : " ") + word;
    std::string answer, error;
    if (!sendControl(o.control, line, answer, error)) {
        fprintf(stderr, "tvsim ctl: %s\n", error.c_str());
        return 1;
    }
    puts(answer.c_str());
    return answer == "ok" || answer.rfind("ok ", 0) == 0 ? 0 : 1;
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
        fprintf(stderr, "tvsim: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options.help) {
        fputs(usageText(), stdout);
        return 0;
    }
    return options.ctl ? control(options) : simulate(options);
}

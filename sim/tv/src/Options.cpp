/*
 * Turns the command line into an Options and builds the help texts. A first argument of ctl
 * switches to a mode in which the remaining arguments become the words of a control line;
 * otherwise they are the simulator's own options. parseOptions() stops at the first error and can
 * then leave the Options partly filled, so a caller should use it only on true.
 */
#include "Options.h"

#include <tvsim/ControlClient.h>

#include "ControlCommands.h"

namespace tvsim {

namespace {

// Moves i onto the value, so the caller's loop goes on with the argument after it. The value is
// not examined: after --scenario, even --split is taken as the file name.
bool takeValue(int argc, char** argv, int& i, std::string& out, std::string& error) {
    if (i + 1 >= argc) {
        error = std::string(argv[i]) + " needs a value";
        return false;
    }
    out = argv[++i];
    return true;
}

}  // namespace

std::string usageText() {
    return "usage: tvsim [--scenario FILE] [--split] [--trace] [--trace-json FILE] [--control PATH] [--check]\n"
           "       tvsim ctl [--control PATH] VERB [ARG...]\n"
           "       tvsim --help\n"
           "\n"
           "Serves koral.TvManager, koral.PlayerImpl, koral.ScanManagerImpl, koral.channelManager and\n"
           "koral.TimerManager over one simulated TV, on the binder driver that BINDER_SOCKET names.\n"
           "\n"
           "  --scenario FILE  the TV to simulate (JSON; see docs/tvsim.md); default: a small built-in TV\n"
           "  --split          one process per service\n"
           "  --trace          print one line per request received\n"
           "  --trace-json FILE  write one JSON line per request and per event posted to FILE\n"
           "  --control PATH   the control socket (default: $TVSIM_CONTROL, else tvsim.ctl beside $BINDER_SOCKET)\n"
           "  --check          check the scenario and exit\n"
           "\n" +
           ctlUsageText();
}

// The verb list comes from the table behind controlVerbsText(), and usageText() ends with this
// text, so both helps show a new row.
std::string ctlUsageText() {
    return "usage: tvsim ctl [--control PATH] VERB [ARG...]\n"
           "Sends one control line to the running simulator and prints its answer.\n"
           "\n"
           "Verbs:\n" +
           controlVerbsText() +
           "\n"
           "Exit status: 0 ok, 1 the simulator refused the verb, 2 a bad command line,\n"
           "3 no simulator answers at the control socket.\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    int i = 1;
    if (argc > 1 && std::string(argv[1]) == "ctl") {
        o.ctl = true;
        i = 2;
    }
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        // Tested before the ctl branches, so it works in both modes and even after the verb, where
        // it does not become a word.
        if (a == "--control") {
            if (!takeValue(argc, argv, i, o.control, error)) return false;
        } else if (o.ctl && o.ctlWords.empty() && (a == "--help" || a == "-h")) {
            // Only before the first word: in "ctl die --help" it is passed on as a word.
            o.help = true;
        } else if (o.ctl) {
            o.ctlWords.push_back(a);
        } else if (a == "--scenario") {
            if (!takeValue(argc, argv, i, o.scenario, error)) return false;
        } else if (a == "--split") {
            o.split = true;
        } else if (a == "--trace-json") {
            if (!takeValue(argc, argv, i, o.traceJson, error)) return false;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown argument: " + a;
            return false;
        }
    }
    if (o.ctl && o.ctlWords.empty() && !o.help) {
        error = "ctl needs a verb";
        return false;
    }
    if (o.control.empty()) o.control = defaultControlPath();
    return true;
}

}  // namespace tvsim

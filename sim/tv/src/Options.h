// tvsim's command line.
#ifndef TVSIM_OPTIONS_H
#define TVSIM_OPTIONS_H

#include <string>
#include <vector>

namespace tvsim {

struct Options {
    std::string scenario;  // empty: the built-in TV
    std::string control;
    std::string traceJson;  // --trace-json FILE
    bool split = false;
    bool trace = false;
    bool check = false;
    bool help = false;
    bool ctl = false;
    std::vector<std::string> ctlWords;  // the control line's words, for `tvsim ctl`
};

// False, with `error` set, for a command line that is not tvsim's.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
std::string usageText();
std::string ctlUsageText();

}  // namespace tvsim

#endif

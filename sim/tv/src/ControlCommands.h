// The control verbs, applied to the model. Every word is data.
#ifndef TVSIM_CONTROLCOMMANDS_H
#define TVSIM_CONTROLCOMMANDS_H

#include <string>

#include "Tv.h"

namespace tvsim {

struct ControlResult {
    std::string answer;  // "ok", "ok <result>" or "error <why>"
    bool quit = false;
};

ControlResult applyControl(Tv& tv, const std::string& line);

// One line per verb, its arguments and its effect, for `tvsim ctl --help`.
std::string controlVerbsText();

}  // namespace tvsim

#endif

// The control verbs, applied to the model. Every word is data.
#ifndef TVSIM_CONTROLCOMMANDS_H
#define TVSIM_CONTROLCOMMANDS_H

#include <string>
#include <vector>

#include "Tv.h"

namespace tvsim {

struct ControlResult {
    // kAnswer: `answer` is the answer. kForward: the process serving
    // `service` carries the line out and answers it. kKill: that process is
    // to be killed now, as a planned death.
    enum Action { kAnswer, kForward, kKill };
    std::string answer;  // "ok", "ok <result>" or "error <why>"
    bool quit = false;
    Action action = kAnswer;
    ServiceId service = kTvManager;
};

ControlResult applyControl(Tv& tv, const std::string& line);
// As applyControl without a TV: "ok" for a line applyControl would take,
// else its refusal (what depends on the TV's state is not checked).
ControlResult checkControl(const std::string& line);
// The words of a control line.
std::vector<std::string> controlWords(const std::string& line);

// One line per verb, its arguments and its effect, for `tvsim ctl --help`.
std::string controlVerbsText();

}  // namespace tvsim

#endif

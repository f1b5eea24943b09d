/*
 * Turns one line of text into a command on the simulated TV and an answer that starts with "ok" or
 * "error". The line is split at whitespace, its first word picks a handler, and the handler checks
 * its arguments before it touches the model. With a null model the same handlers only check, so
 * applying and checking share one set of rules. Posting an event and killing a service are not
 * done here: the result carries the action and the service for the caller to act on.
 */
#include "ControlCommands.h"

#include "Events.h"

#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace tvsim {

namespace {

using Words = std::vector<std::string>;

struct Verb {
    const char* name;
    const char* arguments;
    const char* effect;
};

// Feeds the usage and help texts only. The verbs are dispatched by the comparisons in run, so a
// new verb needs an entry here and a branch there.
constexpr Verb kVerbs[] = {
        {"state", "", "the model as one JSON object"},
        {"die", "SERVICE [N]", "the process serving SERVICE dies on its Nth next request (default 1; 0 cancels)"},
        {"register", "SERVICE", "a service held back registers now"},
        {"refuse-source", "SOURCE", "switching to input source SOURCE (0 to 37) fails"},
        {"accept-source", "SOURCE", "switching to input source SOURCE works again"},
        {"change-shows-at", "N|never",
         "a channel change shows at the Nth poll (1 to 1000) of the current program, or never"},
        {"signal", "atv|dtv INDEX stable|unstable", "the signal of the channel at INDEX in that list"},
        {"scan-endless", "on|off", "scans started from now on never end / end normally (off also ends a running one)"},
    {"scan-end", "[STATUS]", "the running scan posts its last event now (a DTV scan's with STATUS, default 8)"},
    {"event", "SERVICE NAME-OR-CODE [ARG...]", "SERVICE posts the event to its clients; answers ok N (N clients)"},
    {"kill", "SERVICE", "the process serving SERVICE is killed now, as a planned death"},
        {"quit", "", "the simulator stops"},
};

// Gives "usage: die SERVICE [N]" for die and "usage: quit" for quit, with no trailing space where
// a verb takes nothing. A verb that is not in the table gives an empty string.
std::string usageOf(const std::string& verb) {
    for (const Verb& v : kVerbs) {
        if (verb == v.name) return std::string("usage: ") + v.name + (*v.arguments ? " " : "") + v.arguments;
    }
    return std::string();
}

ControlResult ok(const std::string& result = std::string()) { return {result.empty() ? "ok" : "ok " + result}; }

// "error VERB: WHY; usage: ..."
ControlResult refused(const Words& w, const std::string& why) {
    return {"error " + w[0] + ": " + why + "; " + usageOf(w[0])};
}

// "error VERB: WHY", for a well-formed line the model cannot follow.
ControlResult failed(const Words& w, const std::string& why) { return {"error " + w[0] + ": " + why}; }

// False, and `why` says so, unless `w` has between `least` and `most` arguments after the verb.
bool argumentCount(const Words& w, size_t least, size_t most, std::string& why) {
    // Needs at least the verb in `w`, or the subtraction would wrap around; run turns empty lines
    // away before any handler is called.
    const size_t n = w.size() - 1;
    if (n < least) why = "missing arguments";
    if (n > most) why = "too many arguments";
    return n >= least && n <= most;
}

// Reads a whole word as a decimal number from `low` to `high`. On failure `out` keeps its value.
// "12x" fails because the parse stops before the end, and a lone "-" because it has no digits.
template <typename T>
bool number(const std::string& word, int64_t low, int64_t high, T& out) {
    // Eleven characters hold "-2147483648" and the largest unsigned 32-bit value, and are too few
    // to overflow strtoll, so errno needs no look.
    if (word.empty() || word.size() > 11) return false;
    char* end = nullptr;
    const long long v = strtoll(word.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high) return false;
    out = T(v);
    return true;
}

std::string numberExpected(const char* what, int64_t low, int64_t high, const std::string& word) {
    return std::string(what) + " is an integer from " + std::to_string(low) + " to " + std::to_string(high) + ", not " +
           word;
}

bool service(const std::string& word, ServiceId& id, std::string& why) {
    if (serviceByKey(word, id)) return true;
    why = "unknown service " + word + " (one of " + serviceKeys() + ")";
    return false;
}

ControlResult die(Tv* tv, const Words& w) {
    ServiceId id;
    int32_t n = 1;
    std::string why;
    // The order matters: the count is checked first, so that w[1] exists when the service is
    // looked up, and either check leaves its reason in `why`.
    if (!argumentCount(w, 1, 2, why) || !service(w[1], id, why)) return refused(w, why);
    if (w.size() == 3 && !number(w[2], 0, 1000000, n)) return refused(w, numberExpected("N", 0, 1000000, w[2]));
    if (tv) tv->faults.planDeath(id, n);
    return ok();
}

ControlResult registerNow(Tv* tv, const Words& w) {
    ServiceId id;
    std::string why;
    if (!argumentCount(w, 1, 1, why) || !service(w[1], id, why)) return refused(w, why);
    if (tv) tv->faults.allowRegistration(id);
    return ok();
}

ControlResult source(Tv* tv, const Words& w, bool refuse) {
    int32_t s = 0;
    std::string why;
    if (!argumentCount(w, 1, 1, why)) return refused(w, why);
    if (!number(w[1], 0, kSourceCount - 1, s)) return refused(w, numberExpected("SOURCE", 0, kSourceCount - 1, w[1]));
    if (tv) tv->sources.refuse(s, refuse);
    return ok();
}

ControlResult changeShowsAt(Tv* tv, const Words& w) {
    int32_t poll = 0;
    std::string why;
    if (!argumentCount(w, 1, 1, why)) return refused(w, why);
    // "never" skips the number check and leaves `poll` at 0, which is not used then, as
    // kNeverShows is passed instead.
    if (w[1] != "never" && !number(w[1], 1, 1000, poll)) return refused(w, "N is 1 to 1000 or never, not " + w[1]);
    if (tv) tv->lists.setChangeShowsAt(w[1] == "never" ? kNeverShows : poll);
    return ok();
}

ControlResult signal(Tv* tv, const Words& w) {
    int32_t index = 0;
    std::string why;
    if (!argumentCount(w, 3, 3, why)) return refused(w, why);
    if (w[1] != "atv" && w[1] != "dtv") return refused(w, "the list is atv or dtv, not " + w[1]);
    if (!number(w[2], 0, kMaxChannels - 1, index))
        return refused(w, numberExpected("INDEX", 0, kMaxChannels - 1, w[2]));
    if (w[3] != "stable" && w[3] != "unstable") return refused(w, "the signal is stable or unstable, not " + w[3]);
    // The range check above knows only the largest list size. Whether the channel exists is for
    // the model to say, so a line that passes the check without a model can still fail here.
    if (tv && !tv->lists.setStable(w[1] == "atv" ? kAtvList : kDtvList, index, w[3] == "stable")) {
        return failed(w, "no channel " + w[2] + " in the " + w[1] + " list");
    }
    return ok();
}

ControlResult scanEndless(Tv* tv, const Words& w) {
    std::string why;
    if (!argumentCount(w, 1, 1, why)) return refused(w, why);
    if (w[1] != "on" && w[1] != "off") return refused(w, "on or off, not " + w[1]);
    if (tv) tv->scans.setEndless(w[1] == "on");
    return ok();
}

ControlResult event(const Words& w) {
    ServiceId id;
    Event parsed;
    std::string why;
    // The limit of 64 counts the service and the event name, which leaves 62 words for the
    // payload.
    if (!argumentCount(w, 2, 64, why) || !service(w[1], id, why)) return refused(w, why);
    // Parsed only to reject a bad line early; the parsed event is dropped, and the result names
    // just the action and the service.
    if (!parseEvent(id, Words(w.begin() + 2, w.end()), parsed, why)) return failed(w, why);
    ControlResult r;
    r.action = ControlResult::kForward;
    r.service = id;
    return r;
}

ControlResult scanEnd(Tv* tv, const Words& w) {
    // 64 bits wide because the status may go up to 4294967295, which does not fit int32_t.
    int64_t status = kStatusScanEnd;
    std::string why;
    if (!argumentCount(w, 0, 1, why)) return refused(w, why);
    if (w.size() == 2 && !number(w[1], 0, UINT32_MAX, status)) {
        return refused(w, numberExpected("STATUS", 0, UINT32_MAX, w[1]));
    }
    // A check ends here, since the rest depends on which scan is running.
    if (tv == nullptr) return ok();
    const ScanKind kind = tv->scans.running();
    // Tested before endNow, so that a status given for an ATV scan is turned down and the scan
    // goes on.
    if (kind == kScanAtv && w.size() == 2) return failed(w, "the events of an ATV scan have no status");
    if (kind == kScanNone || !tv->scans.endNow(uint32_t(status))) return failed(w, "no scan is running");
    return ok();
}

ControlResult kill(const Words& w) {
    ServiceId id;
    std::string why;
    if (!argumentCount(w, 1, 1, why) || !service(w[1], id, why)) return refused(w, why);
    ControlResult r;
    r.action = ControlResult::kKill;
    r.service = id;
    return r;
}

// `result` is built before the words are counted, so it must come from something without side
// effects; with extra words it is thrown away.
ControlResult withoutArguments(const Words& w, ControlResult result) {
    if (w.size() > 1) return refused(w, "too many arguments");
    return result;
}

}  // namespace

std::string controlVerbsText() {
    std::string text;
    for (const Verb& v : kVerbs) {
        std::string call = std::string(v.name) + (*v.arguments ? " " : "") + v.arguments;
        // Pads the call so that the effects line up. 36 is the length of the longest one,
        // signal's; "die SERVICE [N]" has 15 characters and gets 21 spaces. The max keeps a longer
        // call from being cut.
        call.resize(std::max<size_t>(call.size(), 36), ' ');
        text += "  " + call + " " + v.effect + "\n";
    }
    return text + "SERVICE: " + serviceKeys() + "\n";
}

namespace {

// Applies the line to `tv`, or only checks it when `tv` is null.
ControlResult run(Tv* tv, const std::string& line) {
    // A word with a NUL in it would be read only up to the NUL.
    const size_t nul = line.find('\0');
    // Positions are counted from 1: a NUL right after "die" is reported at byte 4.
    if (nul != std::string::npos) return {"error a NUL byte at byte " + std::to_string(nul + 1) + " of the line"};
    const Words w = controlWords(line);
    if (w.empty()) return {"error empty command"};
    const std::string& verb = w[0];
    if (verb == "state") return withoutArguments(w, ok(tv ? stateReport(*tv) : std::string()));
    if (verb == "event") return event(w);
    if (verb == "scan-end") return scanEnd(tv, w);
    if (verb == "kill") return kill(w);
    if (verb == "die") return die(tv, w);
    if (verb == "register") return registerNow(tv, w);
    if (verb == "refuse-source") return source(tv, w, true);
    if (verb == "accept-source") return source(tv, w, false);
    if (verb == "change-shows-at") return changeShowsAt(tv, w);
    if (verb == "signal") return signal(tv, w);
    if (verb == "scan-endless") return scanEndless(tv, w);
    if (verb == "quit") {
        ControlResult r = withoutArguments(w, ok());
        // Only a plain "ok" stops the simulator; "quit now" is refused and leaves `quit` false.
        r.quit = r.answer == "ok";
        return r;
    }
    return {"error unknown verb " + verb + " (tvsim ctl --help lists them)"};
}

}  // namespace

// Runs of whitespace count as one separator and there is no quoting, so no argument can contain a
// space, and a blank line gives no words.
Words controlWords(const std::string& line) {
    std::istringstream in(line);
    Words w;
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

ControlResult applyControl(Tv& tv, const std::string& line) {
    return run(&tv, line);
}

// Changes nothing. An "ok" means the line is well formed, not that the model could follow it:
// "scan-end" passes here even when no scan is running.
ControlResult checkControl(const std::string& line) {
    return run(nullptr, line);
}

}  // namespace tvsim

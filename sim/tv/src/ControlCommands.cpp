#include "ControlCommands.h"

#include <stdlib.h>

#include <sstream>
#include <vector>

namespace tvsim {

namespace {

using Words = std::vector<std::string>;

bool number(const std::string& word, int64_t low, int64_t high, int32_t& out) {
    if (word.empty() || word.size() > 10) return false;
    char* end = nullptr;
    const long long v = strtoll(word.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high) return false;
    out = int32_t(v);
    return true;
}

ControlResult ok(const std::string& result = std::string()) {
    return {result.empty() ? "ok" : "ok " + result};
}
ControlResult error(const std::string& why) {
    return {"error " + why};
}

bool service(const Words& w, ServiceId& id) {
    return w.size() >= 2 && serviceByKey(w[1], id);
}

ControlResult die(Tv& tv, const Words& w) {
    ServiceId id;
    int32_t n = 1;
    if (!service(w, id) || w.size() > 3 || (w.size() == 3 && !number(w[2], 0, 1000000, n))) {
        return error("usage: die SERVICE [N]");
    }
    tv.faults.planDeath(id, n);
    return ok();
}

ControlResult registerNow(Tv& tv, const Words& w) {
    ServiceId id;
    if (!service(w, id) || w.size() != 2) return error("usage: register SERVICE");
    tv.faults.allowRegistration(id);
    return ok();
}

ControlResult source(Tv& tv, const Words& w, bool refuse) {
    int32_t s = 0;
    if (w.size() != 2 || !number(w[1], 0, kSourceCount - 1, s)) return error("usage: " + w[0] + " SOURCE (0 to 37)");
    tv.sources.refuse(s, refuse);
    return ok();
}

ControlResult changeShowsAt(Tv& tv, const Words& w) {
    int32_t poll = 0;
    if (w.size() != 2 || (w[1] != "never" && !number(w[1], 1, 1000, poll))) {
        return error("usage: change-shows-at N|never");
    }
    tv.lists.setChangeShowsAt(w[1] == "never" ? kNeverShows : poll);
    return ok();
}

ControlResult signal(Tv& tv, const Words& w) {
    int32_t index = 0;
    if (w.size() != 4 || (w[1] != "atv" && w[1] != "dtv") || !number(w[2], 0, kMaxChannels - 1, index) ||
        (w[3] != "stable" && w[3] != "unstable")) {
        return error("usage: signal atv|dtv INDEX stable|unstable");
    }
    if (!tv.lists.setStable(w[1] == "atv" ? kAtvList : kDtvList, index, w[3] == "stable")) {
        return error("no channel " + w[2] + " in the " + w[1] + " list");
    }
    return ok();
}

ControlResult scanEndless(Tv& tv, const Words& w) {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return error("usage: scan-endless on|off");
    tv.scans.setEndless(w[1] == "on");
    return ok();
}

}  // namespace

ControlResult applyControl(Tv& tv, const std::string& line) {
    std::istringstream in(line);
    Words w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.empty()) return error("empty command");
    const std::string& verb = w[0];
    if (verb == "state" && w.size() == 1) return ok(stateReport(tv));
    if (verb == "die") return die(tv, w);
    if (verb == "register") return registerNow(tv, w);
    if (verb == "refuse-source") return source(tv, w, true);
    if (verb == "accept-source") return source(tv, w, false);
    if (verb == "change-shows-at") return changeShowsAt(tv, w);
    if (verb == "signal") return signal(tv, w);
    if (verb == "scan-endless") return scanEndless(tv, w);
    if (verb == "quit" && w.size() == 1) {
        ControlResult r = ok();
        r.quit = true;
        return r;
    }
    return error("unknown command: " + verb);
}

}  // namespace tvsim

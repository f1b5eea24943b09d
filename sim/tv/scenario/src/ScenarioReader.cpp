// Scenario files: every key optional, nothing unknown, every value checked
// against its range before the simulator uses it.
#include <tvsim/Scenario.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JsonFields.h"

namespace tvsim {

using nlohmann::json;

namespace {

// The list's default type goes in before any read, because the readers leave a field alone when
// its key is absent: an entry under atv without serviceType stays 0, one under dtv stays 1. The
// number and frequency have no usable default, so they are the two required keys.
bool readChannel(const json& value, const std::string& path, int16_t defaultType, ChannelSpec& channel,
                 std::string& error) {
    JsonFields f(value, path, error);
    channel.serviceType = defaultType;
    if (!f.objectOf({"number", "serviceType", "name", "frequency", "stable", "showAtPoll"})) return false;
    if (!f.has("number")) return f.fail(f.pathOf("number"), "a program number (required)");
    if (!f.has("frequency")) return f.fail(f.pathOf("frequency"), "a frequency in kHz (required)");
    // The chain stops at the first reader that fails, so one message describes one problem. The
    // serviceType limits are the first and last value of ServiceType.
    return f.integer("number", 0, 65535, channel.number) && f.integer("serviceType", 0, 3, channel.serviceType) &&
           f.string("name", kMaxNameLength, channel.name) && f.integer("frequency", 1, 2000000, channel.frequency) &&
           f.boolean("stable", channel.stable) && f.pollNumber("showAtPoll", channel.showAtPoll);
}

// An array of at most `most` `what`, each element read by `readOne(value, path, element)`.
template <typename T, typename READ>
bool readArray(JsonFields& parent, const char* key, int most, const char* what, std::vector<T>& list, READ readOne) {
    // An absent key keeps the list as it came in, which is how the default scenario's entries
    // survive. An empty array is different: it passes and leaves the list empty.
    if (!parent.has(key)) return true;
    const json& value = parent.at(key);
    const std::string path = parent.pathOf(key);
    if (!value.is_array() || value.size() > static_cast<size_t>(most)) {
        return parent.fail(path, "an array of at most " + std::to_string(most) + " " + what);
    }
    // Replaces the default entries instead of adding to them. Each element starts from its type's
    // own defaults, so nothing of a former entry at that index shows through.
    list.assign(value.size(), T());
    for (size_t i = 0; i < value.size(); ++i) {
        // The index goes into the path, so a fault in the third element is reported under the
        // array's path followed by [2].
        if (!readOne(value[i], path + "[" + std::to_string(i) + "]", list[i])) return false;
    }
    return true;
}

// The error string travels beside the parent because readChannel builds its own JsonFields for
// every element and has to write to the same place.
bool readChannelList(JsonFields& parent, const char* key, int16_t defaultType, std::vector<ChannelSpec>& list,
                     std::string& error) {
    return readArray(parent, key, kMaxChannels, "channels", list,
                     [&](const json& value, const std::string& path, ChannelSpec& c) {
                         return readChannel(value, path, defaultType, c, error);
                     });
}

bool readChannels(JsonFields& top, Scenario& s, std::string& error) {
    if (!top.has("channels")) return true;
    JsonFields f(top.at("channels"), "channels", error);
    // objectOf comes first so that a value that is no object is refused before its members are
    // read. The two lists are independent: a file that gives atv alone keeps the default dtv list.
    return f.objectOf({"atv", "dtv"}) && readChannelList(f, "atv", kServiceAtv, s.atv, error) &&
           readChannelList(f, "dtv", kServiceDtvTv, s.dtv, error);
}

bool readAtvStep(const json& value, const std::string& path, AtvScanStep& step, std::string& error) {
    JsonFields f(value, path, error);
    // Read into a separate bool because the step's own field has three states, with -1 for "not
    // given".
    bool scanning = true;
    if (!f.objectOf({"percent", "frequency", "scanning"}) || !f.integer("percent", 0, 127, step.percent) ||
        !f.integer("frequency", 0, 2000000, step.frequency) || !f.boolean("scanning", scanning)) {
        return false;
    }
    // Copied just when the key is there: false becomes 0, true becomes 1, and an absent key leaves
    // -1, which lets the event's place in the scan decide.
    if (f.has("scanning")) step.scanning = scanning;
    return true;
}

bool readDtvStep(const json& value, const std::string& path, DtvScanStep& step, std::string& error) {
    JsonFields f(value, path, error);
    // An absent status stays -1. A file cannot write that -1 itself, since the accepted range
    // starts at 0.
    return f.objectOf({"percent", "frequency", "status"}) && f.integer("percent", 0, 255, step.percent) &&
           f.integer("frequency", 0, 2000000, step.frequency) && f.integer("status", 0, 9, step.status);
}

bool readScan(JsonFields& top, ScanSpec& scan, std::string& error) {
    if (!top.has("scan")) return true;
    JsonFields f(top.at("scan"), "scan", error);
    // Step counts and event lists are both read and checked even if the file gives both; choosing
    // between them is left to the scan.
    return f.objectOf({"stepMs", "atvSteps", "dtvSteps", "atvEvents", "dtvEvents", "endless", "atvFinds",
                       "dtvFinds"}) &&
           readArray(f, "atvEvents", kMaxScanEvents, "events", scan.atvEvents,
                     [&](const json& v, const std::string& path, AtvScanStep& s) {
                         return readAtvStep(v, path, s, error);
                     }) &&
           readArray(f, "dtvEvents", kMaxScanEvents, "events", scan.dtvEvents,
                     [&](const json& v, const std::string& path, DtvScanStep& s) {
                         return readDtvStep(v, path, s, error);
                     }) &&
           f.integer("stepMs", 1, 60000, scan.stepMs) && f.integer("atvSteps", 1, 1000, scan.atvSteps) &&
           f.integer("dtvSteps", 1, 1000, scan.dtvSteps) && f.boolean("endless", scan.endless) &&
           readChannelList(f, "atvFinds", kServiceAtv, scan.atvFinds, error) &&
           readChannelList(f, "dtvFinds", kServiceDtvTv, scan.dtvFinds, error);
}

bool readEpgTimer(const json& value, const std::string& path, EpgTimerSpec& timer, std::string& error) {
    JsonFields f(value, path, error);
    // The upper limits equal the largest value of each target field, so the cast inside integer()
    // cannot cut off a value that passed the check.
    return f.objectOf({"startTime", "durationTime", "serviceNumber", "eventId", "timerType"}) &&
           f.integer("startTime", 0, UINT32_MAX, timer.startTime) &&
           f.integer("durationTime", 0, UINT32_MAX, timer.durationTime) &&
           f.integer("serviceNumber", 0, UINT16_MAX, timer.serviceNumber) &&
           f.integer("eventId", 0, UINT16_MAX, timer.eventId) && f.integer("timerType", 0, UINT8_MAX, timer.timerType);
}

bool readEpgTimers(JsonFields& clock, ClockSpec& spec, std::string& error) {
    return readArray(clock, "epgTimers", kMaxEpgTimers, "timers", spec.epgTimers,
                     [&](const json& value, const std::string& path, EpgTimerSpec& timer) {
                         return readEpgTimer(value, path, timer, error);
                     });
}

bool readClock(JsonFields& top, ClockSpec& clock, std::string& error) {
    if (!top.has("clock")) return true;
    JsonFields f(top.at("clock"), "clock", error);
    if (!f.objectOf({"time", "timeZone", "format12Hrs", "epgTimers"})) return false;
    std::string time;
    // 19 is the exact length of "YYYY-MM-DD hh:mm:ss": ten characters of date, a space and eight
    // of time.
    if (!f.string("time", 19, time)) return false;
    // Without the has() test an absent key would send an empty string to the parser and fail the
    // file. With it, the default start time stays.
    if (f.has("time") && !parseClockTime(time, clock.startSeconds)) {
        return f.fail(f.pathOf("time"), "a time \"YYYY-MM-DD hh:mm:ss\" from 1970 to 2105");
    }
    return f.integer("timeZone", -12, 14, clock.timeZone) && f.boolean("format12Hrs", clock.format12Hrs) &&
           readEpgTimers(f, clock, error);
}

// Fills the service's entry in place, so a key left out keeps what the default scenario set for
// that service. The delays end at 600000 ms, ten minutes, and restartAfterMs alone goes down to
// -1.
bool readService(const json& value, const std::string& path, ServiceSpec& service, std::string& error) {
    JsonFields f(value, path, error);
    return f.objectOf({"register", "registerAfterMs", "dieOnRequest", "restartAfterMs"}) &&
           f.boolean("register", service.registers) &&
           f.integer("registerAfterMs", 0, 600000, service.registerAfterMs) &&
           f.integer("dieOnRequest", 0, 1000000, service.dieOnRequest) &&
           f.integer("restartAfterMs", -1, 600000, service.restartAfterMs);
}

bool readServices(JsonFields& top, Scenario& s, std::string& error) {
    if (!top.has("services")) return true;
    JsonFields f(top.at("services"), "services", error);
    // The keys come from serviceKey, so the names accepted here and those looked up in the loop
    // below cannot drift apart. A service added to ServiceId has to be added to this list too, or
    // its key is refused as unknown.
    if (!f.objectOf({serviceKey(kTvManager), serviceKey(kPlayer), serviceKey(kScanManager), serviceKey(kChannelManager),
                     serviceKey(kTimerManager)})) {
        return false;
    }
    for (int id = 0; id < kServiceCount; ++id) {
        const char* key = serviceKey(ServiceId(id));
        // The enum value doubles as the index into s.services, so the order of ServiceId and the
        // array belong together.
        if (f.has(key) && !readService(f.at(key), f.pathOf(key), s.services[id], error)) return false;
    }
    return true;
}

// The entry must have an "after" member; readTimelineEntry makes sure of it before calling.
bool readAfter(JsonFields& entry, TimelineEntry& t, std::string& error) {
    JsonFields f(entry.at("after"), entry.pathOf("after"), error);
    std::string service;
    if (!f.objectOf({"service", "operation", "count"})) return false;
    // The service field starts as kTvManager, so a missing key has to be refused here; otherwise
    // the action would quietly wait for a request to the TV manager.
    if (!f.has("service") || !f.string("service", 20, service) || !serviceByKey(service, t.service)) {
        return f.fail(f.pathOf("service"), "one of " + serviceKeys() + " (required)");
    }
    // The operation has to be a non-empty string, but it is not compared with any list of
    // requests, so a misspelt name passes this check.
    if (!f.has("operation") || !f.string("operation", 100, t.operation) || t.operation.empty()) {
        return f.fail(f.pathOf("operation"), "the name of a request, as --trace shows it (required)");
    }
    // Set before reading because the field's own default is 0: without a count, the action follows
    // the first such request.
    t.count = 1;
    return f.integer("count", 1, 1000000, t.count);
}

bool readTimelineEntry(const json& value, const std::string& path, TimelineEntry& t, std::string& error) {
    JsonFields f(value, path, error);
    if (!f.objectOf({"atMs", "after", "do"})) return false;
    // Equal answers mean both keys or neither, and either case leaves the moment of the action
    // undecided.
    if (f.has("atMs") == f.has("after")) return f.fail(path, "an object with atMs or after (one of them)");
    if (!f.has("do") || !f.string("do", 4096, t.action) || t.action.empty()) {
        return f.fail(f.pathOf("do"), "a control line (required)");
    }
    // The untouched half tells the two kinds apart later: an entry with "after" keeps atMs at -1,
    // one with atMs keeps count at 0. The limit of 86400000 ms is 24 hours.
    return f.has("atMs") ? f.integer("atMs", 0, 86400000, t.atMs) : readAfter(f, t, error);
}

// Reads bare integers, so it checks elements with integerWithin instead of a JsonFields for each.
// A source listed twice is stored twice.
bool readSources(JsonFields& top, Scenario& s) {
    if (!top.has("refusedSources")) return true;
    const json& value = top.at("refusedSources");
    // The 37 in both messages is kSourceCount - 1 written out, so the texts have to change
    // together with the constant.
    const char* expected = "an array of input source numbers from 0 to 37";
    if (!value.is_array() || value.size() > static_cast<size_t>(kSourceCount)) {
        return top.fail("refusedSources", expected);
    }
    for (size_t i = 0; i < value.size(); ++i) {
        int64_t source = 0;
        if (!integerWithin(value[i], 0, kSourceCount - 1, source)) {
            return top.fail("refusedSources[" + std::to_string(i) + "]", "an input source number from 0 to 37");
        }
        s.refusedSources.push_back(static_cast<int>(source));
    }
    return true;
}

bool readTop(const json& value, Scenario& s, std::string& error) {
    JsonFields f(value, "", error);
    // Unknown keys are refused before any value is read, so a misspelt key is reported ahead of a
    // bad value elsewhere in the top object.
    return f.objectOf({"name", "inputSource", "refusedSources", "otherSourcesStable", "dtvRoute", "country", "channels",
                       "changeShowsAtPoll", "scan", "clock", "services", "timeline"}) &&
           f.string("name", 200, s.name) && f.integer("inputSource", 0, kSourceCount - 1, s.inputSource) &&
           readSources(f, s) && f.boolean("otherSourcesStable", s.otherSourcesStable) &&
           f.integer("dtvRoute", 0, 3, s.dtvRoute) && f.integer("country", 0, 42, s.country) &&
           readChannels(f, s, error) && f.pollNumber("changeShowsAtPoll", s.changeShowsAtPoll) &&
           readScan(f, s.scan, error) && readClock(f, s.clock, error) && readServices(f, s, error) &&
           readArray(f, "timeline", kMaxTimeline, "actions", s.timeline,
                     [&](const json& v, const std::string& path, TimelineEntry& t) {
                         return readTimelineEntry(v, path, t, error);
                     });
}

// The whole file; false for anything that cannot be read as one, a folder among them.
bool readWholeFile(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Opening a folder read-only can succeed, so it has to be refused by its type.
    bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    char buffer[65536];
    // Reads until the end is reported instead of relying on st_size, so a pipe, which has no size
    // to go by, works as well.
    while (ok) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        // A signal can interrupt a read before any data arrives; that is no failure, so the read
        // is repeated.
        if (n < 0 && errno == EINTR) continue;
        // Any other error ends the loop with false. The text may then hold a part of the file,
        // which the caller drops.
        ok = n > 0;
        if (ok) text.append(buffer, size_t(n));
    }
    close(fd);
    return ok;
}

}  // namespace

bool readScenario(const std::string& text, Scenario& scenario, std::string& error) {
    json value;
    try {
        // Empty text is a syntax error for the parser too, so an empty file fails here and does
        // not yield the default TV; "{}" does.
        value = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double
        error = std::string("(json): not JSON: ") + e.what();
        return false;
    }
    // Reading on top of the default means a file states just its differences. Working on a local
    // copy leaves the caller's scenario untouched when a later key fails.
    Scenario s = defaultScenario();
    if (!readTop(value, s, error)) return false;
    scenario = std::move(s);
    return true;
}

bool readScenarioFile(const std::string& path, Scenario& scenario, std::string& error) {
    std::string text;
    if (!readWholeFile(path, text)) {
        error = path + ": (file): a readable file";
        return false;
    }
    if (!readScenario(text, scenario, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace tvsim

// The TV a scenario file describes: what the simulator starts from. Plain
// values only, so the reader builds without the binder runtime.
#ifndef TVSIM_SCENARIO_H
#define TVSIM_SCENARIO_H

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

namespace tvsim {

// A change onto a channel with this showAtPoll never shows.
constexpr int kNeverShows = 0;
// A channel whose showAtPoll is this takes the scenario's changeShowsAtPoll.
constexpr int kInheritShows = -1;
constexpr int kMaxChannels = 1000;
constexpr int kMaxScanEvents = 1000;
// The EPG timer list holds at most this many, from the scenario or added.
constexpr int kMaxEpgTimers = 1000;
constexpr int kMaxNameLength = 63;
constexpr int kSourceAtv = 1;
constexpr int kSourceDtv = 28;
constexpr int kSourceCount = 38;

// serviceType of a channel.
enum ServiceType : int16_t {
    kServiceAtv = 0,
    kServiceDtvTv = 1,
    kServiceDtvRadio = 2,
    kServiceDtvData = 3,
};

struct ChannelSpec {
    int32_t number = 0;
    int16_t serviceType = kServiceAtv;
    std::string name;
    int32_t frequency = 0;  // kHz
    bool stable = true;
    int showAtPoll = kInheritShows;
};

// One progress event of an ATV scan given by the scenario.
struct AtvScanStep {
    int percent = 0;
    int32_t frequency = 0;  // kHz
    int scanning = -1;      // bIsScaningEnable; -1: 1 but on the last event
};

// One progress event of a DTV scan given by the scenario.
struct DtvScanStep {
    int percent = 0;
    int32_t frequency = 0;  // kHz
    int status = -1;        // enScanStatus; -1: 1 (progress) but 8 (end) on the last event
};

struct ScanSpec {
    int stepMs = 200;
    int atvSteps = 10;
    int dtvSteps = 10;
    // When given, a scan posts these events instead of atvSteps / dtvSteps computed ones.
    std::vector<AtvScanStep> atvEvents;
    std::vector<DtvScanStep> dtvEvents;
    bool endless = false;
    std::vector<ChannelSpec> atvFinds;
    std::vector<ChannelSpec> dtvFinds;
};

struct EpgTimerSpec {
    uint32_t startTime = 0;
    uint32_t durationTime = 0;
    uint16_t serviceNumber = 0;
    uint16_t eventId = 0;
    uint8_t timerType = 0;
};

struct ClockSpec {
    int64_t startSeconds = 0;  // seconds since 1970, read as UTC
    int timeZone = 0;
    bool format12Hrs = false;
    std::vector<EpgTimerSpec> epgTimers;
};

enum ServiceId { kTvManager, kPlayer, kScanManager, kChannelManager, kTimerManager, kServiceCount };

struct ServiceSpec {
    bool registers = true;
    int registerAfterMs = 0;
    int dieOnRequest = 0;
    int restartAfterMs = 0;  // -1: never
};

// One action of the timeline: a control line, carried out at a time after
// the simulator's start, or after the Nth request of an operation.
struct TimelineEntry {
    int64_t atMs = -1;  // -1: after a request
    ServiceId service = kTvManager;
    std::string operation;  // as --trace names it ("setAutoTuningStart")
    int count = 0;
    std::string action;
};
constexpr int kMaxTimeline = 100;

struct Scenario {
    std::string name = "default";
    int inputSource = kSourceDtv;
    std::vector<int> refusedSources;
    bool otherSourcesStable = true;
    int dtvRoute = 0;
    int country = 9;
    std::vector<ChannelSpec> atv;
    std::vector<ChannelSpec> dtv;
    int changeShowsAtPoll = 1;
    ScanSpec scan;
    ClockSpec clock;
    std::array<ServiceSpec, kServiceCount> services{};
    std::vector<TimelineEntry> timeline;
};

// Key of a service in scenario files and control lines ("player").
const char* serviceKey(ServiceId id);
// Its registered name ("koral.PlayerImpl").
const char* serviceName(ServiceId id);
// Its name in trace lines ("PlayerImpl").
const char* serviceTraceName(ServiceId id);
// The keys of all five, "tvManager, player, ...", for messages.
std::string serviceKeys();
// The service of a key; false when there is none.
bool serviceByKey(const std::string& key, ServiceId& id);

// The built-in TV: a few ATV and DTV channels, one ATV channel without a
// stable signal, scans that find channels in about two seconds.
Scenario defaultScenario();

// Reads a scenario from JSON text. On failure returns false and sets
// `error` to "<key>: <what was expected>".
bool readScenario(const std::string& text, Scenario& scenario, std::string& error);
// As readScenario from a file; `error` then starts with the file's path.
bool readScenarioFile(const std::string& path, Scenario& scenario, std::string& error);

// Seconds since 1970 of "YYYY-MM-DD hh:mm:ss" read as UTC; false when it is not one.
bool parseClockTime(const std::string& text, int64_t& seconds);

}  // namespace tvsim

#endif

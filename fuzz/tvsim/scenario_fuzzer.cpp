// Any scenario text: read into a TV whose values are all within their
// ranges, or refused with a "<key>: <expected>" message.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include <tvsim/Scenario.h>

namespace {

// Unlike assert, this still checks when NDEBUG is defined.
void require(bool condition) {
    if (!condition) abort();
}

void checkChannels(const std::vector<tvsim::ChannelSpec>& channels) {
    require(channels.size() <= size_t(tvsim::kMaxChannels));
    for (const tvsim::ChannelSpec& c : channels) {
        require(c.number >= 0 && c.number <= 65535);
        require(c.serviceType >= 0 && c.serviceType <= 3);
        require(c.frequency >= 1 && c.frequency <= 2000000);
        require(c.name.size() <= size_t(tvsim::kMaxNameLength));
        // The inherit marker is accepted as it is; any other value must be a count from 0 to 1000.
        require(c.showAtPoll == tvsim::kInheritShows || (c.showAtPoll >= 0 && c.showAtPoll <= 1000));
    }
}

// Looks at the whole scenario, so fields the text never mentions must hold values within range
// too.
void checkScenario(const tvsim::Scenario& s) {
    // The upper bound is exclusive: kSourceCount itself is not a source.
    require(s.inputSource >= 0 && s.inputSource < tvsim::kSourceCount);
    for (const int source : s.refusedSources) require(source >= 0 && source < tvsim::kSourceCount);
    require(s.dtvRoute >= 0 && s.dtvRoute <= 3);
    require(s.country >= 0 && s.country <= 42);
    require(s.changeShowsAtPoll >= 0 && s.changeShowsAtPoll <= 1000);
    checkChannels(s.atv);
    checkChannels(s.dtv);
    checkChannels(s.scan.atvFinds);
    checkChannels(s.scan.dtvFinds);
    require(s.scan.stepMs >= 1 && s.scan.atvSteps >= 1 && s.scan.dtvSteps >= 1);
    require(s.clock.startSeconds >= 0 && s.clock.startSeconds <= int64_t(UINT32_MAX));
    for (const tvsim::ServiceSpec& service : s.services) {
        // Only the restart delay may be negative, and then only -1.
        require(service.registerAfterMs >= 0 && service.dieOnRequest >= 0 && service.restartAfterMs >= -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit size, so zero bytes inside the input reach the reader instead of
    // ending the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Fresh for each run, so nothing an earlier input set can carry over.
    tvsim::Scenario scenario;
    std::string error;
    if (tvsim::readScenario(text, scenario, error)) {
        checkScenario(scenario);
    } else {
        // Checks only the form: a refusal with an empty message, or one without a colon and space,
        // aborts. The scenario is not looked at after a refusal.
        require(error.find(": ") != std::string::npos);
    }
    return 0;
}

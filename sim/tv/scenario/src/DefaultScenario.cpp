/*
 * Builds the TV that scenario files start from and change key by key. Its scans find the same
 * channels that its lists start with, and what is not set here keeps the defaults of the structs.
 */
#include <tvsim/Scenario.h>

namespace tvsim {

namespace {

ChannelSpec channel(int32_t number, int16_t type, const char* name, int32_t frequency, bool stable = true) {
    ChannelSpec c;
    c.number = number;
    c.serviceType = type;
    c.name = name;
    c.frequency = frequency;
    c.stable = stable;
    return c;
}

std::vector<ChannelSpec> atvChannels() {
    return {channel(1, kServiceAtv, "ARD", 175250), channel(2, kServiceAtv, "ZDF", 487250),
            channel(3, kServiceAtv, "WDR", 583250, false)};
}

std::vector<ChannelSpec> dtvChannels() {
    return {channel(1, kServiceDtvTv, "Das Erste HD", 474000), channel(2, kServiceDtvTv, "ZDF HD", 498000),
            channel(3, kServiceDtvRadio, "Deutschlandfunk", 474000), channel(4, kServiceDtvData, "Videotext", 522000)};
}

}  // namespace

Scenario defaultScenario() {
    Scenario s;
    s.atv = atvChannels();
    s.dtv = dtvChannels();
    s.scan.atvFinds = atvChannels();
    s.scan.dtvFinds = dtvChannels();
    // The result can go unchecked because this literal is a valid time.
    parseClockTime("2026-01-01 12:00:00", s.clock.startSeconds);
    return s;
}

}  // namespace tvsim

/*
 * Writes the TV's current state as one line of JSON. The shared fields are read in one go under
 * the state's lock, so they fit together even while other processes change them; the channel
 * counts are added once that lock is released. Two small helpers put the scan kind into a word and
 * the DVB-C scan parameters into an object.
 */
#include <nlohmann/json.hpp>

#include "Tv.h"

namespace tvsim {

namespace {

const char* scanKindName(int32_t kind) {
    switch (kind) {
        case kScanAtv: return "atv";
        case kScanDtv: return "dtv";
        default: return "none";
    }
}

// Gives JSON null until the parameters have been set, so that unset can be told from zero values.
nlohmann::json dvbcReport(const DvbcScanParam& p) {
    if (!p.set) return nullptr;
    return {{"symbolRate", p.symbolRate},     {"constellation", p.constellation},
            {"nitFrequency", p.nitFrequency}, {"endFrequency", p.endFrequency},
            {"networkId", p.networkId},       {"persistNitCableInfo", p.persistNitCableInfo}};
}

}  // namespace

std::string stateReport(Tv& tv) {
    nlohmann::json r;
    {
        StateLock lock(tv.state);
        const TvState& s = tv.state;
        r["name"] = tv.scenario.name;
        r["inputSource"] = s.inputSource;
        r["dtvRoute"] = s.dtvRoute;
        r["country"] = s.country;
        r["currentList"] = s.currentList == kAtvList ? "atv" : "dtv";
        r["current"] = {{"atv", s.lists[kAtvList].shown}, {"dtv", s.lists[kDtvList].shown}};
        r["tuned"] = {{"atv", s.lists[kAtvList].tuned}, {"dtv", s.lists[kDtvList].tuned}};
        r["scan"] = {{"kind", scanKindName(s.scan.kind)}, {"running", s.scan.running}, {"step", s.scan.stepsPosted}};
        r["dvbcScanParam"] = dvbcReport(s.dvbc);
        nlohmann::json requests;
        for (int id = 0; id < kServiceCount; ++id) requests[serviceKey(ServiceId(id))] = s.faults.requests[id];
        r["requests"] = requests;
        nlohmann::json clients;
        for (int id = 0; id < kServiceCount; ++id) clients[serviceKey(ServiceId(id))] = s.clients[id];
        r["clients"] = clients;
    }
    // Counted outside the lock's block, so a list may have changed since the fields above were
    // read.
    r["counts"] = {{"atv", tv.lists.count(1)},
                   {"dtv", tv.lists.count(2)},
                   {"dtvTv", tv.lists.count(3)},
                   {"dtvRadio", tv.lists.count(4)},
                   {"dtvData", tv.lists.count(5)}};
    return r.dump();
}

}  // namespace tvsim

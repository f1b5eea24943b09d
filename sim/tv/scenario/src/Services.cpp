/*
 * Maps each service id to its key, name and trace name through one constant table, and finds the
 * id again from a key.
 */
#include <tvsim/Scenario.h>

namespace tvsim {

namespace {

struct ServiceNames {
    const char* key;
    const char* name;
    const char* trace;
};

// The accessors index this table by ServiceId, so the rows must keep that enum's order; a missing
// row would leave null pointers for serviceKeys and serviceByKey to read.
constexpr ServiceNames kNames[kServiceCount] = {
    {"tvManager", "koral.TvManager", "TvManager"},
    {"player", "koral.PlayerImpl", "PlayerImpl"},
    {"scanManager", "koral.ScanManagerImpl", "ScanManagerImpl"},
    {"channelManager", "koral.channelManager", "ChannelManager"},
    {"timerManager", "koral.TimerManager", "TimerManager"},
};

}  // namespace

const char* serviceKey(ServiceId id) {
    return kNames[id].key;
}
const char* serviceName(ServiceId id) {
    return kNames[id].name;
}
const char* serviceTraceName(ServiceId id) {
    return kNames[id].trace;
}

std::string serviceKeys() {
    std::string keys;
    for (const ServiceNames& n : kNames) keys += (keys.empty() ? "" : ", ") + std::string(n.key);
    return keys;
}

// On false, id keeps the value it had.
bool serviceByKey(const std::string& key, ServiceId& id) {
    for (int i = 0; i < kServiceCount; ++i) {
        if (key == kNames[i].key) {
            id = ServiceId(i);
            return true;
        }
    }
    return false;
}

}  // namespace tvsim

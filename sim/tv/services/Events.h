// The events of the five client interfaces, by name or code, with their
// payloads: plain values, a value behind an address, or a record whose
// fields are given by name. A control line names an event and its payload;
// the services post it to every connected client.
#ifndef TVSIM_EVENTS_H
#define TVSIM_EVENTS_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include <binder/IInterface.h>
#include <nlohmann/json.hpp>

#include <tvsim/Scenario.h>

namespace tvsim {

struct EventShape;

// One field of a record: its name in the record's declaration and its range.
struct RecordField {
    std::string name;
    int64_t low;
    int64_t high;
    std::function<void(void* record, int64_t value)> set;
    std::function<int64_t(const void* record)> get;
};

// An event with its payload, ready to post.
struct Event {
    ServiceId service = kTvManager;
    const EventShape* shape = nullptr;
    std::vector<int64_t> values;                                // plain and value events, in order
    std::vector<std::pair<const RecordField*, int64_t>> fields;  // record events; the others are 0
    int64_t ext2 = 0;                                            // record events
};

struct EventShape {
    enum Kind { kPlain, kValue, kRecord };
    const char* name;  // the code's name in the interface ("EVENT_SIGNAL_LOCK")
    uint32_t code;
    Kind kind;
    std::vector<std::pair<int64_t, int64_t>> ranges;  // of each plain value, or the value and ext2
    const std::vector<RecordField>* fields;           // record events
    // Calls the event's operation on the client (an IXClient of the service).
    std::function<void(android::IInterface& client, const Event& event)> post;
};

// The events of a service's client interface.
const std::vector<EventShape>& eventsOf(ServiceId service);

// Reads "NAME-OR-CODE [ARG...]": plain events take their values in order,
// value events the value and ext2, record events FIELD=VALUE and ext2=VALUE
// words; what is left out is 0. False, with `why` set, for an unknown event
// or a bad argument.
bool parseEvent(ServiceId service, const std::vector<std::string>& words, Event& event, std::string& why);

// The payload as JSON: an array of values, or an object of the record's fields and ext2.
nlohmann::json eventArguments(const Event& event);

// A record event's payload from a whole record, for the events the model posts.
template <typename RECORD>
Event recordEvent(ServiceId service, uint32_t code, const RECORD& record) {
    Event event;
    event.service = service;
    for (const EventShape& shape : eventsOf(service)) {
        if (shape.code == code) event.shape = &shape;
    }
    for (const RecordField& field : *event.shape->fields) event.fields.emplace_back(&field, field.get(&record));
    return event;
}

}  // namespace tvsim

#endif

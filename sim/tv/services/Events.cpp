/*
 * Holds the events each service can send to its clients, turns the words of a request for one into
 * a checked Event, and gives an Event's arguments as JSON. eventsOf picks a service's table;
 * parseEvent finds the shape there and checks the remaining words against the shape's ranges or
 * record fields. The function stored in the shape then makes the client call from the parsed
 * values. Events point into these tables, which are function statics built on first use, so the
 * pointers stay good after parsing. Posting and eventArguments both rely on an Event that
 * parseEvent has accepted.
 */
#include "Events.h"

#include <errno.h>
#include <stdlib.h>

#include <limits>
#include <set>
#include <utility>

#include <channelmanager/IChannelManagerClient.h>
#include <playerimpl/IPlayerImplClient.h>
#include <playerimpl/PlayerImplEvents.h>
#include <scanmanagerimpl/IScanManagerImplClient.h>
#include <timermanager/ITimerManagerClient.h>
#include <tvmanager/ITvManagerClient.h>

namespace tvsim {

namespace {

using android::stAtvEventScan;
using android::stDtvEventScan;
using android::stHbbtvEventInfo;

// Gives the lowest and highest value of T as 64-bit integers, so uint8_t becomes 0 to 255. T has
// to be bool or an integer type whose values fit int64_t: for an enum, numeric_limits gives 0 for
// both ends, and the top of uint64_t would turn negative.
template <typename T>
std::pair<int64_t, int64_t> rangeOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return {0, 1};
    } else {
        return {int64_t(std::numeric_limits<T>::min()), int64_t(std::numeric_limits<T>::max())};
    }
}

// The ranges of a value event's two words: a 32-bit value, and ext2.
const std::vector<std::pair<int64_t, int64_t>> kValueRanges = {rangeOf<int32_t>(), rangeOf<int32_t>()};

// Hides the record and member types behind two functions on a plain pointer, so fields of
// different records and widths fit one list. The pointer passed in must be to a RECORD, as nothing
// checks it at run time. The setter's narrowing cast loses nothing as long as the value was first
// checked against the range taken from the same T.
template <typename RECORD, typename T>
RecordField field(const char* name, T RECORD::*member) {
    const auto range = rangeOf<T>();
    return {name, range.first, range.second,
            [member](void* r, int64_t v) { static_cast<RECORD*>(r)->*member = static_cast<T>(v); },
            [member](const void* r) { return int64_t(static_cast<const RECORD*>(r)->*member); }};
}

// The member's spelling becomes the name a request uses, so renaming a member in the record also
// changes what parseFields accepts.
#define FIELD(RECORD, NAME) field(#NAME, &RECORD::NAME)

// Left without a general body on purpose of use: each record type named in an event table needs
// its own specialisation below, or the program does not build.
template <typename RECORD>
const std::vector<RecordField>& fieldsOf();

template <>
const std::vector<RecordField>& fieldsOf<stAtvEventScan>() {
    // The order of this list is the order in which messages name the fields; it has no bearing on
    // the layout of the record, since each entry reaches its member through a member pointer.
    static const std::vector<RecordField> fields = {
        FIELD(stAtvEventScan, u8Percent), FIELD(stAtvEventScan, u32FrequencyKHz),
        FIELD(stAtvEventScan, u16ScannedChannelNum), FIELD(stAtvEventScan, u16CurScannedChannel),
        FIELD(stAtvEventScan, bIsScaningEnable)};
    return fields;
}

template <>
const std::vector<RecordField>& fieldsOf<stDtvEventScan>() {
    static const std::vector<RecordField> fields = {
        FIELD(stDtvEventScan, enScanStatus),     FIELD(stDtvEventScan, u8CurrRFCh),
        FIELD(stDtvEventScan, u8ScanPercentageNum), FIELD(stDtvEventScan, u16DTVSrvCount),
        FIELD(stDtvEventScan, u16RadioSrvCount), FIELD(stDtvEventScan, u16DataSrvCount),
        FIELD(stDtvEventScan, u16SignalQuality), FIELD(stDtvEventScan, u16SignalStrength),
        FIELD(stDtvEventScan, u32CurrFrequency), FIELD(stDtvEventScan, u32UsrData)};
    return fields;
}

template <>
const std::vector<RecordField>& fieldsOf<stHbbtvEventInfo>() {
    // Built by a lambda because the array parameter needs one entry per element, which a plain
    // initialiser list could not follow if kParams changed.
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> f = {FIELD(stHbbtvEventInfo, eEvent)};
        const auto range = rangeOf<uint32_t>();
        for (int i = 0; i < stHbbtvEventInfo::kParams; ++i) {
            // The index is captured by value: these functions are called long after the loop has
            // ended, when a reference to i would dangle.
            const auto set = [i](void* r, int64_t v) { static_cast<stHbbtvEventInfo*>(r)->aU32Param[i] = uint32_t(v); };
            const auto get = [i](const void* r) {
                return int64_t(static_cast<const stHbbtvEventInfo*>(r)->aU32Param[i]);
            };
            // The index is part of the name, so the second element is given as aU32Param[1]=5.
            f.push_back({"aU32Param[" + std::to_string(i) + "]", range.first, range.second, set, get});
        }
        return f;
    }();
    return fields;
}

// Spreads the values over the operation's parameters, each cast to the type of its own place: for
// two int32_t parameters the call becomes operation(int32_t(values[0]), int32_t(values[1])). The
// list must have at least as many values as the operation has parameters; parseValues sees to that
// by sizing it from the shape.
template <typename CLIENT, typename... A, size_t... I>
void callWith(CLIENT& client, void (CLIENT::*operation)(A...), const std::vector<int64_t>& values,
              std::index_sequence<I...>) {
    (client.*operation)(static_cast<A>(values[I])...);
}

template <typename CLIENT, typename... A>
EventShape plain(const char* name, uint32_t code, void (CLIENT::*operation)(A...)) {
    // Ranges come from the operation's signature, one per parameter, so a table line needs no
    // description of its arguments and follows a changed signature by itself.
    return {name, code, EventShape::kPlain, {rangeOf<A>()...}, nullptr,
            [operation](android::IInterface& c, const Event& e) {
                // The cast is unchecked: the client handed in has to be of the interface whose
                // table the shape came from.
                callWith(static_cast<CLIENT&>(c), operation, e.values, std::index_sequence_for<A...>());
            }};
}

// ext1 is the address of a 32-bit value in the sender.
template <typename CLIENT>
EventShape value(const char* name, uint32_t code, void (CLIENT::*operation)(intptr_t, int32_t)) {
    // The two words are the value itself and ext2, and both are parsed like a plain event's
    // values.
    return {name, code, EventShape::kValue, kValueRanges, nullptr, [operation](android::IInterface& c, const Event& e) {
                // The client is given the address of this local, which is good until the operation
                // returns and no longer.
                int32_t v = int32_t(e.values[0]);
                (static_cast<CLIENT&>(c).*operation)(reinterpret_cast<intptr_t>(&v), int32_t(e.values[1]));
            }};
}

// ext1 is the address of the record in the sender.
template <typename CLIENT, typename RECORD>
EventShape record(const char* name, uint32_t code, void (CLIENT::*operation)(intptr_t, int32_t)) {
    const auto post = [operation](android::IInterface& c, const Event& e) {
        // Zeroed first, so a field the request left out reaches the client as 0 and not as
        // whatever was on the stack.
        RECORD r{};
        // The entries carry pointers to their field descriptions, so no lookup by name is needed
        // at this point.
        for (const auto& [field, v] : e.fields) field->set(&r, v);
        (static_cast<CLIENT&>(c).*operation)(reinterpret_cast<intptr_t>(&r), int32_t(e.ext2));
    };
    // No ranges here: the limits of a record event sit in its field list, and ext2 is checked by
    // parseFields itself.
    return {name, code, EventShape::kRecord, {}, &fieldsOf<RECORD>(), post};
}

#define PLAIN(CODE, OPERATION) plain(#CODE, I::CODE, &I::OPERATION)
#define VALUE(CODE, OPERATION) value(#CODE, I::CODE, &I::OPERATION)
// The record type must be named because the operation takes a bare intptr_t, from which it cannot
// be deduced. A wrong type here would compile and send the client a record of the wrong layout.
#define RECORD(TYPE, CODE, OPERATION) record<I, TYPE>(#CODE, I::CODE, &I::OPERATION)

// Names of code and operation do not always match: EVENT_UTILITY goes out through
// PostEvent_UnityEvent. Only the pairing in this table decides which operation carries a code.
const std::vector<EventShape>& tvManagerEvents() {
    using I = android::ITvManagerClient;
    static const std::vector<EventShape> events = {
        PLAIN(NOTIFY_CALLBACK, notify),
        PLAIN(EVENT_DTV_READY_POPUP_DIALOG, PostEvent_DtvReadyPopupDialog),
        PLAIN(EVENT_SCART_MUTE_OSD_MODE, PostEvent_ScartMuteOsdMode),
        PLAIN(EVENT_SIGNAL_UNLOCK, PostEvent_SignalUnlock),
        PLAIN(EVENT_SIGNAL_LOCK, PostEvent_SignalLock),
        PLAIN(EVENT_UTILITY, PostEvent_UnityEvent),
        PLAIN(EVENT_SCREEN_SAVER_MODE, PostEvent_ScreenSaverMode),
        PLAIN(EVENT_POPUP_DIALOG, PostEvent_PopupDialog),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_PIP, PostEvent_4k2kHDMIDisablePip),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_POP, PostEvent_4k2kHDMIDisablePop),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_DUALVIEW, PostEvent_4k2kHDMIDisableDualView),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE, PostEvent_4k2kHDMIDisableTravelingMode),
        PLAIN(EVENT_SIGAL_OFL_DET_NOTIFY, PostEvent_OFLDetNotify),
        PLAIN(EVENT_TV_MANAGER_CHANGE_LOCK, PostEvent_SigalChangeLock),
        PLAIN(EVENT_TV_MANAGER_CHANGE_UNLOCK, PostEvent_SigalChangeUnlock),
    };
    return events;
}

// Codes of a client interface that no operation of it carries, so the service never sends them.
struct UnsentCode {
    const char* name;
    uint32_t code;
};

// Used for messages alone, so that someone asking for such a code learns why it cannot be sent
// instead of being told it does not exist.
const std::vector<UnsentCode>& unsentCodesOf(ServiceId service) {
    using I = android::ITvManagerClient;
    static const std::vector<UnsentCode> tvManager = {{"EVENT_NOTIFY_SCAN", I::EVENT_NOTIFY_SCAN},
                                                      {"EVENT_TV_MANAGER_RX_DATA", I::EVENT_TV_MANAGER_RX_DATA}};
    // An empty list that lives on, since the function returns a reference.
    static const std::vector<UnsentCode> none;
    return service == kTvManager ? tvManager : none;
}

// Some names, EVENT_SIGNAL_LOCK among them, occur in other services' tables too. Each table takes
// the code from its own interface, so a name or number means something only together with its
// service.
const std::vector<EventShape>& playerEvents() {
    using I = android::IPlayerImplClient;
    // The macro chosen for a line also fixes how a request is written: RECORD events take
    // FIELD=VALUE words, PLAIN and VALUE events take bare integers by position. Automatic and
    // manual ATV tuning share one record type but go out through different operations.
    static const std::vector<EventShape> events = {
        PLAIN(NOTIFY_CALLBACK, notify),
        PLAIN(EVENT_DTV_CHANNELNAME_READY, PostEvent_ChannelNameReady),
        RECORD(stAtvEventScan, EVENT_ATV_AUTO_TUNING_SCAN_INFO, PostEvent_AtvAutoTuning),
        RECORD(stAtvEventScan, EVENT_ATV_MANUAL_TUNING_SCAN_INFO, PostEvent_ManualTuning),
        RECORD(stDtvEventScan, EVENT_DTV_AUTO_TUNING_SCAN_INFO, PostEvent_DtvAutoTuning),
        PLAIN(EVENT_DTV_PROGRAM_INFO_READY, PostEvent_ProgramInfoReady),
        PLAIN(EVENT_SIGNAL_LOCK, PostEvent_SignalLock),
        PLAIN(EVENT_SIGNAL_UNLOCK, PostEvent_SignalUnlock),
        PLAIN(EVENT_POPUP_DIALOG, PostEvent_PopupDialog),
        PLAIN(EVENT_SCREEN_SAVER_MODE, PostEvent_ScreenSaverMode),
        PLAIN(EVENT_CI_LOAD_CREDENTIAL_FAIL, PostEvent_CiLoadCredentialFail),
        PLAIN(EVENT_EPGTIMER_SIMULCAST, PostEvent_EpgTimerSimulcast),
        PLAIN(EVENT_HBBTV_STATUS_MODE, PostEvent_HbbtvStatusMode),
        PLAIN(EVENT_MHEG5_STATUS_MODE, PostEvent_Mheg5StatusMode),
        PLAIN(EVENT_MHEG5_RETURN_KEY, PostEvent_Mheg5ReturnKey),
        PLAIN(EVENT_OAD_HANDLER, PostEvent_OadHandler),
        PLAIN(EVENT_OAD_DOWNLOAD, PostEvent_OadDownload),
        VALUE(EVENT_PVR_NOTIFY_PLAYBACK_TIME, PostEvent_PvrPlaybackTime),
        PLAIN(EVENT_PVR_NOTIFY_PLAYBACK_SPEED_CHANGE, PostEvent_PvrPlaybackSpeedChange),
        VALUE(EVENT_PVR_NOTIFY_RECORD_TIME, PostEvent_PvrRecordTime),
        VALUE(EVENT_PVR_NOTIFY_RECORD_SIZE, PostEvent_PvrRecordSize),
        PLAIN(EVENT_PVR_NOTIFY_RECORD_STOP, PostEvent_PvrRecordStop),
        PLAIN(EVENT_PVR_NOTIFY_PLAYBACK_STOP, PostEvent_PvrPlaybackStop),
        PLAIN(EVENT_PVR_NOTIFY_PLAYBACK_BEGIN, PostEvent_PvrPlaybackBegin),
        VALUE(EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_BEFORE, PostEvent_PvrTimeshiftBefore),
        VALUE(EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_AFTER, PostEvent_PvrTimeshiftAfter),
        PLAIN(EVENT_PVR_NOTIFY_OVER_RUN, PostEvent_OverRun),
        PLAIN(EVENT_PVR_NOTIFY_USB_REMOVED, PostEvent_UsbRemoved),
        PLAIN(EVENT_PVR_NOTIFY_CI_PLUS_PROTECTION, PostEvent_CiPlusProtection),
        PLAIN(EVENT_PVR_NOTIFY_PARENTAL_CONTROL, PostEvent_ParentalControl),
        PLAIN(EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_READY, PostEvent_AlwaysTimeshiftProgramReady),
        PLAIN(EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_NOTREADY, PostEvent_AlwaysTimeShiftProgramNotReady),
        VALUE(EVENT_PVR_NOTIFY_CI_PLUS_RETENTION_LIMIT_UPDATE, PostEvent_PvrCiPlusRetentionLimit),
        PLAIN(EVENT_DTV_AUTO_UPDATE_SCAN, PostEvent_AutoUpdateScan),
        PLAIN(EVENT_TS_CHANGE, PostEvent_TsChange),
        PLAIN(EVENT_POPUP_SCAN_DIALOGE_LOSS_SIGNAL, PostEvent_PopupScanDialogLossSignal),
        PLAIN(EVENT_POPUP_SCAN_DIALOGE_NEW_MULTIPLEX, PostEvent_PopupScanDialogNewMultiplex),
        PLAIN(EVENT_POPUP_SCAN_DIALOGE_FREQUENCY_CHANGE, PostEvent_PopupScanDialogFreqChange),
        PLAIN(EVENT_RCT_PRESENCE, PostEvent_RctPresence),
        PLAIN(EVENT_CHANGE_TTX_STATUS, PostEvent_ChangeTtxStatus),
        PLAIN(EVENT_DTV_PRI_COMPONENT_MISSING, PostEvent_PriComponentMissing),
        PLAIN(EVENT_AUDIO_MODE_CHANGE, PostEvent_AudioModeChange),
        PLAIN(EVENT_MHEG5_EVENT_HANDLER, PostEvent_Mheg5EventHandler),
        PLAIN(EVENT_OAD_TIMEOUT, PostEvent_OadTimeOut),
        PLAIN(EVENT_GINGA_STATUS_MODE, PostEvent_GingaStatusMode),
        RECORD(stHbbtvEventInfo, EVENT_HBBTV_UI_EVENT, PostEvent_HbbtvEvent),
        PLAIN(EVENT_EPG_UPDATE_LIST, PostEvent_EpgUpdateList),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_PIP, PostEvent_4k2kHDMIDisablePip),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_POP, PostEvent_4k2kHDMIDisablePop),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_DUALVIEW, PostEvent_4k2kHDMIDisableDualView),
        PLAIN(EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE, PostEvent_4k2kHDMIDisableTravelingMode),
        PLAIN(EVENT_OP_REFRESH_QUERY, PostEvent_OPRefreshQuery),
        PLAIN(EVENT_OP_SERVICE_LIST, PostEvent_OPServiceList),
        PLAIN(EVENT_EXIT_OP_SERVICE_LIST, PostEvent_ExitOPServiceList),
        PLAIN(EVENT_EMERGENCY_ALERT, PostEvent_Emerency_Alert),
        PLAIN(EVENT_DTV_CHANNEL_INFO_UPDATE, PostEvent_DtvChannelInfoUpdate),
        PLAIN(EVENT_SIGAL_CHANGE_LOCK, PostEvent_SigalChangeLock),
        PLAIN(EVENT_SIGAL_CHANGE_UNLOCK, PostEvent_SigalChangeUnlock),
        PLAIN(EVENT_SIGAL_3D_FORMAT_CHANGE, PostEvent_3DFormatChange),
        PLAIN(EVENT_SIGAL_ATV_SCAN_STATUS_NOTIFY, PostEvent_ATVScanStatusNotify),
        PLAIN(EVENT_PLAYER_NOTIFY, PostEvent_PlayerNotify),
        PLAIN(EVENT_PLAYER_4K2K_Play_TYPE, PostEvent_4K2K_PlayType),
    };
    return events;
}

const std::vector<EventShape>& scanManagerEvents() {
    using I = android::IScanManagerImplClient;
    static const std::vector<EventShape> events = {
        PLAIN(EVENT_NOTIFY_TEMPLATE, PostEvent_Template),
    };
    return events;
}

const std::vector<EventShape>& channelManagerEvents() {
    using I = android::IChannelManagerClient;
    static const std::vector<EventShape> events = {
        PLAIN(EVENT_NOTIFY_TEMPLATE, PostEvent_Template),
    };
    return events;
}

// EVENT_PVR_NOTIFY_RECORD_STOP is here as well as in the player's table, with an operation of its
// own, so the service in the request decides which client call is made.
const std::vector<EventShape>& timerManagerEvents() {
    using I = android::ITimerManagerClient;
    static const std::vector<EventShape> events = {
        PLAIN(NOTIFY_CALLBACK, notify),
        PLAIN(EVENT_NOTIFY_TEMPLATE, PostEvent_Template),
        PLAIN(EVENT_DESTROY_COUNT_DOWN, PostEvent_DestroyCountDown),
        PLAIN(EVENT_ONE_SECOND_BEAT, PostEvent_OneSecondBeat),
        PLAIN(EVENT_LAST_MINUTE_WARN, PostEvent_LastMinuteWarn),
        PLAIN(EVENT_UPDATE_LAST_MINUTE, PostEvent_UpdateLastMinute),
        PLAIN(EVENT_SIGNAL_LOCK, PostEvent_SignalLock),
        PLAIN(EVENT_EPG_TIME_UP, PostEvent_EpgTimeUp),
        PLAIN(EVENT_EPG_TIMER_COUNT_DOWN, PostEvent_EpgTimerCountDown),
        PLAIN(EVENT_EPG_TIMER_RECORD_START, PostEvent_EpgTimerRecordStart),
        PLAIN(EVENT_PVR_NOTIFY_RECORD_STOP, PostEvent_PvrNotifyRecordStop),
        PLAIN(EVENT_OAD_TIME_SCAN, PostEvent_OadTimeScan),
        PLAIN(EVENT_POWER_OFF, PostEvent_Power),
        PLAIN(EVENT_TIMER_SYSTEM_CLK_CHG, PostEvent_SystemClkChg),
    };
    return events;
}

// Takes a decimal number or 0x and hex digits; a leading zero does not mean octal, so 010 is 10.
// On failure, out may already have been changed.
bool integer(const std::string& word, int64_t& out) {
    // The lowest 64-bit integer, -9223372036854775808, is 20 characters long, so no number without
    // padding is turned away by this limit.
    if (word.empty() || word.size() > 20) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would make
    // a good number look bad.
    errno = 0;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    out = strtoll(word.c_str(), &end, hex ? 16 : 10);
    // The whole word has to be used up. That refuses 12ab, a word with no digits, a bare 0x and
    // also -0x10, which is read as decimal and stops at the x.
    return *end == '\0' && errno == 0;
}

std::string rangeText(int64_t low, int64_t high) {
    return "an integer from " + std::to_string(low) + " to " + std::to_string(high);
}

bool inRange(const std::string& what, const std::string& word, std::pair<int64_t, int64_t> range, int64_t& out,
             std::string& why) {
    // For a range of 0 to 255, 0xff passes as 255 while 256 and abc fail with the same kind of
    // message. After a failure out may hold the rejected number, so callers stop there.
    if (integer(word, out) && out >= range.first && out <= range.second) return true;
    why = what + " is " + rangeText(range.first, range.second) + ", not " + word;
    return false;
}

// A word that reads as an integer is compared with codes, anything else with names, exactly and
// with case. The first match wins, so a code listed twice in a table would hide the later event.
const EventShape* findEvent(ServiceId service, const std::string& nameOrCode) {
    int64_t code = -1;
    const bool numeric = integer(nameOrCode, code);
    for (const EventShape& shape : eventsOf(service)) {
        // Widened to 64 bits so that a negative word cannot match a large unsigned code: -1 stays
        // different from 4294967295.
        if (numeric ? int64_t(shape.code) == code : nameOrCode == shape.name) return &shape;
    }
    return nullptr;
}

// Called once findEvent has found nothing. It matches the word by the same rule, number or name,
// so an unsent code is recognised in either form.
std::string unknownEvent(ServiceId service, const std::string& nameOrCode) {
    int64_t code = -1;
    const bool numeric = integer(nameOrCode, code);
    for (const UnsentCode& c : unsentCodesOf(service)) {
        if (numeric ? int64_t(c.code) == code : nameOrCode == c.name) {
            return std::string(c.name) + " (" + std::to_string(c.code) + ") is a code of " + serviceKey(service) +
                   "'s client interface that the service never sends: no operation of the interface carries it";
        }
    }
    return "no event " + nameOrCode + " of " + serviceKey(service) + " (a name or code of its client interface)";
}

bool parseValues(const EventShape& shape, const std::vector<std::string>& words, Event& event, std::string& why) {
    // The first word is the event itself, hence the minus one. The list must not be empty, as the
    // unsigned subtraction would wrap; parseEvent turns an empty list away beforehand.
    if (words.size() - 1 > shape.ranges.size()) {
        why = std::string(shape.name) + " takes at most " + std::to_string(shape.ranges.size()) + " values";
        return false;
    }
    // Values left out at the end stay 0, and the list has its full length however few words came,
    // which callWith depends on.
    event.values.assign(shape.ranges.size(), 0);
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string what = "value " + std::to_string(i);
        // Word i belongs to range i - 1: the first word after the event is checked against the
        // first parameter and is called "value 1" in the message.
        if (!inRange(what, words[i], shape.ranges[i - 1], event.values[i - 1], why)) return false;
    }
    return true;
}

// Needs a record shape, as the field list is null for the other kinds. ext2 is added at the end
// because parseFields accepts it like a field although it is not part of the record.
std::string fieldNames(const EventShape& shape) {
    std::string names;
    for (const RecordField& f : *shape.fields) names += f.name + ", ";
    return names + "ext2";
}

bool parseFields(const EventShape& shape, const std::vector<std::string>& words, Event& event, std::string& why) {
    // Remembers ext2 as well as record fields; ext2 is kept outside event.fields, so looking
    // through that list would miss its repetition.
    std::set<std::string> given;
    for (size_t i = 1; i < words.size(); ++i) {
        // The split is at the first equals sign: u8Percent=50 gives u8Percent and 50. With nothing
        // after the sign the value is empty, which the integer check refuses.
        const size_t equals = words[i].find('=');
        const std::string name = words[i].substr(0, equals);
        if (equals != std::string::npos && !given.insert(name).second) {
            why = name + " is given twice";
            return false;
        }
        const std::string value = equals == std::string::npos ? std::string() : words[i].substr(equals + 1);
        if (equals == std::string::npos) {
            why = words[i] + " is not FIELD=VALUE (the fields of " + shape.name + ": " + fieldNames(shape) + ")";
            return false;
        }
        // Taken before the lookup because no record lists it, so it would otherwise be reported as
        // an unknown field.
        if (name == "ext2") {
            if (!inRange(name, value, rangeOf<int32_t>(), event.ext2, why)) return false;
            continue;
        }
        const RecordField* field = nullptr;
        for (const RecordField& f : *shape.fields) {
            if (f.name == name) field = &f;
        }
        int64_t v = 0;
        if (field == nullptr) {
            why = "no field " + name + " in " + shape.name + " (" + fieldNames(shape) + ")";
            return false;
        }
        if (!inRange(name, value, {field->low, field->high}, v, why)) return false;
        // Keeps just the fields that were given, in the order of the words; the others become 0
        // when the record is built or shown.
        event.fields.emplace_back(field, v);
    }
    return true;
}

}  // namespace

const std::vector<EventShape>& eventsOf(ServiceId service) {
    switch (service) {
        case kTvManager: return tvManagerEvents();
        case kPlayer: return playerEvents();
        case kScanManager: return scanManagerEvents();
        case kChannelManager: return channelManagerEvents();
        // Stands for kTimerManager. A service added to ServiceId needs a case of its own, or it
        // would be given the timer manager's events.
        default: return timerManagerEvents();
    }
}

// On failure why says what was wrong, and event may be partly filled, so it is not to be posted.
bool parseEvent(ServiceId service, const std::vector<std::string>& words, Event& event, std::string& why) {
    if (words.empty()) {
        why = "which event?";
        return false;
    }
    // Starts from a fresh Event, so an object used before does not carry over its old values,
    // fields or ext2.
    event = Event();
    event.service = service;
    event.shape = findEvent(service, words[0]);
    if (event.shape == nullptr) {
        why = unknownEvent(service, words[0]);
        return false;
    }
    // A value event goes through parseValues too, since its shape lists two ranges just as a plain
    // event with two parameters does.
    return event.shape->kind == EventShape::kRecord ? parseFields(*event.shape, words, event, why)
                                                  : parseValues(*event.shape, words, event, why);
}

nlohmann::json eventArguments(const Event& event) {
    // Plain and value events become an array by position, with the zeros filled in for words left
    // out.
    if (event.shape->kind != EventShape::kRecord) return event.values;
    nlohmann::json args = nlohmann::json::object();
    // All fields are put in as 0 first and the given ones written over them, so the result shows
    // the whole record as the client gets it. A scan event given u8Percent=50 alone shows 50 there
    // and 0 for the rest.
    for (const RecordField& f : *event.shape->fields) args[f.name] = 0;
    for (const auto& [field, v] : event.fields) args[field->name] = v;
    args["ext2"] = event.ext2;
    return args;
}

}  // namespace tvsim

/*
 * Supplies the expected data for testing both sides of the callback interface, so sender and
 * receiver are measured against the same words. A test takes a row by index and either runs its
 * post function on a proxy and compares the bytes sent with the payload, or writes the payload
 * behind the token, transacts with the code and compares what the operation received. Rows lie in
 * code order without gaps, so index i holds code i + 1. The table is built on first use and stays
 * unchanged; test registration reads its size, so a new row becomes a new test case.
 */
#ifndef PLAYERIMPL_TESTS_PLAYEREVENTCASES_H
#define PLAYERIMPL_TESTS_PLAYEREVENTCASES_H

// The events of IPlayerImplClient as the callback table gives them: the code,
// its enumerator, the operation it reaches, the payload words after the
// token, and how a service posts it. Record and value events point ext1 at
// the sender's own memory; the payload carries what ext1 points at.

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include <playerimpl/IPlayerImplClient.h>

#include <wire/Wire.h>

namespace playertest {

using android::IPlayerImplClient;
using android::stAtvEventScan;
using android::stDtvEventScan;
using android::stHbbtvEventInfo;

// Makes one wire::W item per number, in the order given. The parameter is int64_t so that signed
// and unsigned 32-bit values can share a list: -1 stays -1, while 0xFFFFFFFFLL stays 4294967295.
// PlayerEventRecorder::record builds its items the same way, which lets a test compare the two
// lists directly.
inline wire::Items eventWords(std::initializer_list<int64_t> values) {
    wire::Items items;
    for (const int64_t v : values) items.push_back(wire::W(v));
    return items;
}

// Rows fill these fields by position, so a field inserted in the middle shifts the meaning of the
// existing rows. The payload and the post function must describe the same call, because the
// sending test uses both while the receiving test uses the payload alone.
struct EventCase {
    uint32_t code;
    // Spelled as the log line prints it, so EVENT_PLAYER_4K2K_Play_TYPE must keep its mixed case.
    // The tests read it for rows with logged set; in the other rows it serves as a label.
    const char* enumerator;
    // Has to equal, letter for letter, the string that the matching override in
    // PlayerEventRecorder passes to record, PostEvent_Emerency_Alert included, because the stub
    // test compares the two.
    const char* operation;
    // Words in parameter order. For a record event the fields come first and ext2 last: code 3 has
    // five fields and then 3, six words together. Narrow parameters take a whole word too, so the
    // two uint8_t, three int16_t and one bool of code 57 also make six.
    wire::Items payload;
    std::function<void(IPlayerImplClient&)> post;
    // Whether proxy and stub print a line for the event: true for codes 52 to 54 and 57 to 62,
    // false for the rest. A false row is still checked, since its captured output has to be empty.
    bool logged;
};

// Written out instead of read from IPlayerImplClient::descriptor, so a changed descriptor makes
// the tests fail rather than moving both sides together.
inline const char* const kClientToken = "koral.IPlayerImplClient";

// The values tell the rows apart. Plain two-word events carry code * 100 + 1 and the negated code,
// so code 19 sends 1901 and -19, and swapped arguments or a mix-up with a neighbour show in the
// numbers. Events that pass an address carry the code itself in ext2. Codes 57 to 62 have shapes
// of their own and include limits of their types, such as 255 for uint8_t, 65535 for uint16_t and
// 0xFFFFFFFF for uint32_t.
inline const std::vector<EventCase>& eventCases() {
    // A local static is built on the first call, so the table is ready even if test registration
    // asks for it early. As the function is inline, the source files that include this header
    // share one table, and references to its rows stay valid.
    static const std::vector<EventCase> table = {
        {1, "NOTIFY_CALLBACK", "notify", eventWords({1, -1, 1000}),
         [](IPlayerImplClient& c) { c.notify(1, -1, 1000); }, false},
        {2, "EVENT_DTV_CHANNELNAME_READY", "PostEvent_ChannelNameReady", eventWords({201, -2}),
         [](IPlayerImplClient& c) { c.PostEvent_ChannelNameReady(201, -2); }, false},
        {3, "EVENT_ATV_AUTO_TUNING_SCAN_INFO", "PostEvent_AtvAutoTuning", eventWords({100, 876250, 48, 49, 1, 3}),
         [](IPlayerImplClient& c) {
             stAtvEventScan record = {100, 876250, 48, 49, true};
             // The interface carries the address as an integer. The record is a local of this
             // lambda and is gone once it returns, so the fields have to be copied out before the
             // call ends; a kept address would dangle.
             c.PostEvent_AtvAutoTuning(reinterpret_cast<intptr_t>(&record), 3);
         },
         false},
        {4, "EVENT_ATV_MANUAL_TUNING_SCAN_INFO", "PostEvent_ManualTuning", eventWords({-1, 45250, -2, 32767, 0, 4}),
         [](IPlayerImplClient& c) {
             // Brace initialisation rejects narrowing of constants, so -1 and -2 compile because
             // the first and third fields are signed, whatever their names suggest. 32767 is the
             // largest int16_t, and false still takes up a word, 0.
             stAtvEventScan record = {-1, 45250, -2, 32767, false};
             c.PostEvent_ManualTuning(reinterpret_cast<intptr_t>(&record), 4);
         },
         false},
        {5, "EVENT_DTV_AUTO_TUNING_SCAN_INFO", "PostEvent_DtvAutoTuning",
         eventWords({8, 69, 100, 12, 3, 1, 80, 65535, 858000, 0xFFFFFFFFLL, 5}),
         [](IPlayerImplClient& c) {
             // Ten fields and ext2 make eleven words. 65535 and 0xFFFFFFFF have all 16 and all 32
             // bits set, and the payload writes them as positive numbers: a value widened with its
             // sign would come back as -1 and not match.
             stDtvEventScan record = {8, 69, 100, 12, 3, 1, 80, 65535, 858000, 0xFFFFFFFF};
             c.PostEvent_DtvAutoTuning(reinterpret_cast<intptr_t>(&record), 5);
         },
         false},
        {6, "EVENT_DTV_PROGRAM_INFO_READY", "PostEvent_ProgramInfoReady", eventWords({601, -6}),
         [](IPlayerImplClient& c) { c.PostEvent_ProgramInfoReady(601, -6); }, false},
        {7, "EVENT_SIGNAL_LOCK", "PostEvent_SignalLock", eventWords({701, -7}),
         [](IPlayerImplClient& c) { c.PostEvent_SignalLock(701, -7); }, false},
        {8, "EVENT_SIGNAL_UNLOCK", "PostEvent_SignalUnlock", eventWords({801, -8}),
         [](IPlayerImplClient& c) { c.PostEvent_SignalUnlock(801, -8); }, false},
        {9, "EVENT_POPUP_DIALOG", "PostEvent_PopupDialog", eventWords({901, -9}),
         [](IPlayerImplClient& c) { c.PostEvent_PopupDialog(901, -9); }, false},
        {10, "EVENT_SCREEN_SAVER_MODE", "PostEvent_ScreenSaverMode", eventWords({1001, -10}),
         [](IPlayerImplClient& c) { c.PostEvent_ScreenSaverMode(1001, -10); }, false},
        {11, "EVENT_CI_LOAD_CREDENTIAL_FAIL", "PostEvent_CiLoadCredentialFail", eventWords({1101, -11}),
         [](IPlayerImplClient& c) { c.PostEvent_CiLoadCredentialFail(1101, -11); }, false},
        {12, "EVENT_EPGTIMER_SIMULCAST", "PostEvent_EpgTimerSimulcast", eventWords({1201, -12}),
         [](IPlayerImplClient& c) { c.PostEvent_EpgTimerSimulcast(1201, -12); }, false},
        {13, "EVENT_HBBTV_STATUS_MODE", "PostEvent_HbbtvStatusMode", eventWords({1301, -13}),
         [](IPlayerImplClient& c) { c.PostEvent_HbbtvStatusMode(1301, -13); }, false},
        {14, "EVENT_MHEG5_STATUS_MODE", "PostEvent_Mheg5StatusMode", eventWords({1401, -14}),
         [](IPlayerImplClient& c) { c.PostEvent_Mheg5StatusMode(1401, -14); }, false},
        {15, "EVENT_MHEG5_RETURN_KEY", "PostEvent_Mheg5ReturnKey", eventWords({1501, -15}),
         [](IPlayerImplClient& c) { c.PostEvent_Mheg5ReturnKey(1501, -15); }, false},
        {16, "EVENT_OAD_HANDLER", "PostEvent_OadHandler", eventWords({1601, -16}),
         [](IPlayerImplClient& c) { c.PostEvent_OadHandler(1601, -16); }, false},
        {17, "EVENT_OAD_DOWNLOAD", "PostEvent_OadDownload", eventWords({1701, -17}),
         [](IPlayerImplClient& c) { c.PostEvent_OadDownload(1701, -17); }, false},
        {18, "EVENT_PVR_NOTIFY_PLAYBACK_TIME", "PostEvent_PvrPlaybackTime", eventWords({5000, 18}),
         [](IPlayerImplClient& c) {
             // A value event has a single int32_t behind the address. The proxy must send 5000 and
             // not the address, while on the receiving side the number itself arrives in ext1,
             // which is why the recorder does not dereference it.
             int32_t value = 5000;
             c.PostEvent_PvrPlaybackTime(reinterpret_cast<intptr_t>(&value), 18);
         },
         false},
        {19, "EVENT_PVR_NOTIFY_PLAYBACK_SPEED_CHANGE", "PostEvent_PvrPlaybackSpeedChange", eventWords({1901, -19}),
         [](IPlayerImplClient& c) { c.PostEvent_PvrPlaybackSpeedChange(1901, -19); }, false},
        {20, "EVENT_PVR_NOTIFY_RECORD_TIME", "PostEvent_PvrRecordTime", eventWords({-7, 20}),
         [](IPlayerImplClient& c) {
             // A negative number shows that the sign survives the widening to intptr_t: the
             // recorder must see -7, not 4294967289.
             int32_t value = -7;
             c.PostEvent_PvrRecordTime(reinterpret_cast<intptr_t>(&value), 20);
         },
         false},
        {21, "EVENT_PVR_NOTIFY_RECORD_SIZE", "PostEvent_PvrRecordSize", eventWords({2147483647, 21}),
         [](IPlayerImplClient& c) {
             int32_t value = 2147483647;
             c.PostEvent_PvrRecordSize(reinterpret_cast<intptr_t>(&value), 21);
         },
         false},
        {22, "EVENT_PVR_NOTIFY_RECORD_STOP", "PostEvent_PvrRecordStop", eventWords({2201, -22}),
         [](IPlayerImplClient& c) { c.PostEvent_PvrRecordStop(2201, -22); }, false},
        {23, "EVENT_PVR_NOTIFY_PLAYBACK_STOP", "PostEvent_PvrPlaybackStop", eventWords({2301, -23}),
         [](IPlayerImplClient& c) { c.PostEvent_PvrPlaybackStop(2301, -23); }, false},
        {24, "EVENT_PVR_NOTIFY_PLAYBACK_BEGIN", "PostEvent_PvrPlaybackBegin", eventWords({2401, -24}),
         [](IPlayerImplClient& c) { c.PostEvent_PvrPlaybackBegin(2401, -24); }, false},
        {25, "EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_BEFORE", "PostEvent_PvrTimeshiftBefore", eventWords({1, 25}),
         [](IPlayerImplClient& c) {
             int32_t value = 1;
             c.PostEvent_PvrTimeshiftBefore(reinterpret_cast<intptr_t>(&value), 25);
         },
         false},
        {26, "EVENT_PVR_NOTIFY_TIMESHIFT_OVERWRITES_AFTER", "PostEvent_PvrTimeshiftAfter",
         eventWords({-2147483648, 26}),
         [](IPlayerImplClient& c) {
             // The lowest int32_t. The literal 2147483648 is too big for a 32-bit int, so it gets
             // a wider type before it is negated, and the result then fits the variable exactly.
             int32_t value = -2147483648;
             c.PostEvent_PvrTimeshiftAfter(reinterpret_cast<intptr_t>(&value), 26);
         },
         false},
        {27, "EVENT_PVR_NOTIFY_OVER_RUN", "PostEvent_OverRun", eventWords({2701, -27}),
         [](IPlayerImplClient& c) { c.PostEvent_OverRun(2701, -27); }, false},
        {28, "EVENT_PVR_NOTIFY_USB_REMOVED", "PostEvent_UsbRemoved", eventWords({2801, -28}),
         [](IPlayerImplClient& c) { c.PostEvent_UsbRemoved(2801, -28); }, false},
        {29, "EVENT_PVR_NOTIFY_CI_PLUS_PROTECTION", "PostEvent_CiPlusProtection", eventWords({2901, -29}),
         [](IPlayerImplClient& c) { c.PostEvent_CiPlusProtection(2901, -29); }, false},
        {30, "EVENT_PVR_NOTIFY_PARENTAL_CONTROL", "PostEvent_ParentalControl", eventWords({3001, -30}),
         [](IPlayerImplClient& c) { c.PostEvent_ParentalControl(3001, -30); }, false},
        {31, "EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_READY", "PostEvent_AlwaysTimeshiftProgramReady",
         eventWords({3101, -31}),
         [](IPlayerImplClient& c) { c.PostEvent_AlwaysTimeshiftProgramReady(3101, -31); }, false},
        {32, "EVENT_PVR_NOTIFY_ALWAYS_TIMESHIFT_PROGRAM_NOTREADY", "PostEvent_AlwaysTimeShiftProgramNotReady",
         eventWords({3201, -32}),
         [](IPlayerImplClient& c) { c.PostEvent_AlwaysTimeShiftProgramNotReady(3201, -32); }, false},
        {33, "EVENT_PVR_NOTIFY_CI_PLUS_RETENTION_LIMIT_UPDATE", "PostEvent_PvrCiPlusRetentionLimit",
         eventWords({86400, 33}),
         [](IPlayerImplClient& c) {
             // Needs more than 16 bits: cut down to a uint16_t it would arrive as 20864 and fail
             // the comparison.
             int32_t value = 86400;
             c.PostEvent_PvrCiPlusRetentionLimit(reinterpret_cast<intptr_t>(&value), 33);
         },
         false},
        {34, "EVENT_DTV_AUTO_UPDATE_SCAN", "PostEvent_AutoUpdateScan", eventWords({3401, -34}),
         [](IPlayerImplClient& c) { c.PostEvent_AutoUpdateScan(3401, -34); }, false},
        {35, "EVENT_TS_CHANGE", "PostEvent_TsChange", eventWords({3501, -35}),
         [](IPlayerImplClient& c) { c.PostEvent_TsChange(3501, -35); }, false},
        {36, "EVENT_POPUP_SCAN_DIALOGE_LOSS_SIGNAL", "PostEvent_PopupScanDialogLossSignal", eventWords({3601, -36}),
         [](IPlayerImplClient& c) { c.PostEvent_PopupScanDialogLossSignal(3601, -36); }, false},
        {37, "EVENT_POPUP_SCAN_DIALOGE_NEW_MULTIPLEX", "PostEvent_PopupScanDialogNewMultiplex", eventWords({3701, -37}),
         [](IPlayerImplClient& c) { c.PostEvent_PopupScanDialogNewMultiplex(3701, -37); }, false},
        {38, "EVENT_POPUP_SCAN_DIALOGE_FREQUENCY_CHANGE", "PostEvent_PopupScanDialogFreqChange",
         eventWords({3801, -38}),
         [](IPlayerImplClient& c) { c.PostEvent_PopupScanDialogFreqChange(3801, -38); }, false},
        {39, "EVENT_RCT_PRESENCE", "PostEvent_RctPresence", eventWords({3901, -39}),
         [](IPlayerImplClient& c) { c.PostEvent_RctPresence(3901, -39); }, false},
        {40, "EVENT_CHANGE_TTX_STATUS", "PostEvent_ChangeTtxStatus", eventWords({4001, -40}),
         [](IPlayerImplClient& c) { c.PostEvent_ChangeTtxStatus(4001, -40); }, false},
        {41, "EVENT_DTV_PRI_COMPONENT_MISSING", "PostEvent_PriComponentMissing", eventWords({4101, -41}),
         [](IPlayerImplClient& c) { c.PostEvent_PriComponentMissing(4101, -41); }, false},
        {42, "EVENT_AUDIO_MODE_CHANGE", "PostEvent_AudioModeChange", eventWords({4201, -42}),
         [](IPlayerImplClient& c) { c.PostEvent_AudioModeChange(4201, -42); }, false},
        {43, "EVENT_MHEG5_EVENT_HANDLER", "PostEvent_Mheg5EventHandler", eventWords({4301, -43}),
         [](IPlayerImplClient& c) { c.PostEvent_Mheg5EventHandler(4301, -43); }, false},
        {44, "EVENT_OAD_TIMEOUT", "PostEvent_OadTimeOut", eventWords({4401, -44}),
         [](IPlayerImplClient& c) { c.PostEvent_OadTimeOut(4401, -44); }, false},
        {45, "EVENT_GINGA_STATUS_MODE", "PostEvent_GingaStatusMode", eventWords({4501, -45}),
         [](IPlayerImplClient& c) { c.PostEvent_GingaStatusMode(4501, -45); }, false},
        {46, "EVENT_HBBTV_UI_EVENT", "PostEvent_HbbtvEvent",
         eventWords({0x80000000LL, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFFFFFFFFLL, 46}),
         [](IPlayerImplClient& c) {
             // The event word has its top bit set and the last parameter all its bits, so both
             // would turn negative if read as signed. The distinct numbers 1 to 9 between them
             // make a swapped or skipped array element visible. One event word, ten parameters and
             // ext2 give twelve words.
             stHbbtvEventInfo record = {0x80000000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFFFFFFFF}};
             c.PostEvent_HbbtvEvent(reinterpret_cast<intptr_t>(&record), 46);
         },
         false},
        {47, "EVENT_EPG_UPDATE_LIST", "PostEvent_EpgUpdateList", eventWords({4701, -47}),
         [](IPlayerImplClient& c) { c.PostEvent_EpgUpdateList(4701, -47); }, false},
        {48, "EVENT_4K2K_HDMI_DISABLE_PIP", "PostEvent_4k2kHDMIDisablePip", eventWords({4801, -48}),
         [](IPlayerImplClient& c) { c.PostEvent_4k2kHDMIDisablePip(4801, -48); }, false},
        {49, "EVENT_4K2K_HDMI_DISABLE_POP", "PostEvent_4k2kHDMIDisablePop", eventWords({4901, -49}),
         [](IPlayerImplClient& c) { c.PostEvent_4k2kHDMIDisablePop(4901, -49); }, false},
        {50, "EVENT_4K2K_HDMI_DISABLE_DUALVIEW", "PostEvent_4k2kHDMIDisableDualView", eventWords({5001, -50}),
         [](IPlayerImplClient& c) { c.PostEvent_4k2kHDMIDisableDualView(5001, -50); }, false},
        {51, "EVENT_4K2K_HDMI_DISABLE_TRAVELINGMODE", "PostEvent_4k2kHDMIDisableTravelingMode", eventWords({5101, -51}),
         [](IPlayerImplClient& c) { c.PostEvent_4k2kHDMIDisableTravelingMode(5101, -51); }, false},
        {52, "EVENT_OP_REFRESH_QUERY", "PostEvent_OPRefreshQuery", eventWords({5201, -52}),
         [](IPlayerImplClient& c) { c.PostEvent_OPRefreshQuery(5201, -52); }, true},
        {53, "EVENT_OP_SERVICE_LIST", "PostEvent_OPServiceList", eventWords({5301, -53}),
         [](IPlayerImplClient& c) { c.PostEvent_OPServiceList(5301, -53); }, true},
        {54, "EVENT_EXIT_OP_SERVICE_LIST", "PostEvent_ExitOPServiceList", eventWords({5401, -54}),
         [](IPlayerImplClient& c) { c.PostEvent_ExitOPServiceList(5401, -54); }, true},
        {55, "EVENT_EMERGENCY_ALERT", "PostEvent_Emerency_Alert", eventWords({5501, -55}),
         [](IPlayerImplClient& c) { c.PostEvent_Emerency_Alert(5501, -55); }, false},
        {56, "EVENT_DTV_CHANNEL_INFO_UPDATE", "PostEvent_DtvChannelInfoUpdate", eventWords({5601, -56}),
         [](IPlayerImplClient& c) { c.PostEvent_DtvChannelInfoUpdate(5601, -56); }, false},
        {57, "EVENT_SIGAL_CHANGE_LOCK", "PostEvent_SigalChangeLock", eventWords({1, 2, 1920, 1080, 60, 1}),
         [](IPlayerImplClient& c) { c.PostEvent_SigalChangeLock(1, 2, 1920, 1080, 60, true); }, true},
        {58, "EVENT_SIGAL_CHANGE_UNLOCK", "PostEvent_SigalChangeUnlock", eventWords({255, 0, -1, -2, -3, 0}),
         [](IPlayerImplClient& c) { c.PostEvent_SigalChangeUnlock(255, 0, -1, -2, -3, false); }, true},
        {59, "EVENT_SIGAL_3D_FORMAT_CHANGE", "PostEvent_3DFormatChange", eventWords({0xFFFFFFFFLL}),
         [](IPlayerImplClient& c) { c.PostEvent_3DFormatChange(0xFFFFFFFFu); }, true},
        {60, "EVENT_SIGAL_ATV_SCAN_STATUS_NOTIFY", "PostEvent_ATVScanStatusNotify", eventWords({255, 876250, 65535, 7}),
         [](IPlayerImplClient& c) { c.PostEvent_ATVScanStatusNotify(255, 876250, 65535, 7); }, true},
        {61, "EVENT_PLAYER_NOTIFY", "PostEvent_PlayerNotify", eventWords({-1, 2147483647}),
         [](IPlayerImplClient& c) { c.PostEvent_PlayerNotify(-1, 2147483647); }, true},
        {62, "EVENT_PLAYER_4K2K_Play_TYPE", "PostEvent_4K2K_PlayType", eventWords({200}),
         [](IPlayerImplClient& c) { c.PostEvent_4K2K_PlayType(200); }, true},
    };
    return table;
}

}  // namespace playertest

#endif

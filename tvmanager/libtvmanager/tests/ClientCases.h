/*
 * Holds one shared table of callback cases, used both by the wire tests of the client interface
 * and by the event tests of the facade. A row describes the same call twice: payload is what a
 * test writes into a parcel or expects to find in one, and send is the call that must make the
 * proxy produce those words. The two have to be changed together, argument by argument and in the
 * same order.
 */
#ifndef TVMANAGER_TESTS_CLIENTCASES_H
#define TVMANAGER_TESTS_CLIENTCASES_H

// The callback table of ITvManagerClient: code, payload after the token,
// the operation that sends it, its trace name and the listener slot it
// reaches. The reply is always empty.

#include <functional>
#include <vector>

#include <tvmanager/ITvManagerClient.h>

#include <wire/Wire.h>

namespace clientcases {

using wire::Items;
using wire::W;

struct ClientCase {
    uint32_t code;
    Items payload;
    // Takes the interface by reference, so a test can pass a proxy and look at what it sends.
    std::function<void(android::ITvManagerClient&)> send;
    const char* trace;  // nullptr: not traced
    // Must agree with the number RecordingListener gives to record. Slot 8 has no row here; the
    // events test reaches it through binderDied.
    int slot;
};

inline const std::vector<ClientCase>& cases() {
    using C = android::ITvManagerClient;
    // Unsigned arguments show how values widen: 0xFFFFFFFF for a uint32_t is the word -1, while
    // 0xFF for a uint8_t stays 255.
    static const std::vector<ClientCase> table = {
        {1, {W(1), W(-2), W(3)}, [](C& c) { c.notify(1, -2, 3); }, nullptr, 0},
        {3, {W(4), W(5), W(6)}, [](C& c) { c.PostEvent_DtvReadyPopupDialog(4, 5, 6); }, nullptr, 1},
        {4, {W(7), W(8), W(9)}, [](C& c) { c.PostEvent_ScartMuteOsdMode(7, 8, 9); }, nullptr, 2},
        {5, {W(10), W(11), W(12)}, [](C& c) { c.PostEvent_SignalUnlock(10, 11, 12); }, nullptr, 3},
        {6, {W(13), W(14), W(15)}, [](C& c) { c.PostEvent_SignalLock(13, 14, 15); }, nullptr, 4},
        {7, {W(16), W(17), W(18)}, [](C& c) { c.PostEvent_UnityEvent(16, 17, 18); }, nullptr, 5},
        {8, {W(19), W(20), W(21)}, [](C& c) { c.PostEvent_ScreenSaverMode(19, 20, 21); }, nullptr, 6},
        {9, {W(22), W(23), W(24)}, [](C& c) { c.PostEvent_PopupDialog(22, 23, 24); }, nullptr, 7},
        {10, {W(25), W(26), W(27)}, [](C& c) { c.PostEvent_4k2kHDMIDisablePip(25, 26, 27); }, nullptr, 9},
        {11, {W(28), W(29), W(30)}, [](C& c) { c.PostEvent_4k2kHDMIDisablePop(28, 29, 30); }, nullptr, 10},
        {12, {W(31), W(32), W(33)}, [](C& c) { c.PostEvent_4k2kHDMIDisableDualView(31, 32, 33); }, nullptr, 11},
        {13, {W(34), W(35), W(-36)}, [](C& c) { c.PostEvent_4k2kHDMIDisableTravelingMode(34, 35, -36); }, nullptr, 12},
        {14, {W(-1), W(1)}, [](C& c) { c.PostEvent_OFLDetNotify(0xFFFFFFFF, 1); }, "EVENT_SIGAL_OFL_DET_NOTIFY", 13},
        {15, {W(255), W(2), W(-1), W(1080), W(60), W(1)},
         [](C& c) { c.PostEvent_SigalChangeLock(0xFF, 2, -1, 1080, 60, true); }, "EVENT_TV_MANAGER_CHANGE_LOCK", 14},
        {16, {W(0), W(128), W(3840), W(-2160), W(0), W(0)},
         [](C& c) { c.PostEvent_SigalChangeUnlock(0, 0x80, 3840, -2160, 0, false); }, "EVENT_TV_MANAGER_CHANGE_UNLOCK",
         15},
    };
    return table;
}

}  // namespace clientcases

#endif

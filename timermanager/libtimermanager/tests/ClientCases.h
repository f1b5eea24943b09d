#ifndef TIMERMANAGER_TESTS_CLIENTCASES_H
#define TIMERMANAGER_TESTS_CLIENTCASES_H

// The callback table of ITimerManagerClient: code, the three values after
// the token, the operation that sends them and the listener slot they
// reach. No event has a reply.

#include <functional>
#include <vector>

#include <timermanager/ITimerManagerClient.h>

#include <wire/Wire.h>

namespace timercases {

struct ClientCase {
    uint32_t code;
    wire::Items payload;
    std::function<void(android::ITimerManagerClient&)> send;
    int slot;
};

inline const std::vector<ClientCase>& clientCases() {
    using C = android::ITimerManagerClient;
    using wire::W;
    static const std::vector<ClientCase> table = {
        {1, {W(1), W(-2), W(3)}, [](C& c) { c.notify(1, -2, 3); }, 0},
        {2, {W(4), W(5), W(6)}, [](C& c) { c.PostEvent_Template(4, 5, 6); }, 1},
        {3, {W(7), W(8), W(9)}, [](C& c) { c.PostEvent_DestroyCountDown(7, 8, 9); }, 2},
        {4, {W(10), W(11), W(12)}, [](C& c) { c.PostEvent_OneSecondBeat(10, 11, 12); }, 3},
        {5, {W(13), W(14), W(15)}, [](C& c) { c.PostEvent_LastMinuteWarn(13, 14, 15); }, 4},
        {6, {W(16), W(17), W(18)}, [](C& c) { c.PostEvent_UpdateLastMinute(16, 17, 18); }, 5},
        {7, {W(19), W(20), W(21)}, [](C& c) { c.PostEvent_SignalLock(19, 20, 21); }, 6},
        {8, {W(22), W(23), W(24)}, [](C& c) { c.PostEvent_EpgTimeUp(22, 23, 24); }, 7},
        {9, {W(25), W(26), W(27)}, [](C& c) { c.PostEvent_EpgTimerCountDown(25, 26, 27); }, 8},
        {10, {W(28), W(29), W(30)}, [](C& c) { c.PostEvent_EpgTimerRecordStart(28, 29, 30); }, 9},
        {11, {W(31), W(32), W(33)}, [](C& c) { c.PostEvent_PvrNotifyRecordStop(31, 32, 33); }, 10},
        {12, {W(34), W(35), W(36)}, [](C& c) { c.PostEvent_OadTimeScan(34, 35, 36); }, 11},
        {13, {W(1), W(2), W(3)}, [](C& c) { c.PostEvent_Power(1, 2, 3); }, 12},
        {14, {W(-1), W(0x7FFFFFFF), W(-0x7FFFFFFF - 1)},
         [](C& c) { c.PostEvent_SystemClkChg(-1, 0x7FFFFFFF, -0x7FFFFFFF - 1); }, 13},
    };
    return table;
}

// The listener slot the facade raises itself when its connection dies.
constexpr int kDeathSlot = 14;

}  // namespace timercases

#endif

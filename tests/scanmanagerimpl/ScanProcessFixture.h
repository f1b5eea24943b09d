// What the scan manager facade's process tests add to the shared fixture:
// the test service, a listener that a test can wait on, and the control
// that has the service post an event.
#ifndef TESTS_SCANMANAGERIMPL_SCANPROCESSFIXTURE_H
#define TESTS_SCANMANAGERIMPL_SCANPROCESSFIXTURE_H

#include <scanmanagerimpl/ScanManagerImpl.h>
#include <wire/ServiceProcessTest.h>

#include "ScanTestService.h"

namespace koral::test {

using wire::logLine;
using wire::occurrences;

// Records every event with its slot; a test waits for a number of them.
class ScanListener : public android::ScanManagerImplListener, public wire::EventLog {
public:
    void PostEvent_Template(int32_t a, int32_t b, int32_t c) override { record(0, a, b, c); }
    void PostEvent_QvServiceDeadth(int32_t a, int32_t b, int32_t c) override { record(1, a, b, c); }
};

class ScanProcessTest : public wire::ServiceProcessTest<serveScanManager> {
protected:
    // The service posts an event to the client of connection n and returns once it was taken.
    static android::status_t post(int32_t n, int32_t a, int32_t b, int32_t c) {
        return wire::control(android::ScanManagerImpl::getScanManagerImplService(), SCAN_POST_TEMPLATE, {n, a, b, c});
    }
};

}  // namespace koral::test

#endif

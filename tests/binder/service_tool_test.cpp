// The `service` tool against a running system: what a person sees.
#include <signal.h>
#include <stdio.h>

#include <string>

#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "TestService.h"
#include "ToolRun.h"

using namespace koral::test;

namespace {

ToolRun service(const std::string& args) { return runService(args); }

class ServiceToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        child = startTestService("tool.svc");
        ASSERT_GT(child, 0);
    }
    void TearDown() override {
        kill(child, SIGKILL);
        waitChild(child);
    }
    // Built with the fixture object, before SetUp runs, so BINDER_SOCKET already points at this
    // private world when the service starts. It is destroyed after TearDown has killed and reaped
    // the child.
    BinderWorld world;
    pid_t child = -1;
};

TEST_F(ServiceToolTest, ListAndCheck) {
    ToolRun r = service("list");
    EXPECT_EQ(0, r.status);
    // The exact count holds because the registry is this test's own: tool.svc is the one name in
    // it.
    EXPECT_EQ("Found 1 services:\n0\ttool.svc: [koral.test.ITestService]\n", r.out);
    EXPECT_EQ("Service tool.svc: found\n", service("check tool.svc").out);
    EXPECT_EQ("Service other: not found\n", service("check other").out);
}

TEST_F(ServiceToolTest, CallPrintsTheReplyAsHexWords) {
    // CHECKED_ADD of 40 and 2 after the token: the reply is one word.
    ToolRun r = service("call tool.svc 13 i32 40 i32 2");
    EXPECT_EQ(0, r.status);
    // 40 + 2 = 42 = 0x2a. The quoted part shows the same word byte by byte in little-endian order:
    // 2a is '*', and the three zero bytes print as dots.
    EXPECT_EQ("Result: Parcel(0000002a '*...')\n", r.out);
    r = service("call tool.svc 12345");
    // Only the prefix is compared, so the test does not depend on how the error itself is worded.
    EXPECT_NE(std::string::npos, r.out.find("Result: Parcel(Error: "));
}

TEST_F(ServiceToolTest, BadUseIsExplained) {
    const struct {
        const char* args;
        const char* expected;
        int status;
    } cases[] = {
        {"call nothing.here 1", "service: Service nothing.here does not exist\n", 10},
        {"call tool.svc x", "service: invalid transaction code x\n", 1},
        {"call tool.svc 1 i32", "service: bad argument i32\n", 1},
        {"call tool.svc 1 f 2", "service: bad argument f 2\n", 1},
        {"frob", "service: Unknown command frob\n", 20},
        {"--help", "Usage: service [-h|-?|--help]\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = service(c.args);
        EXPECT_EQ(c.status, r.status);
        // Position 0 means the output starts with the expected text. More may follow it, as after
        // the first line of the usage.
        EXPECT_EQ(0u, r.out.find(c.expected)) << r.out;
    }
}

}  // namespace

// The `service` tool against a running system: what a person sees.
#include <signal.h>
#include <stdio.h>

#include <string>

#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "TestService.h"

using namespace koral::test;

namespace {

struct ToolRun {
    int status;
    std::string out;
};

ToolRun service(const std::string& args) {
    const std::string cmd = std::string(SERVICE_TOOL_PATH) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ToolRun r{-1, ""};
    if (p == nullptr) return r;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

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
    BinderWorld world;
    pid_t child = -1;
};

TEST_F(ServiceToolTest, ListAndCheck) {
    ToolRun r = service("list");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("Found 1 services:\n0\ttool.svc: [koral.test.ITestService]\n", r.out);
    EXPECT_EQ("Service tool.svc: found\n", service("check tool.svc").out);
    EXPECT_EQ("Service other: not found\n", service("check other").out);
}

TEST_F(ServiceToolTest, CallPrintsTheReplyAsHexWords) {
    // CHECKED_ADD of 40 and 2 after the token: the reply is one word.
    ToolRun r = service("call tool.svc 13 i32 40 i32 2");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("Result: Parcel(0000002a '*...')\n", r.out);
    r = service("call tool.svc 12345");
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun r = service(c.args);
        EXPECT_EQ(c.status, r.status);
        EXPECT_EQ(0u, r.out.find(c.expected)) << r.out;
    }
}

}  // namespace

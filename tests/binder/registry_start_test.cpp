// The registry seen by a program that starts before it, or without it: a
// client waits for servicemanager to answer, the tool says it is missing.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include <binder/Binder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"
#include "ToolRun.h"

using namespace android;
using namespace koral::test;

namespace {

TEST(RegistryStart, ClientStartedBeforeTheRegistryWaitsForIt) {
    BinderWorld world(BinderWorld::Start::DriverOnly);
    ProcessLatch noRegistryYet;
    // The return codes tell the failures apart: 3 means the first ping did not find the registry
    // missing, 1 that adding failed, 2 that the lookup gave another object.
    const pid_t pid = forkChild([&] {
        Parcel data, reply;
        // Handle 0 is the registry. DEAD_OBJECT proves that none is running yet, so the calls
        // below really do start too early.
        if (IPCThreadState::self()->transact(0, IBinder::PING_TRANSACTION, data, &reply, 0) != DEAD_OBJECT) return 3;
        noRegistryYet.signal();
        const sp<IBinder> service = new BBinder();
        if (defaultServiceManager()->addService(String16("late.registry"), service) != NO_ERROR) return 1;
        return defaultServiceManager()->checkService(String16("late.registry")) == service ? 0 : 2;
    });
    // The registry may start only after the child has seen it missing. Started sooner, it could
    // answer the ping and nothing would be left to wait for.
    noRegistryYet.wait();
    world.startServiceManager();
    EXPECT_EQ(0, waitChild(pid));
}

TEST(RegistryStart, ToolReportsAMissingRegistryOrDriver) {
    BinderWorld world(BinderWorld::Start::DriverOnly);
    // A shell assignment put before the command, hence the trailing space. It points the tool at a
    // socket path where no driver listens.
    const std::string noDriver = "BINDER_SOCKET=" + world.dir() + "/nothing ";
    const struct {
        const char* name;
        std::string command;
    } cases[] = {
        {"list without registry", "list"},
        {"check without registry", "check x"},
        {"call without registry", "call x 1"},
        {"list without driver", noDriver + SERVICE_TOOL_PATH + " list"},
        {"check without driver", noDriver + SERVICE_TOOL_PATH + " check x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Commands that already name the tool's path run as they are, because the assignment must
        // come first. The short ones go through runService.
        const bool full = c.command.find(SERVICE_TOOL_PATH) != std::string::npos;
        const ToolRun r = full ? runCommand(c.command) : runService(c.command);
        EXPECT_EQ(20, r.status);
        EXPECT_NE(std::string::npos, r.out.find("service: Unable to get default service manager!\n")) << r.out;
    }
}

}  // namespace

// getService's own wait for a name that never appears: five checks one
// second apart, with the platform's waiting line after each.
#include <unistd.h>

#include <regex>

#include <binder/IServiceManager.h>
#include <gtest/gtest.h>

#include "BinderWorld.h"

using namespace android;
using namespace koral::test;

TEST(GetServiceWait, MissingNameIsCheckedFiveTimesThenGivenUp) {
    BinderWorld world;
    OutputCapture out;
    EXPECT_EQ(nullptr, defaultServiceManager()->getService(String16("test.never")));
    ASSERT_TRUE(out.waitFor("Waiting for service test.never...", 5));
    const std::string text = out.text();
    const std::regex line("I/ServiceManager\\( " + std::to_string(getpid()) +
                          " [0-9]+\\): Waiting for service test\\.never\\.\\.\\.\n");
    const auto lines = std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator());
    EXPECT_EQ(5, lines) << text;
}

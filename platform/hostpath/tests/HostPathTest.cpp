/*
 * Runs hostPath over a table of root and path pairs, passing each root through the process
 * environment, which hostPath reads afresh on every call.
 */
#include <hostpath/HostPath.h>

#include <stdlib.h>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* root;  // nullptr: the variable is unset
    const char* fixed;
    const char* expected;
};

class HostPathTest : public ::testing::TestWithParam<Case> {
protected:
    // Runs after a failed expectation too, so a root set by one case can't reach later tests in
    // the same process.
    void TearDown() override { unsetenv(koral::kHostRootVariable); }
};

TEST_P(HostPathTest, ResolvesUnderTheRoot) {
    const Case& c = GetParam();
    if (c.root == nullptr) {
        // The variable may be inherited from the shell that started the tests, so the unset case
        // has to clear it.
        unsetenv(koral::kHostRootVariable);
    } else {
        setenv(koral::kHostRootVariable, c.root, 1);
    }
    EXPECT_EQ(c.expected, koral::hostPath(c.fixed));
}

// Root "/tmp/r//" loses both trailing slashes before "/x" is appended; "/" shrinks to nothing,
// leaving the fixed path unchanged; "a" gains a separating slash.
INSTANTIATE_TEST_SUITE_P(Paths, HostPathTest,
                         ::testing::Values(Case{nullptr, "/proc/cmdline", "/proc/cmdline"},
                                           Case{"", "/Customer/testpipe", "/Customer/testpipe"},
                                           Case{"/tmp/r", "/proc/cmdline", "/tmp/r/proc/cmdline"},
                                           Case{"/tmp/r/", "/Customer/testpipe", "/tmp/r/Customer/testpipe"},
                                           Case{"/tmp/r//", "/x", "/tmp/r/x"},
                                           Case{"/", "/proc/cmdline", "/proc/cmdline"},
                                           Case{"rel", "/a/b", "rel/a/b"},
                                           Case{"/tmp/r", "a", "/tmp/r/a"}));

}  // namespace

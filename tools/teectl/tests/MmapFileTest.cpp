// A memory-map file that cannot be read is named with the reason, as a
// failure to reach the secure world, not as a wrong command line.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "securefixture/RunTool.h"

namespace {

using securefixture::runTool;
using securefixture::ToolResult;

TEST(TeectlMmapFile, AMissingFileIsNamedWithItsReasonAndNoUsage)
{
    const std::string missing = "/nonexistent/mmap.ini";
    const struct {
        const char *how;
        std::vector<std::string> argv;
        const char *environment;
    } cases[] = {
        {"-m", {TEECTL_BINARY, "-m", missing, "open", "commonTA"}, nullptr},
        {"SECURE_SIM_MMAP", {TEECTL_BINARY, "open", "commonTA"}, missing.c_str()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        if (c.environment)
            setenv("SECURE_SIM_MMAP", c.environment, 1);
        const ToolResult r = runTool(c.argv);
        unsetenv("SECURE_SIM_MMAP");
        EXPECT_EQ(3, r.exitCode);
        EXPECT_EQ("teectl: memory-map file " + missing + ": No such file or directory\n", r.err);
        EXPECT_EQ("", r.out);
    }
}

}  // namespace

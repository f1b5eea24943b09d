/*
 * Checks that a tail opened by path goes on giving whole lines while the file under it is moved,
 * truncated or removed. Each case opens the tail on a file with old content, reads one new line,
 * replaces the file and compares the next two reads.
 */
#include "FileTail.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace atctl {
namespace {

using Lines = std::vector<std::string>;

// Append mode creates a missing file, which is how the cases put a new log at the path after a
// move or removal.
void append(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::app) << text << std::flush;
}

// The log as it is replaced under the tail, with what the tail must read.
struct Replacement {
    const char* name;
    // Runs between two calls of newLines(), so the tail meets the old file's end and the new file
    // in one read.
    std::function<void(const std::string& path)> replace;
    Lines read;
};

TEST(FileTailTest, FollowsTheFileAtThePathAsItIsRotatedOrTruncated) {
    const Replacement cases[] = {
            {"moved away, a new one in its place",
             [](const std::string& path) {
                 append(path, "old end\n");
                 ASSERT_EQ(0, rename(path.c_str(), (path + ".1").c_str()));
                 append(path, "new 1\nnew 2\n");
             },
             {"old end", "new 1", "new 2"}},
            {"truncated and written again",
             [](const std::string& path) {
                 ASSERT_EQ(0, truncate(path.c_str(), 0));
                 append(path, "after\n");
             },
             {"after"}},
            {"removed, a new one in its place",
             [](const std::string& path) {
                 ASSERT_EQ(0, unlink(path.c_str()));
                 append(path, "fresh\n");
             },
             {"fresh"}},
            // A line the old file did not finish is not glued to the new one's first.
            {"moved in the middle of a line",
             [](const std::string& path) {
                 // Has no newline, so it is not yet a line and is dropped with the old file.
                 append(path, "half");
                 ASSERT_EQ(0, rename(path.c_str(), (path + ".1").c_str()));
                 append(path, "whole\n");
             },
             {"whole"}},
            {"moved away, no new one yet",
             [](const std::string& path) {
                 append(path, "last\n");
                 ASSERT_EQ(0, rename(path.c_str(), (path + ".1").c_str()));
             },
             {"last"}},
    };
    for (const Replacement& c : cases) {
        char folder[] = "/tmp/atctl-tail-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        const std::string path = std::string(folder) + "/log";
        // Longer than anything written after the truncation, so the file is then shorter than the
        // place the tail had reached.
        append(path, "before the start\nmore of it, longer than what comes after\n");
        FileTail tail;
        std::string error;
        ASSERT_TRUE(tail.open(path, &error)) << error;
        append(path, "first\n");
        EXPECT_EQ(Lines{"first"}, tail.newLines()) << c.name;
        c.replace(path);
        EXPECT_EQ(c.read, tail.newLines()) << c.name;
        // Where no new log was made, this creates it, and the tail has to find a file that was
        // missing at the read before.
        append(path, "then\n");
        EXPECT_EQ(Lines{"then"}, tail.newLines()) << c.name;
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
}  // namespace atctl

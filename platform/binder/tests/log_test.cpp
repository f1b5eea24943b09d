// The system's log line format on standard output.
#include <android/log.h>
#include <dlfcn.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// Runs fn with standard output redirected into a pipe and returns what it printed.
template <typename Fn>
std::string captured(Fn fn) {
    // Text already buffered is flushed first, so it goes to the real standard output and not into
    // the capture.
    fflush(stdout);
    int fds[2];
    EXPECT_EQ(0, pipe(fds));
    const int saved = dup(1);
    dup2(fds[1], 1);
    close(fds[1]);
    fn();
    // The pipe is read only after fn has returned, so fn must print less than the pipe can hold or
    // its write would block.
    fflush(stdout);
    // Putting the saved descriptor back also closes the last write end of the pipe. Without that
    // the read loop below would never see end of file.
    dup2(saved, 1);
    close(saved);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    return out;
}

// The tag is padded on the left to eight columns and never cut, so the nine letters of "TvManager"
// appear whole. The ids are those of the calling thread, so call this from the thread that logs.
std::string prefix(char letter, const char* tag) {
    char buf[128];
    snprintf(buf, sizeof buf, "%c/%8s( %d %d): ", letter, tag, getpid(), static_cast<int>(syscall(SYS_gettid)));
    return buf;
}

TEST(LogLine, PriorityLetters) {
    const struct {
        int prio;
        char letter;
    } cases[] = {{0, 'X'}, {1, 'X'}, {2, 'V'}, {3, 'D'}, {4, 'I'}, {5, 'W'}, {6, 'E'}, {7, 'F'}, {8, 'X'}, {-1, 'X'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prio);
        const std::string out = captured([&] { __android_log_print(c.prio, "TvManager", "n=%d", 3); });
        EXPECT_EQ(prefix(c.letter, "TvManager") + "n=3\n", out);
    }
}

TEST(LogLine, ShortTagIsRightAlignedInEightColumns) {
    const std::string out = captured([] { __android_log_write(ANDROID_LOG_WARN, "ab", "x"); });
    EXPECT_EQ(prefix('W', "ab") + "x\n", out);
    // The six spaces are spelled out here, so the check does not lean on the format string in
    // prefix().
    EXPECT_NE(std::string::npos, out.find("W/      ab( "));
}

TEST(LogLine, MessageIsSplitAtLineEnds) {
    // Four lines come out: the doubled line end gives an empty line, but the final one adds none.
    const std::string out = captured([] { __android_log_print(ANDROID_LOG_ERROR, "T", "a\nb\n\nc\n"); });
    const std::string p = prefix('E', "T");
    EXPECT_EQ(p + "a\n" + p + "b\n" + p + "\n" + p + "c\n", out);
}

TEST(LogLine, LongLinesAreCutInto127Characters) {
    const std::string text(300, 'x');
    // 300 characters become 127 + 127 + 46, and "end" starts a line of its own.
    const std::string out = captured([&] { __android_log_print(ANDROID_LOG_INFO, "T", "%s\nend", text.c_str()); });
    const std::string p = prefix('I', "T");
    EXPECT_EQ(p + std::string(127, 'x') + "\n" + p + std::string(127, 'x') + "\n" + p + std::string(46, 'x') +
                  "\n" + p + "end\n",
              out);
}

TEST(LogLine, EmptyMessageIsOneEmptyLine) {
    const std::string out = captured([] { __android_log_write(ANDROID_LOG_DEBUG, "T", ""); });
    EXPECT_EQ(prefix('D', "T") + "\n", out);
}

TEST(LogLine, TheRuntimesLogCallTakesPrecedenceOverLiblogs) {
    // What libutils and every other library binds to is the first definition in load order.
    void* runtime = dlopen("libbinder.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD yields a handle only if the library is already loaded. Where RTLD_DEFAULT is
    // itself null, going on with a null handle would compare a lookup with itself.
    ASSERT_NE(nullptr, runtime);
    void* ours = dlsym(runtime, "__android_log_print");
    EXPECT_NE(nullptr, ours);
    EXPECT_EQ(ours, dlsym(RTLD_DEFAULT, "__android_log_print"));
    dlclose(runtime);
}

}  // namespace

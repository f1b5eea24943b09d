// The JSON trace when the file cannot take a whole line (a full disk, here
// the file size limit): whole lines or none, and a word about the loss.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Tracer.h"

namespace tvsim {
namespace {

size_t occurrences(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

TEST(JsonTraceTest, LinesThatCannotGoWholeAreLostWholeAndTheLossIsToldOnce) {
    char dir[] = "/tmp/tvsim-trace-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string path = std::string(dir) + "/trace.json";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_LE(0, fd);
    TvState* state = createSharedState(defaultScenario());
    ASSERT_NE(nullptr, state);
    Tracer::setJsonOutput(fd, *state);
    const Tracer tracer("ChannelManager", false);
    const nlohmann::json args = nlohmann::json::array({100000, 2, 3});

    signal(SIGXFSZ, SIG_IGN);  // past the limit a write fails or is cut short, as on a full disk
    rlimit before;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &before));
    testing::internal::CaptureStderr();
    tracer.eventPosted("EVENT_FIRST", args, 1);
    struct stat st;
    ASSERT_EQ(0, fstat(fd, &st));
    rlimit full = before;
    full.rlim_cur = rlim_t(st.st_size) + 20;  // room for a part of the next line only
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &full));
    tracer.eventPosted("EVENT_TORN", args, 1);
    tracer.eventPosted("EVENT_TORN_AGAIN", args, 1);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &before));  // space again
    tracer.eventPosted("EVENT_AFTER", args, 1);
    const std::string said = testing::internal::GetCapturedStderr();
    signal(SIGXFSZ, SIG_DFL);

    std::ifstream in(path);
    std::vector<std::string> events;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(value.is_discarded()) << line;
        events.push_back(value["event"]);
    }
    EXPECT_EQ((std::vector<std::string>{"EVENT_FIRST", "EVENT_AFTER"}), events);
    EXPECT_EQ(1u, occurrences(said, "tvsim: the JSON trace loses lines until it can be written again: ")) << said;
    EXPECT_EQ(1u, occurrences(said, "tvsim: the JSON trace is written again; 2 lines were lost\n")) << said;

    close(fd);
    unlink(path.c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace tvsim

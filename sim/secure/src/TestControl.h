// The test control: answers that tests script for any application, the log
// of requests the secure world received, and the overlap count (requests that
// arrived while another exchange was still open, or whose data changed under
// them). Driven by JSON requests over the mailbox socket.
#ifndef SECURESIM_TESTCONTROL_H
#define SECURESIM_TESTCONTROL_H

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace securesim {

struct ScriptedAnswer {
    std::string ta = "*";  // application name, "*" for every one
    int command = -1;      // -1 for every command
    std::optional<std::uint8_t> status;  // given: the application does not run
    std::optional<std::vector<std::uint8_t>> data;
    std::optional<std::uint32_t> resultAddr;
    std::optional<std::uint32_t> resultLen;
    std::uint32_t delayMs = 0;
    bool noAnswer = false;
    std::uint32_t times = 0;  // 0: until cleared
};

struct RequestRecord {
    std::string ta;
    std::uint8_t msgClass = 0;
    std::uint8_t command = 0;
    std::uint16_t session = 0;
    std::uint32_t addr = 0;
    std::uint32_t len = 0;
    std::vector<std::uint8_t> input;  // the first kInputKept bytes
    pid_t pid = 0;
};

class TestControl {
public:
    static constexpr std::size_t kInputKept = 512;
    static constexpr std::size_t kRecordsKept = 32;

    // The scripted answer for a request, if any; counts down limited answers.
    std::optional<ScriptedAnswer> take(const std::string &ta, std::uint8_t command);
    void record(RequestRecord rec);
    void noteOverlap() { ++mOverlaps; }

    // Serves one control request; `live` adds the state other parts own.
    std::string handle(const std::string &request, const std::function<nlohmann::json()> &live);

private:
    nlohmann::json dispatch(const nlohmann::json &req, const std::function<nlohmann::json()> &live);
    void setAnswer(const nlohmann::json &req);
    nlohmann::json requestsJson() const;

    std::vector<ScriptedAnswer> mAnswers;
    std::deque<RequestRecord> mRecords;
    std::uint64_t mRequestCount = 0;
    std::uint64_t mOverlaps = 0;
};

}  // namespace securesim

#endif

// Test fixture: starts a private secure-world simulator (securesimd) in a
// temporary folder, points this process (and the children it forks) at it
// through SECURE_SIM_MEM / SECURE_SIM_MBX / SECURE_SIM_MMAP, and drives its
// test control. Stopping it (or destroying the object) removes everything.
//
// The client library reads the memory-map file from its exported path list;
// a test copies mmapPath() there before initialising it.
#ifndef SECUREFIXTURE_SECURESIM_H
#define SECUREFIXTURE_SECURESIM_H

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace securefixture {

// Application names the simulator serves. Any other name that begins with
// "test" is a test application too, each (by its first 8 characters) with a
// class of its own.
inline constexpr const char *kCommonTA = "commonTA";
inline constexpr const char *kSecureStoreTA = "secstore";
inline constexpr const char *kTestTA = "testTA";

struct SimOptions {
    std::uint32_t windowAddr = 0x09400000;  // as the memory-map file gives it
    std::uint32_t windowLen = 0x00100000;
    int miu = 0;                            // 1: the window lies 0x40000000 higher
    std::string storeRoot;                  // secure files only below it; empty: anywhere
    std::string deviceKeyHex;               // 64 hex digits; empty: a fresh random key
    bool verbose = false;                   // the simulator logs each exchange on stderr
    unsigned maxFiles = 0;                  // the simulator's descriptor limit; 0: this process's
};

// A scripted answer of any application (`ta` "*" for all) to a command
// (`command` -1 for all). With `status`, the application does not run: the
// reply carries that status and `data` (placed at the end of the window) or
// no result. Without it, the application answers itself and only the delay
// and the overrides apply. `times` 0 keeps the answer until cleared.
struct Answer {
    std::string ta = "*";
    int command = -1;
    std::optional<std::uint8_t> status;
    std::optional<std::vector<std::uint8_t>> data;
    std::optional<std::uint32_t> resultAddr;  // raw override of the reply's address
    std::optional<std::uint32_t> resultLen;   // raw override of the reply's length
    std::uint32_t delayMs = 0;
    bool noAnswer = false;
    std::uint32_t times = 0;
};

// A request as the secure world received it (the newest 32 are kept).
struct Request {
    std::string ta;  // empty for a class nobody serves
    std::uint8_t msgClass = 0;
    std::uint8_t command = 0;
    std::uint16_t session = 0;
    std::uint32_t addr = 0;
    std::uint32_t len = 0;
    std::vector<std::uint8_t> input;  // the first 512 bytes of the request data
    pid_t pid = 0;
};

struct Stats {
    std::uint64_t overlaps = 0;     // exchanges that overlapped another one
    std::uint64_t requests = 0;     // requests received in all
    std::uint64_t inFlight = 0;     // requests whose reply is still to come
    std::uint64_t connections = 0;  // open client links
    bool avLocked = false;          // commonTA's AV buffer state
};

class SecureSim {
public:
    // Starts the simulator and waits until it serves; throws std::runtime_error.
    explicit SecureSim(SimOptions options = {});
    ~SecureSim();
    SecureSim(const SecureSim &) = delete;
    SecureSim &operator=(const SecureSim &) = delete;

    const std::string &dir() const { return mDir; }
    const std::string &memPath() const { return mMemPath; }
    const std::string &mbxPath() const { return mMbxPath; }
    const std::string &mmapPath() const { return mMmapPath; }
    std::uint32_t windowPhys() const;  // physical start of the window
    std::uint32_t windowLen() const { return mOptions.windowLen; }
    pid_t pid() const { return mPid; }

    void setAnswer(const Answer &answer);
    void clearAnswers();
    std::vector<Request> requests();
    void clearRequests();
    Stats stats();
    // One raw JSON request of the test control; returns the JSON reply.
    std::string control(const std::string &request);

    // SIGTERM and wait; true when the simulator ended cleanly. Idempotent.
    bool stop();
    // SIGKILL and wait: the simulator dies mid-work and leaves its files behind.
    void kill();
    // Starts the simulator again on the same paths, after stop() or kill().
    void restart();

private:
    void start();
    int reap();  // wait status, or -1
    void exportEnvironment();
    void restoreEnvironment();

    SimOptions mOptions;
    std::string mDir;
    std::string mMemPath;
    std::string mMbxPath;
    std::string mMmapPath;
    pid_t mPid = -1;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSavedEnv;
};

}  // namespace securefixture

#endif

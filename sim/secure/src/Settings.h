// What the simulator is told at start: paths, the window it offers, the device
// key and the storage root. Command-line options win over the environment.
#ifndef SECURESIM_SETTINGS_H
#define SECURESIM_SETTINGS_H

#include <cstdint>
#include <optional>
#include <string>

namespace securesim {

struct Settings {
    std::string dir;
    std::string memPath;
    std::string mbxPath;
    std::string mmapPath;
    std::uint32_t windowAddr = 0x09400000;  // as the memory-map file gives it
    std::uint32_t windowLen = 0x00100000;
    int miu = 0;
    std::string deviceKeyHex;   // from SECURE_SIM_DEVICE_KEY
    std::string deviceKeyFile;  // --device-key-file; default <dir>/device.key
    bool createDeviceKey = false;  // a missing key file is made (the default file, or on request)
    std::string storeRoot;      // empty: secure files may live anywhere
    int readyFd = -1;
    bool verbose = false;

    // Physical address of the window: memory unit 1 lies 0x40000000 higher.
    std::uint64_t windowPhys() const { return windowAddr + (miu == 1 ? 0x40000000ull : 0); }
};

constexpr std::uint32_t kUpdateAreaStart = 0x8F00000;
constexpr std::uint32_t kUpdateAreaLen = 0x300000;

// Parses the command line over the environment; on error returns nothing and
// sets `error`.
std::optional<Settings> parseSettings(int argc, char **argv, std::string &error);
const char *usageText();

}  // namespace securesim

#endif

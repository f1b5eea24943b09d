/*
 * Builds the settings from the command line, the environment and defaults. parseSettings first
 * walks the arguments, keeping the path options in local strings, and fills in the remaining paths
 * only after the loop, when the base folder is known. The window is checked last, on the final
 * values. Any failure returns nothing and leaves its reason in the error string.
 */
#include "Settings.h"

#include <securesim/Wire.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdlib>
#include <cstring>

namespace securesim {

namespace {

bool parseNumber(const char *text, std::uint64_t max, std::uint64_t &out)
{
    // strtoull sets errno on overflow but does not clear it on success, so a leftover value would
    // reject a good number.
    errno = 0;
    char *end = nullptr;
    // Base 0 lets the prefix choose the notation: 0x10 is 16, 010 is 8 and 10 is ten. An empty
    // text or trailing characters, as in 10k, fail the test below.
    unsigned long long v = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || v > max)
        return false;
    out = v;
    return true;
}

std::string envOr(const char *name, const std::string &fallback)
{
    const char *v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? v : fallback;
}

bool validWindow(const Settings &s, std::string &error)
{
    if (s.windowLen == 0) {
        error = "the window length must not be 0";
        return false;
    }
    // The end is exclusive, so a window may finish exactly at 4 GiB: physical start 0xFFF00000
    // with length 0x100000 is accepted, and one byte more is not.
    if (s.windowPhys() + s.windowLen > 0x100000000ull) {
        error = "the window must lie below 4 GiB";
        return false;
    }
    return true;
}

}  // namespace

const char *usageText()
{
    return "usage: securesimd [options]\n"
           "  --dir DIR              folder of the default paths (SECURE_SIM_DIR)\n"
           "  --mem PATH             physical memory file (SECURE_SIM_MEM)\n"
           "  --mbx PATH             mailbox socket (SECURE_SIM_MBX)\n"
           "  --mmap PATH            memory-map file to write (SECURE_SIM_MMAP)\n"
           "  --window-addr ADDR     window address as the memory-map file gives it\n"
           "  --window-len LEN       window length in bytes\n"
           "  --miu 0|1              memory unit of the window\n"
           "  --device-key-file PATH device key: 64 hex digits (else SECURE_SIM_DEVICE_KEY,\n"
           "                         else <dir>/device.key, made at first start)\n"
           "  --create-device-key    make the --device-key-file with random bytes if it is missing\n"
           "  --store-root DIR       secure files only below DIR (SECURE_SIM_STORE_ROOT)\n"
           "  --ready-fd FD          write \"ready\\n\" to FD once serving\n"
           "  --verbose              log every exchange on standard error\n";
}

std::optional<Settings> parseSettings(int argc, char **argv, std::string &error)
{
    Settings s;
    std::string dir, mem, mbx, mmap;
    // The environment is read before the loop so that --store-root can override it.
    s.deviceKeyHex = envOr("SECURE_SIM_DEVICE_KEY", "");
    s.storeRoot = envOr("SECURE_SIM_STORE_ROOT", "");
    // This list tells an unknown option from one whose value is missing. A new option with a value
    // needs an entry here as well as a branch in the chain below; with the entry alone it ends in
    // the chain's final error.
    static const char *const kValued[] = {"--dir", "--mem", "--mbx", "--mmap", "--device-key-file", "--store-root",
                                          "--window-addr", "--window-len", "--miu", "--ready-fd"};
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--verbose" || opt == "--create-device-key") {
            (opt == "--verbose" ? s.verbose : s.createDeviceKey) = true;
            continue;
        }
        if (std::none_of(std::begin(kValued), std::end(kValued), [&](const char *known) { return opt == known; })) {
            error = "unknown option " + opt;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "option " + opt + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, so --dir --verbose sets
        // the folder to --verbose and does not turn logging on.
        const char *value = argv[++i];
        // Number parsing is part of the branch conditions, so a bad number matches no branch and
        // falls through to the error at the end. For example, --miu 2 exceeds its maximum of 1 and
        // is reported there.
        std::uint64_t n = 0;
        if (opt == "--dir")
            dir = value;
        else if (opt == "--mem")
            mem = value;
        else if (opt == "--mbx")
            mbx = value;
        else if (opt == "--mmap")
            mmap = value;
        else if (opt == "--device-key-file")
            s.deviceKeyFile = value;
        else if (opt == "--store-root")
            s.storeRoot = value;
        else if (opt == "--window-addr" && parseNumber(value, 0xFFFFFFFFu, n))
            s.windowAddr = static_cast<std::uint32_t>(n);
        else if (opt == "--window-len" && parseNumber(value, 0xFFFFFFFFu, n))
            s.windowLen = static_cast<std::uint32_t>(n);
        else if (opt == "--miu" && parseNumber(value, 1, n))
            s.miu = static_cast<int>(n);
        else if (opt == "--ready-fd" && parseNumber(value, 1 << 20, n))
            s.readyFd = static_cast<int>(n);
        else {
            error = "bad option or value: " + opt + " " + value;
            return std::nullopt;
        }
    }
    // Resolved after the loop, so --dir affects the default paths wherever it stands among the
    // arguments.
    s.dir = dir.empty() ? defaultDir() : dir;
    // Each path comes from its option, else its environment variable, else the base folder. An
    // empty option value counts as not given.
    s.memPath = !mem.empty() ? mem : envOr("SECURE_SIM_MEM", s.dir + "/mem");
    s.mbxPath = !mbx.empty() ? mbx : envOr("SECURE_SIM_MBX", s.dir + "/mbx.sock");
    s.mmapPath = !mmap.empty() ? mmap : envOr("SECURE_SIM_MMAP", s.dir + "/mmap.ini");
    // Only when neither a key file nor a key is given does the default file apply, and it may then
    // be created. A key file named explicitly is not marked for creation unless
    // --create-device-key asks for it.
    if (s.deviceKeyFile.empty() && s.deviceKeyHex.empty()) {
        s.deviceKeyFile = s.dir + "/device.key";
        s.createDeviceKey = true;
    }
    if (!validWindow(s, error))
        return std::nullopt;
    return s;
}

}  // namespace securesim

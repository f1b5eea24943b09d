#include "Commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "Hex.h"
#include "secbridge.h"

namespace teectl {
namespace {

constexpr uint32_t kDefaultReadCapacity = 64 * 1024;

int usage(const std::string &why)
{
    fprintf(stderr, "teectl: %s\n", why.c_str());
    return kExitUsage;
}

bool number(const std::string &text, uint32_t &out, const char *what)
{
    auto v = parseNumber(text);
    if (!v) {
        fprintf(stderr, "teectl: %s must be a number: %s\n", what, text.c_str());
        return false;
    }
    out = *v;
    return true;
}

std::string option(const Args &a, const std::string &name, const std::string &fallback = "")
{
    auto it = a.options.find(name);
    return it == a.options.end() ? fallback : it->second;
}

bool readWholeFile(const std::string &path, std::vector<uint8_t> &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "teectl: cannot read %s\n", path.c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeWholeFile(const std::string &path, const uint8_t *data, size_t len)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(len));
    if (!out) {
        fprintf(stderr, "teectl: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Shows the result or writes it to --out-file.
int deliver(const Args &a, const uint8_t *data, size_t len)
{
    std::string file = option(a, "out-file");
    if (!file.empty())
        return writeWholeFile(file, data, len) ? kExitOk : kExitFailed;
    printf("output %zu bytes\n%s", len, formatHex(data, len).c_str());
    return kExitOk;
}

int result(int r, const char *what)
{
    if (r == 1)
        return kExitOk;
    if (r == 0) {
        fprintf(stderr, "teectl: %s failed\n", what);
        return kExitFailed;
    }
    printf("status %d\n", r);
    return kExitStatus;
}

int runOpen(const Args &a)
{
    uint32_t n = 0;
    if (!TEEC_OpenSession(&n, a.operands[0].c_str())) {
        fprintf(stderr, "teectl: open %s failed\n", a.operands[0].c_str());
        return kExitFailed;
    }
    printf("session %u\n", n);
    return kExitOk;
}

int runClose(const Args &a)
{
    uint32_t n;
    if (!number(a.operands[0], n, "session"))
        return kExitUsage;
    return result(TEEC_CloseSession(n), "close");
}

int runFind(const Args &a)
{
    uint32_t n = 0;
    if (!TEEC_QuerySessionIDByName(a.operands[0].c_str(), &n)) {
        fprintf(stderr, "teectl: no session with %s\n", a.operands[0].c_str());
        return kExitFailed;
    }
    printf("session %u\n", n);
    return kExitOk;
}

const char *slotState(const TeecSessionInfo &s)
{
    if (s.u8Index == 0)
        return "free";
    return s.stTeecSsn.MagicID[0] ? "open" : "claimed";
}

int runList(const Args &)
{
    const auto *slots = reinterpret_cast<const TeecSessionInfo *>(gSharedMemory);
    printf("slot session state   class name\n");
    for (int k = 0; k < TEEC_SESSION_SLOTS; k++) {
        const TeecSessionInfo &s = slots[k];
        printf("%4d %7u %-7s 0x%02x  %.15s\n", k, s.u8Index, slotState(s), s.stTeecSsn.ClassID,
               s.stTeecSsn.ta_name);
    }
    return kExitOk;
}

bool memType(const std::string &text, uint8_t &out)
{
    static const struct { const char *name; uint8_t type; } kTypes[] = {
        {"none", E_TEEC_MEM_NONE}, {"phys", E_TEEC_MEM_INPUT}, {"phys-out", E_TEEC_MEM_OUTPUT},
        {"temp", E_TEEC_TEMP_MEM_INPUT}, {"temp-out", E_TEEC_TEMP_MEM_OUTPUT}};
    for (auto &t : kTypes) {
        if (text == t.name) {
            out = t.type;
            return true;
        }
    }
    auto v = parseNumber(text);
    if (!v || *v > 0xFF) {
        fprintf(stderr, "teectl: unknown memory type %s\n", text.c_str());
        return false;
    }
    out = static_cast<uint8_t>(*v);
    return true;
}

int runInvoke(const Args &a)
{
    uint32_t session, cmd;
    if (!number(a.operands[0], session, "session") || !number(a.operands[1], cmd, "command"))
        return kExitUsage;
    bool withOp = !a.options.empty();
    std::vector<uint8_t> in;
    if (a.options.count("in")) {
        auto bytes = parseHex(option(a, "in"));
        if (!bytes)
            return usage("--in takes hex bytes");
        in = *bytes;
    } else if (a.options.count("in-file") && !readWholeFile(option(a, "in-file"), in)) {
        return kExitFailed;
    }
    uint32_t capacity = 0;
    if (a.options.count("out") && !number(option(a, "out"), capacity, "--out"))
        return kExitUsage;
    TeecOperation op{};
    if (!memType(option(a, "in-type", in.empty() ? "none" : "temp"), op.stSrc.u8Flag) ||
        !memType(option(a, "out-type", capacity ? "temp-out" : "none"), op.stDest.u8Flag))
        return kExitUsage;
    std::vector<uint8_t> out(capacity);
    op.stSrc.u32Addr = reinterpret_cast<uintptr_t>(in.data());
    op.stSrc.u32Len = static_cast<uint32_t>(in.size());
    op.stDest.u32Addr = reinterpret_cast<uintptr_t>(out.data());
    op.stDest.u32Len = capacity;
    int r = TEEC_InvokeCommand(session, cmd, withOp ? &op : nullptr);
    if (r == 1 && capacity)
        return deliver(a, out.data(), op.stDest.u32Len);
    return result(r, "invoke");
}

int runRead(const Args &a)
{
    uint32_t session, capacity = kDefaultReadCapacity;
    if (!number(a.operands[0], session, "session") ||
        (a.options.count("cap") && !number(option(a, "cap"), capacity, "--cap")))
        return kExitUsage;
    std::vector<uint8_t> out(capacity);
    std::string drm = option(a, "drm");
    uint32_t n = a.options.count("drm")
                     ? TeecReadSFilewithDrmID(session, a.operands[1].c_str(), out.data(), capacity, drm.c_str())
                     : TeecReadSFile(session, a.operands[1].c_str(), out.data(), capacity);
    if (n == 0) {
        fprintf(stderr, "teectl: read %s failed\n", a.operands[1].c_str());
        return kExitFailed;
    }
    return deliver(a, out.data(), n);
}

int runWrite(const Args &a)
{
    uint32_t session;
    if (!number(a.operands[0], session, "session"))
        return kExitUsage;
    std::vector<uint8_t> data;
    if (!readWholeFile(a.operands[2], data))
        return kExitFailed;
    std::string drm = option(a, "drm");
    int r = a.options.count("drm")
                ? _TeecWriteSFile(session, a.operands[1].c_str(), data.data(), static_cast<uint32_t>(data.size()),
                                  drm.c_str())
                : TeecWriteSFile(session, a.operands[1].c_str(), data.data(), static_cast<uint32_t>(data.size()));
    return result(r, "write");
}

int runPass(const Args &a)
{
    uint32_t session;
    if (!number(a.operands[0], session, "session"))
        return kExitUsage;
    TeecPassSDataToTA(session, a.operands[1].c_str());
    return kExitOk;
}

// Re-encryption and verification answer with outcome codes, 1 meaning success.
int outcome(int code, const char *what)
{
    if (code == 1)
        return kExitOk;
    fprintf(stderr, "teectl: %s failed, outcome %d\n", what, code);
    return kExitFailed;
}

int runReencrypt(const Args &a)
{
    uint32_t session, cmd = 15;
    if (!number(a.operands[0], session, "session") ||
        (a.options.count("cmd") && !number(option(a, "cmd"), cmd, "--cmd")))
        return kExitUsage;
    return outcome(ReEncrypt(session, a.operands[1].c_str(), a.operands[2].c_str(), cmd), "re-encryption");
}

int runVerify(const Args &a)
{
    return outcome(_VerifyTempFile(a.operands[0].c_str()), "verification");
}

int runLock(const Args &) { return result(LockAVBuffer(), "lock"); }
int runUnlock(const Args &) { return result(UnLockAVBuffer(), "unlock"); }

int runDump(const Args &)
{
    TeecDumpUpdateArea();
    return kExitOk;
}

const Command kCommands[] = {
    {"open", "open NAME", "open a session with the trusted application NAME; prints its number", 1, 1, runOpen},
    {"close", "close SESSION", "close a session (its slot is freed even when the application refuses)", 1, 1,
     runClose},
    {"find", "find NAME", "print the number of the open session with NAME", 1, 1, runFind},
    {"list", "list", "show the ten slots of the session table", 0, 0, runList},
    {"invoke", "invoke SESSION CMD [--in HEX | --in-file F] [--in-type T] [--out CAP] [--out-type T] [--out-file F]",
     "run command CMD; types: none phys phys-out temp temp-out or a number", 2, 2, runInvoke},
    {"read", "read SESSION PATH [--drm ID] [--cap N] [--out-file F]",
     "hand the secure file PATH to the application and show what it returns", 2, 2, runRead},
    {"write", "write SESSION PATH DATAFILE [--drm ID]", "have the application store DATAFILE under PATH", 3, 3,
     runWrite},
    {"pass", "pass SESSION PATH", "hand PATH to the application, expecting no answer", 2, 2, runPass},
    {"reencrypt", "reencrypt SESSION PATH DRMID [--cmd N]", "re-encrypt PATH in place, then verify it", 3, 3,
     runReencrypt},
    {"verify", "verify PATH", "check that PATH carries the secure-store magic", 1, 1, runVerify},
    {"lock", "lock", "lock the audio/video buffers", 0, 0, runLock},
    {"unlock", "unlock", "unlock the audio/video buffers", 0, 0, runUnlock},
    {"dump", "dump", "dump the start of the secure update area", 0, 0, runDump},
};

}  // namespace

const Command *findCommand(const std::string &name)
{
    for (const auto &c : kCommands) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

std::string usageText()
{
    std::string text =
        "usage: teectl [-m MMAPFILE] [-d LEVEL] COMMAND [ARGS]\n"
        "  -m MMAPFILE  memory-map file to read (default: $SECURE_SIM_MMAP, else the system's)\n"
        "  -d LEVEL     debug level for this run: 1 error, 2, 4 trace, 8 debug, 16 dump\n"
        "commands:\n";
    for (const auto &c : kCommands)
        text += "  " + std::string(c.synopsis) + "\n      " + c.help + "\n";
    text += "exit codes: 0 success, 1 refused or failed, 2 usage, 3 initialisation failed,\n"
            "            4 the application answered with its own status (printed)\n";
    return text;
}

}  // namespace teectl

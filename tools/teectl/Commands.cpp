/*
 * Carries out the teectl commands. One table ties each command word to its help, its operand and
 * option kinds and its handler; findCommand looks entries up, and usageText prints them. Handlers
 * index the operands and unwrap parsed values without testing them, so they may run only after
 * checkArgs has accepted the line for the same entry. Each calls the library and turns the answer
 * into an exit code, with results on stdout and reasons for failure on stderr.
 */
#include "Commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "Failure.h"
#include "Hex.h"
#include "secbridge.h"

namespace teectl {
namespace {

// Room offered to the application by read when --cap is absent.
constexpr uint32_t kDefaultReadCapacity = 64 * 1024;

// Operands and option values were checked before the library started.
uint32_t number(const std::string &text)
{
    // Dereferences without a test, so a text that parseNumber refuses must never get here.
    return *parseNumber(text);
}

// The fallback stands in only for an absent option; one given with an empty value returns that
// empty value.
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
    // Without a file name the bytes go to stdout as hex, after a line with their count.
    printf("output %zu bytes\n%s", len, formatHex(data, len).c_str());
    return kExitOk;
}

// `what` is the command and its operands as typed; `cause` the result code that says why.
int failed(const std::string &what, uint32_t cause)
{
    fprintf(stderr, "teectl: %s failed: %s\n", what.c_str(), resultText(cause).c_str());
    return kExitFailed;
}

// `cause` was read before the call, since a failed command may change what it looked at
// (a refused close still frees its slot); 0 when nothing stood in the way.
int result(int r, const std::string &what, uint32_t cause)
{
    // The library's answer has three cases: 1 is success, 0 is a failure explained by the cause,
    // and anything else is the application's own status, which is printed and gets its own exit
    // code.
    if (r == 1)
        return kExitOk;
    if (r == 0)
        return failed(what, cause ? cause : kResultGeneric);
    printf("status %d\n", r);
    return kExitStatus;
}

// Rebuilds the command for error messages from its word and operands; options are left out.
std::string typed(const Args &a)
{
    std::string line = a.command;
    for (const auto &operand : a.operands)
        line += " " + operand;
    return line;
}

int runOpen(const Args &a)
{
    uint32_t n = 0;
    if (!TEEC_OpenSession(&n, a.operands[0].c_str()))
        return failed(typed(a), openFault(a.operands[0].c_str()));
    printf("session %u\n", n);
    return kExitOk;
}

int runClose(const Args &a)
{
    uint32_t session = number(a.operands[0]);
    // Must stay ahead of the close, which frees the slot even when it is refused; afterwards the
    // session would look faulty for the wrong reason.
    uint32_t cause = sessionFault(session);
    return result(TEEC_CloseSession(session), typed(a), cause);
}

int runFind(const Args &a)
{
    uint32_t n = 0;
    if (!TEEC_QuerySessionIDByName(a.operands[0].c_str(), &n))
        return failed(typed(a), kResultItemNotFound);
    printf("session %u\n", n);
    return kExitOk;
}

// A slot with a zero index is unused. One with an index but no magic yet is claimed, and it counts
// as open once the first magic byte is set.
const char *slotState(const TeecSessionInfo &s)
{
    if (s.u8Index == 0)
        return "free";
    return s.stTeecSsn.MagicID[0] ? "open" : "claimed";
}

// Slot k holds session k + 1: the number open prints and every command takes.
int runList(const Args &)
{
    const auto *slots = reinterpret_cast<const TeecSessionInfo *>(gSharedMemory);
    printf("session state   class name\n");
    for (int k = 0; k < TEEC_SESSION_SLOTS; k++) {
        const TeecSessionInfo &s = slots[k];
        // The precision in %.15s stops the print after 15 characters, even if the name has no
        // terminator by then.
        printf("%7d %-7s 0x%02x  %.15s\n", k + 1, slotState(s), s.stTeecSsn.ClassID, s.stTeecSsn.ta_name);
    }
    return kExitOk;
}

// Only the options that shape the operation record make one; --out-file alone does not.
bool takesOperation(const Args &a)
{
    for (const char *name : {"in", "in-file", "in-type", "out", "out-type"}) {
        if (a.options.count(name))
            return true;
    }
    return false;
}

int runInvoke(const Args &a)
{
    std::vector<uint8_t> in;
    // --in wins when --in-file is given too. An unreadable file ends the command before anything
    // is sent.
    if (a.options.count("in"))
        in = *parseHex(option(a, "in"));
    else if (a.options.count("in-file") && !readWholeFile(option(a, "in-file"), in))
        return kExitFailed;
    uint32_t capacity = a.options.count("out") ? number(option(a, "out")) : 0;
    TeecOperation op{};
    // The types follow from the data unless they are given: two input bytes with --out 16 make a
    // temp source of length 2 and a temp-out target of capacity 16. No input or a capacity of 0
    // gives none.
    op.stSrc.u8Flag = *parseMemType(option(a, "in-type", in.empty() ? "none" : "temp"));
    op.stDest.u8Flag = *parseMemType(option(a, "out-type", capacity ? "temp-out" : "none"));
    std::vector<uint8_t> out(capacity);
    // The record holds bare addresses into in and out, so neither vector may be resized or
    // destroyed before the call returns.
    op.stSrc.u32Addr = reinterpret_cast<uintptr_t>(in.data());
    op.stSrc.u32Len = static_cast<uint32_t>(in.size());
    op.stDest.u32Addr = reinterpret_cast<uintptr_t>(out.data());
    op.stDest.u32Len = capacity;
    uint32_t session = number(a.operands[0]);
    // A fault found here does not stop the call. It is kept only to explain an answer of 0, and a
    // session fault takes precedence over one in the operation.
    uint32_t cause = sessionFault(session);
    if (!cause && takesOperation(a))
        cause = operationFault(op);
    // The application gets a null operation when no shaping option was given. With --out 0 it
    // still gets a record, though one of type none.
    int r = TEEC_InvokeCommand(session, number(a.operands[1]), takesOperation(a) ? &op : nullptr);
    // Output is shown only on success and when room was asked for; other answers go through
    // result, which prints nothing on success.
    if (r == 1 && capacity)
        return deliver(a, out.data(), op.stDest.u32Len);
    return result(r, typed(a), cause);
}

int runRead(const Args &a)
{
    uint32_t session = number(a.operands[0]);
    uint32_t capacity = a.options.count("cap") ? number(option(a, "cap")) : kDefaultReadCapacity;
    std::vector<uint8_t> out(capacity);
    std::string drm = option(a, "drm");
    uint32_t cause = sessionFault(session);
    // The presence of --drm picks the call, not its value, so an empty ID still takes the DRM
    // variant.
    uint32_t n = a.options.count("drm")
                     ? TeecReadSFilewithDrmID(session, a.operands[1].c_str(), out.data(), capacity, drm.c_str())
                     : TeecReadSFile(session, a.operands[1].c_str(), out.data(), capacity);
    // Zero bytes is the sign of failure here, so the session fault read before the call gives the
    // reason, or a generic one if there was none.
    if (n == 0)
        return failed(typed(a), cause ? cause : kResultGeneric);
    return deliver(a, out.data(), n);
}

int runWrite(const Args &a)
{
    uint32_t session = number(a.operands[0]);
    std::vector<uint8_t> data;
    // The data is loaded before the library is called, so an unreadable file leaves the secure
    // store untouched.
    if (!readWholeFile(a.operands[2], data))
        return kExitFailed;
    std::string drm = option(a, "drm");
    uint32_t cause = sessionFault(session);
    int r = a.options.count("drm")
                ? _TeecWriteSFile(session, a.operands[1].c_str(), data.data(), static_cast<uint32_t>(data.size()),
                                  drm.c_str())
                : TeecWriteSFile(session, a.operands[1].c_str(), data.data(), static_cast<uint32_t>(data.size()));
    return result(r, typed(a), cause);
}

int runPass(const Args &a)
{
    TeecPassSDataToTA(number(a.operands[0]), a.operands[1].c_str());
    return kExitOk;
}

// Re-encryption and verification answer with outcome codes, 1 meaning success.
int outcome(int code, const char *what)
{
    if (code == 1)
        return kExitOk;
    // Unlike result, every code but 1 is a failure here, 0 included. The number is printed but
    // never becomes the application status exit code.
    fprintf(stderr, "teectl: %s failed, outcome %d\n", what, code);
    return kExitFailed;
}

int runReencrypt(const Args &a)
{
    uint32_t cmd = a.options.count("cmd") ? number(option(a, "cmd")) : 15;
    return outcome(ReEncrypt(number(a.operands[0]), a.operands[1].c_str(), a.operands[2].c_str(), cmd),
                   "re-encryption");
}

int runVerify(const Args &a)
{
    return outcome(_VerifyTempFile(a.operands[0].c_str()), "verification");
}

// Each opens a short session of its own with the common application.
int runBufferLock(const Args &a, int (*call)())
{
    int r = call();
    // An answer of 0 is explained by asking why commonTA would not open, since the caller has no
    // session number to examine. Other answers go through result.
    return r == 0 ? failed(typed(a), openFault("commonTA")) : result(r, typed(a), 0);
}

int runLock(const Args &a) { return runBufferLock(a, LockAVBuffer); }
int runUnlock(const Args &a) { return runBufferLock(a, UnLockAVBuffer); }

int runDump(const Args &)
{
    TeecDumpUpdateArea();
    return kExitOk;
}

// The fourth field has one kind letter per operand, and its length is the exact operand count:
// "stf" makes write demand a session, any text and a readable file. The fifth lists options as
// name:kind, parted by blanks. A handler that reads a new operand or option needs it added here,
// or checkArgs will refuse the line.
const Command kCommands[] = {
    {"open", "open NAME", "open a session with the trusted application NAME; prints its number", "t", "", true,
     runOpen},
    {"close", "close SESSION", "close a session (its slot is freed even when the application refuses)", "s", "",
     true, runClose},
    {"find", "find NAME", "print the number of the open session with NAME", "t", "", true, runFind},
    {"list", "list", "show the ten sessions of the session table and their state", "", "", true, runList},
    {"invoke", "invoke SESSION CMD [--in HEX | --in-file F] [--in-type T] [--out CAP] [--out-type T] [--out-file F]",
     "run command CMD; types: none phys phys-out temp temp-out or a number", "sn",
     "in:x in-file:f in-type:m out:n out-type:m out-file:t", true, runInvoke},
    {"read", "read SESSION PATH [--drm ID] [--cap N] [--out-file F]",
     "hand the secure file PATH to the application and show what it returns", "sf", "drm:t cap:n out-file:t", true,
     runRead},
    {"write", "write SESSION PATH DATAFILE [--drm ID]", "have the application store DATAFILE under PATH", "stf",
     "drm:t", true, runWrite},
    {"pass", "pass SESSION PATH", "hand PATH to the application, expecting no answer", "sf", "", true, runPass},
    {"reencrypt", "reencrypt SESSION PATH DRMID [--cmd N]", "re-encrypt PATH in place, then verify it", "sft",
     "cmd:n", true, runReencrypt},
    {"verify", "verify PATH", "check that PATH carries the secure-store magic", "t", "", false, runVerify},
    {"lock", "lock", "lock the audio/video buffers", "", "", true, runLock},
    {"unlock", "unlock", "unlock the audio/video buffers", "", "", true, runUnlock},
    {"dump", "dump", "dump the start of the secure update area", "", "", true, runDump},
};

}  // namespace

// Names must match exactly. The pointer leads into the static table, so it stays valid for the
// whole run and must not be freed; an unknown word gives null.
const Command *findCommand(const std::string &name)
{
    for (const auto &c : kCommands) {
        if (name == c.name)
            return &c;
    }
    return nullptr;
}

const char *usageLine()
{
    return "usage: teectl [-m MMAPFILE] [-d LEVEL] COMMAND [ARGS] (teectl --help lists the commands)";
}

std::string usageText()
{
    std::string text =
        "usage: teectl [-m MMAPFILE] [-d LEVEL] COMMAND [ARGS]\n"
        "  -m MMAPFILE  the simulator's memory-map file, whose folder also holds its socket and\n"
        "               memory (default: $SECURE_SIM_MMAP, else the system's)\n"
        "  -d LEVEL     debug level for this run: 1 error, 2, 4 trace, 8 debug, 16 dump\n"
        "SESSION is the number open prints, as the session column of list shows it (1 to 10).\n"
        "commands:\n";
    // The command list is built from the table, so a new entry shows up in the help without
    // further work here.
    for (const auto &c : kCommands)
        text += "  " + std::string(c.synopsis) + "\n      " + c.help + "\n";
    text += "exit codes: 0 success, 1 refused or failed, 2 usage, 3 the simulator cannot be reached\n"
            "            or the session table cannot be attached, 4 the application answered with\n"
            "            its own status (printed)\n";
    return text;
}

}  // namespace teectl

// teectl: talk to the secure world from a shell, through libsecbridge.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <securesim/Wire.h>

#include "ArgCheck.h"
#include "Args.h"
#include "Commands.h"
#include "hwdrv.h"
#include "secbridge.h"

namespace {

std::string dirName(const std::string &path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int usageError(const std::string &why, const char *usage)
{
    fprintf(stderr, "teectl: %s\n%s\n", why.c_str(), usage);
    return teectl::kExitUsage;
}

// The library reads its memory-map file from exported paths; a host points them elsewhere.
// Empty when the file is usable, else why not. A path too long is a usage error.
std::string chooseMmapFile(const teectl::Args &args, bool &usage)
{
    const char *path = args.mmapFile ? args.mmapFile->c_str() : std::getenv("SECURE_SIM_MMAP");
    usage = false;
    if (!path || !*path)
        return "";
    if (std::strlen(path) >= sizeof(TeecMmapIniArray[0])) {
        usage = true;
        return "memory-map path too long";
    }
    if (access(path, R_OK) != 0)
        return std::string("memory-map file ") + path + ": " + std::strerror(errno);
    std::snprintf(TeecMmapIniArray[0], sizeof(TeecMmapIniArray[0]), "%s", path);
    // The simulator keeps its socket and memory file next to the memory map it wrote.
    if (args.mmapFile)
        setenv("SECURE_SIM_DIR", dirName(*args.mmapFile).c_str(), 0);
    return "";
}

// Whether anything answers on the mailbox, before the library says less helpful things.
bool simulatorReachable()
{
    if (HwApi_MBX_Init(2, 0, 0) == 0)
        return true;
    fprintf(stderr, "teectl: cannot reach the secure simulator at %s\n", securesim::mailboxPath().c_str());
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help"))) {
        fputs(teectl::usageText().c_str(), stdout);
        return teectl::kExitOk;
    }
    std::string error;
    auto args = teectl::parseArgs(argc, argv, error);
    if (!args)
        return usageError(error, teectl::usageLine());
    const teectl::Command *command = teectl::findCommand(args->command);
    if (!command)
        return usageError("unknown command " + args->command, teectl::usageLine());
    error = teectl::checkArgs(*command, *args);
    if (!error.empty())
        return usageError(error, (std::string("usage: teectl ") + command->synopsis).c_str());
    bool usage = false;
    error = chooseMmapFile(*args, usage);
    if (!error.empty() && usage)
        return usageError(error, teectl::usageLine());
    if (!error.empty()) {
        fprintf(stderr, "teectl: %s\n", error.c_str());
        return teectl::kExitInitFailed;
    }
    if (args->debugLevel && !TEEC_SetDbgLevel(*args->debugLevel)) {
        fprintf(stderr, "teectl: debug level %u refused (at most 16)\n", *args->debugLevel);
        return teectl::kExitUsage;
    }
    if (command->needsSimulator && !simulatorReachable())
        return teectl::kExitInitFailed;
    if (!TEEC_Initialize()) {
        fprintf(stderr, "teectl: the session table cannot be attached\n");
        return teectl::kExitInitFailed;
    }
    int code = command->run(*args);
    fflush(stdout);
    TEEC_Finalize();
    return code;
}

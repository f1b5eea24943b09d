// teectl: talk to the secure world from a shell, through libsecbridge.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Args.h"
#include "Commands.h"
#include "secbridge.h"

namespace {

std::string dirName(const std::string &path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The library reads its memory-map file from exported paths; a host points them elsewhere.
bool chooseMmapFile(const teectl::Args &args)
{
    const char *path = args.mmapFile ? args.mmapFile->c_str() : std::getenv("SECURE_SIM_MMAP");
    if (!path || !*path)
        return true;
    if (std::strlen(path) >= sizeof(TeecMmapIniArray[0])) {
        fprintf(stderr, "teectl: memory-map path too long\n");
        return false;
    }
    std::snprintf(TeecMmapIniArray[0], sizeof(TeecMmapIniArray[0]), "%s", path);
    // The simulator keeps its socket and memory file next to the memory map it wrote.
    if (args.mmapFile)
        setenv("SECURE_SIM_DIR", dirName(*args.mmapFile).c_str(), 0);
    return true;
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
    const teectl::Command *command = args ? teectl::findCommand(args->command) : nullptr;
    if (args && !command)
        error = "unknown command " + args->command;
    if (command && (args->operands.size() < command->minOperands || args->operands.size() > command->maxOperands))
        error = std::string("usage: teectl ") + command->synopsis;
    if (!error.empty()) {
        fprintf(stderr, "teectl: %s\n%s", error.c_str(), teectl::usageText().c_str());
        return teectl::kExitUsage;
    }
    if (!chooseMmapFile(*args))
        return teectl::kExitUsage;
    if (args->debugLevel && !TEEC_SetDbgLevel(*args->debugLevel)) {
        fprintf(stderr, "teectl: debug level %u refused (at most 16)\n", *args->debugLevel);
        return teectl::kExitUsage;
    }
    if (!TEEC_Initialize()) {
        fprintf(stderr, "teectl: the session table cannot be attached\n");
        return teectl::kExitInitFailed;
    }
    int code = command->run(*args);
    fflush(stdout);
    TEEC_Finalize();
    return code;
}

// atagent: the auto-test agent. It runs only when the kernel was booted for
// testing, and then serves test commands from its pipe for ever.
#include <stdio.h>
#include <string.h>

#include <hostpath/HostPath.h>

#include "AT_CmdManager_ZENO.h"

int main(int /*argc*/, char** /*argv*/) {
    // The console is read line by line (a UART, or a driver following a file).
    setvbuf(stdout, nullptr, _IOLBF, 0);
    FILE* pFile = fopen(koral::hostPath("/proc/cmdline").c_str(), "r");
    if (pFile == nullptr) {
        puts("\nAUTO_TEST is Enable, but read cmdline FAIL!!\n");
        return 0;
    }
    char acCmdline[1024] = {0};
    if (fgets(acCmdline, sizeof acCmdline, pFile) == nullptr) acCmdline[0] = '\0';
    fclose(pFile);
    if (strstr(acCmdline, "autotest=true") == nullptr) return 0;
    AT_CmdManager_ZENO::GetInstance()->Start();
    return 0;
}

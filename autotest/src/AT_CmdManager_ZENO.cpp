/*
 * Brings the agent up and then serves as its command loop. Start registers the suites, connects
 * the services and enters CmdReceiver, which stays in its loop once the pipe is open. Each block
 * of bytes read goes to MainCmdHandler on the same thread, so the next read waits until that call
 * returns.
 */
#include "AT_CmdManager_ZENO.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <harness/AT_TestSuiteManager.h>
#include <hostpath/HostPath.h>

#include "AT_ServiceManager.h"
#include "AT_TestSuiteManager_ZENO.h"

namespace {

const char kPipePath[] = "/Customer/testpipe";
const mode_t kPipeMode = 0777;
// Must not exceed 255, because the byte count is handed on as a uint8_t: 128 fits, 256 would
// become 0. Being smaller than kCmdBufferSize, it also leaves zeros behind the command text.
const size_t kReadSize = 128;
const size_t kCmdBufferSize = 1024;
const unsigned int kIdleWaitSeconds = 1;

}  // namespace

AT_CmdManager* AT_CmdManager_ZENO::GetInstance() {
    // Made on first use without a lock. If the framework's slot is already filled, that manager is
    // returned instead.
    if (AT_CmdManager::m_instance == nullptr) AT_CmdManager::m_instance = new AT_CmdManager_ZENO();
    return AT_CmdManager::m_instance;
}

AT_CmdManager_ZENO::AT_CmdManager_ZENO() {}

AT_CmdManager_ZENO::~AT_CmdManager_ZENO() {}

AT_TestSuiteManager* AT_CmdManager_ZENO::CreateTestSuiteManager() { return AT_TestSuiteManager_ZENO::GetInstance(); }

void AT_CmdManager_ZENO::Start() {
    // The suites are registered before the loop starts, so they are in place when the first
    // command arrives.
    m_pTestSuiteManager = CreateTestSuiteManager();
    m_pTestSuiteManager->SetupAllTestSuite();
    // A service that cannot be connected does not stop the agent.
    AT_ServiceManager::GetInstance()->initService();
    AT_CmdManager::GetInstance()->CmdReceiver();
}

void AT_CmdManager_ZENO::createPipeFile() {
    const std::string pipe = koral::hostPath(kPipePath);
    // mkfifo fails if the path exists, so a pipe left by an earlier run has to go first.
    unlink(pipe.c_str());
    if (mkfifo(pipe.c_str(), kPipeMode) < 0) {
        puts("failed to make autotest fifo ");
    } else {
        puts("make autotest fifo OK ");
    }
}

void AT_CmdManager_ZENO::CmdReceiver() {
    char acCmdBuf[kCmdBufferSize];
    char acReadBuf[kReadSize];
    memset(acCmdBuf, 0, sizeof acCmdBuf);
    uint8_t u8RecvCount = 0;
    const std::string pipe = koral::hostPath(kPipePath);

    createPipeFile();
    // mkfifo reduces its mode by the process's umask; chmod sets the full mode, so writers under
    // other users can open the pipe.
    if (chmod(pipe.c_str(), kPipeMode) < 0) puts("failed to chmode! ");
    WriteLog("\n*KR*\n", false);
    WriteLog("KRSTART\n", false);
    WriteLog("%%KR%%\n", false);
    FlushLog();
    puts("Uart Auto Test Start");
    puts("######auto test loop start##########");

    // Blocks until a writer opens the other end.
    const int fd = open(pipe.c_str(), O_RDONLY);
    for (;;) {
        if (fd < 0) {
            puts("pipe file open failed! ");
            puts("AUTO TEST READ FAIL.........Break");
            break;
        }
        const ssize_t n = read(fd, acReadBuf, sizeof acReadBuf);
        // A failed read passes nothing on: an interrupted one is retried at
        // once, any other is told and waited out like an idle pipe.
        if (n < 0) {
            if (errno == EINTR) continue;
            printf("read autotest fifo failed: %s\n", strerror(errno));
            sleep(kIdleWaitSeconds);
            continue;
        }
        u8RecvCount = uint8_t(n);
        if (u8RecvCount != 0) {
            memcpy(acCmdBuf, acReadBuf, u8RecvCount);
            printf("get command %s\n", acCmdBuf);
            MainCmdHandler(acCmdBuf, u8RecvCount);
            u8RecvCount = 0;
            // Without this, a 5-byte command after a 20-byte one would be printed with 15 old
            // bytes behind it.
            memset(acCmdBuf, 0, sizeof acCmdBuf);
        } else {
            // A read of 0 bytes means no writer has the pipe open. The pause keeps the loop from
            // spinning, and the same descriptor serves the next writer.
            sleep(kIdleWaitSeconds);
        }
    }
    close(fd);
}

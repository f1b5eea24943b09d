/* Locking and unlocking of the audio/video buffers through the common application, each call
 * in a short session of its own. */
#include "teec_debug.h"

#define COMMON_TA_NAME        "commonTA"
#define TEEC_CMD_LOCK_AVBUF   13
#define TEEC_CMD_UNLOCK_AVBUF 14

static int run_in_own_session(uint32_t u32CmdID)
{
    uint32_t u32SessionNum = 0;
    if (!TEEC_OpenSession(&u32SessionNum, COMMON_TA_NAME)) {
        TEEC_ERROR("Open fail");
        return 0;
    }
    /* Any answer but an outright failure counts: the application's own statuses included. */
    if (TEEC_InvokeCommand(u32SessionNum, u32CmdID, NULL) == 0) {
        TEEC_CloseSession(u32SessionNum);
        TEEC_ERROR("Invoke command fail");
        return 0;
    }
    if (!TEEC_CloseSession(u32SessionNum)) {
        TEEC_ERROR("Close Session fail");
        return 0;
    }
    return 1;
}

int LockAVBuffer(void)
{
    return run_in_own_session(TEEC_CMD_LOCK_AVBUF);
}

int UnLockAVBuffer(void)
{
    return run_in_own_session(TEEC_CMD_UNLOCK_AVBUF);
}

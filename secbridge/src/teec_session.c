/* Start-up, shut-down and the life of a session: open by name, close by number, find by name. */
#include "teec_debug.h"

#include "hwdrv.h"
#include "pvlock.h"

#include <stdlib.h>
#include <string.h>

/* Drives a session from start-up to close. TEEC_Initialize has to run first, because it creates
   the semaphore and attaches the shared table that the slot functions need. Opening claims a slot
   but works on a private heap copy; once the application has accepted the open, _get_slot_number
   publishes class, name and magic ID in the slot and the copy is freed. Closing by number and
   finding by name work on the shared slot itself. */
#define TEEC_CMD_OPEN_SESSION  1
#define TEEC_CMD_CLOSE_SESSION 2
/* As many characters as _get_slot_number publishes; names that agree in their first 15 count as
   the same. */
#define TEEC_NAME_COMPARE_LEN  15
/* Lies outside the slot numbers, which run from 1 to 10, so it cannot be mistaken for a session. */
#define TEEC_NO_SESSION        0xFFFF

/* The return value is that of _Create_Shm alone: 1 with the table attached, 0 without. */
int TEEC_Initialize(void)
{
    TEEC_ALWAYS("\33[33m %s%s\33[0m\n", "libsecbridge.so ", "ChangeList: TEE-02.00.04.01");
    TEEC_TRACE("IN");
    /* Start-up goes on without a window: commands with input fail later instead. */
    _TeecGetPAAddr();
    _drvInit();
    /* Must come before the first TEEC_LOCK, which the next line takes. */
    SemID = CreateSemValue(1);
    TEEC_LOCK();
    teec_msg_init();
    TEEC_UNLOCK();
    int result = _Create_Shm();
    TEEC_TRACE("OK");
    return result;
}

/* Detaches this process and leaves the table as it is. Slot functions called afterwards find no
   table and fail until TEEC_Initialize attaches it again. */
int TEEC_Finalize(void)
{
    TEEC_TRACE("IN");
    int result = _Delete_Shm();
    TEEC_TRACE("OK");
    return result;
}

/* Prepares the private copy: magic ID, name, message handle and class. A magic ID that cannot be
   set is logged and the open continues, whereas a failed class query ends it. */
int _init_session(const char *name, TeecSession *pstSession)
{
    if (!name || !pstSession) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (!_set_magicID(pstSession))
        TEEC_ERROR("set magic ID fail");
    /* strncpy adds no terminator when the name fills its bound; the clear and the bound of one
       less leave a zero at the end. */
    memset(pstSession->ta_name, 0, sizeof(pstSession->ta_name));
    strncpy(pstSession->ta_name, name, TEEC_TA_NAME_LEN - 1);
    TEEC_DEBUG("AppName=%s\n", pstSession->ta_name);

    TEEC_LOCK();
    pstSession->u32MbxHandle = (uint32_t)teec_msg_open();
    int queried = teec_query_class_num((int)pstSession->u32MbxHandle, pstSession->ta_name,
                                       &pstSession->ClassID);
    TEEC_UNLOCK();
    /* Judged after the unlock because the failure path leads to abandon_open, whose calls take the
       lock again. */
    if (!queried) {
        TEEC_ERROR("query class number fail");
        return 0;
    }
    TEEC_DEBUG("pstSession->ta_name=%s\n", pstSession->ta_name);
    return 1;
}

/* Undoes a claim whose open did not complete: tell the secure side, free the slot. */
static void abandon_open(TeecSession *pstSession, uint32_t *pu32SessionNum)
{
    _closeSession(pstSession);
    _ReleaseSlotFromShm(pstSession->SessionID);
    *pu32SessionNum = 0;
    /* Comes last, since the two calls above still read the private copy. */
    _release_session_slot(pstSession);
    TEEC_TRACE("OK");
}

/* Returns 1 and a slot number, or 0. Each failure also sets the number to 0, which no session
   carries, except when the pointer for it is itself null. */
int TEEC_OpenSession(uint32_t *pu32SessionNum, const char *strAPP)
{
    TEEC_TRACE("IN");
    if (!pu32SessionNum) {
        TEEC_ERROR("pu32SessionNum is a null pointer");
        return 0;
    }
    if (!strAPP) {
        TEEC_ERROR("strAPP is a null pointer");
        *pu32SessionNum = 0;
        return 0;
    }
    TeecSession *pstTeecSsn = _get_free_session_slot();
    if (!pstTeecSsn) {
        TEEC_ERROR("get free session slot fail");
        *pu32SessionNum = 0;
        return 0;
    }
    if (!_init_session(strAPP, pstTeecSsn)) {
        TEEC_ERROR("init session fail");
        abandon_open(pstTeecSsn, pu32SessionNum);
        return 0;
    }
    if (_invoke_command(pstTeecSsn, TEEC_CMD_OPEN_SESSION, NULL) != 1) {
        TEEC_ERROR("invoke command fail");
        abandon_open(pstTeecSsn, pu32SessionNum);
        return 0;
    }
    *pu32SessionNum = (uint32_t)_get_slot_number(pstTeecSsn);
    TEEC_DEBUG("pstTeecSsn =%lx\n", (unsigned long)(uintptr_t)pstTeecSsn);
    TEEC_DEBUG("*pu32SessionId =%x\n", *pu32SessionNum);
    /* The copy has served its purpose: the number is out and the slot holds the published fields. */
    _release_session_slot(pstTeecSsn);
    TEEC_TRACE("OK");
    return 1;
}

/* Sends the close command and closes the message handle, even when the command failed. The slot is
   left claimed; both callers release it themselves. */
int _closeSession(TeecSession *pstSession)
{
    TEEC_DEBUG("u32SessionAddr=0x%lx\n", (unsigned long)(uintptr_t)pstSession);
    if (!pstSession) {
        TEEC_ERROR("wrong u32SessionAddr");
        return 0;
    }
    int result = _invoke_command(pstSession, TEEC_CMD_CLOSE_SESSION, NULL);
    if (result != 1)
        TEEC_ERROR("invoke command fail");
    TEEC_LOCK();
    teec_msg_close((int)pstSession->u32MbxHandle);
    TEEC_UNLOCK();
    if (result != 1) {
        TEEC_ERROR("fail");
        return 0;
    }
    TEEC_TRACE("OK");
    return 1;
}

/* The command needs the slot's contents, so it runs before _ReleaseSlotFromShm wipes them. The
   slot is freed even when 0 is returned, so a failed close cannot be repeated with the same
   number. */
int TEEC_CloseSession(uint32_t u32ArrayIndex)
{
    TEEC_TRACE("IN");
    TEEC_DEBUG("u32ArrayIndex=0x%x\n", u32ArrayIndex);
    TeecSession *pstSession = _get_slot_addr(u32ArrayIndex);
    TEEC_DEBUG("u32SessionAddr=0x%lx\n", (unsigned long)(uintptr_t)pstSession);
    if (!pstSession) {
        TEEC_ERROR("wrong u32SessionID");
        return 0;
    }
    int closed = _closeSession(pstSession);
    /* A session whose application refuses to close is forgotten all the same. */
    _ReleaseSlotFromShm(u32ArrayIndex);
    if (!closed) {
        TEEC_ERROR("close session fail");
        return 0;
    }
    TEEC_TRACE("OK");
    return 1;
}

/* Searches upwards, so the lowest slot wins: with the same name in slots 2 and 5 the answer is 2.
   An unknown name returns 0 and sets TEEC_NO_SESSION; a null argument returns 0 and writes
   nothing. */
int TEEC_QuerySessionIDByName(const char *name, uint32_t *pSessionID)
{
    if (!name) {
        TEEC_ERROR("name is a null pointer");
        return 0;
    }
    if (!pSessionID) {
        TEEC_ERROR("pSessionID is a null pointer");
        return 0;
    }
    for (uint32_t n = 1; n <= TEEC_SESSION_SLOTS; n++) {
        TeecSession *pstSession = _get_slot_addr(n);
        if (!pstSession) {
            TEEC_DEBUG("%d is not busy id\n", (int)n);
            continue;
        }
        TEEC_DEBUG("name=%s\n", pstSession->ta_name);
        if (strncmp(pstSession->ta_name, name, TEEC_NAME_COMPARE_LEN) == 0) {
            *pSessionID = pstSession->SessionID;
            TEEC_DEBUG("*pSessionID=%d\n", (int)*pSessionID);
            return 1;
        }
    }
    *pSessionID = TEEC_NO_SESSION;
    TEEC_ERROR("fail");
    return 0;
}

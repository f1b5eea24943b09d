/* One command: a request/reply exchange over the mailbox, run whole under the cross-process
 * lock, with temporary input staged at the start of the secure shared-memory window. */
#include "teec_debug.h"

#include "hwdrv.h"
#include "pvlock.h"

#include <string.h>

/* Must match the peer that the driver binding names in its class query, also 3, since class
   numbers are looked up for that peer. */
#define MBX_PEER     3
#define MBX_MSG_TYPE 1

/* Stores the value low byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12. */
static void put_u32(uint8_t *dst, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        dst[i] = (uint8_t)(value >> (8 * i));
}

/* Inverse of put_u32; each byte is widened before the shift so that the top one does not land in a
   sign bit. */
static uint32_t get_u32(const uint8_t *src)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; i++)
        value |= (uint32_t)src[i] << (8 * i);
    return value;
}

/* Chooses the address the application will be told: the caller's own physical buffer for
   E_TEEC_MEM_INPUT, the shared window for every other flag. It moves no data; _copy2Shm does that. */
int _get_mbx_shm(TeecOperation *pstTeecOp, uint32_t *pu32ShmAddr, uint32_t *pu32ShmLen)
{
    if (!pstTeecOp) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (!pu32ShmAddr) {
        TEEC_ERROR("pu32ShmAddr is a null pointer");
        return 0;
    }
    if (!pu32ShmLen) {
        TEEC_ERROR("pu32ShmLen is a null pointer");
        return 0;
    }
    if (pstTeecOp->stSrc.u8Flag == E_TEEC_MEM_INPUT) {
        TEEC_DEBUG("E_TEEC_MEM_INPUT");
        /* A physical address of the caller's; physical addresses on the mailbox are 32-bit. */
        *pu32ShmAddr = (uint32_t)pstTeecOp->stSrc.u32Addr;
    } else {
        *pu32ShmAddr = SHMPhyAddr;
    }
    *pu32ShmLen = pstTeecOp->stSrc.u32Len;
    TEEC_DEBUG("*pu32ShmAddr=0x%x\n", *pu32ShmAddr);
    TEEC_DEBUG("*pu32ShmLen=0x%x\n", *pu32ShmLen);
    return 1;
}

/* Builds the request in a local record and copies it out only when complete, so a failure leaves
   pMbxMsg untouched. Parameter bytes 0-3 hold the buffer address, 4-7 its length and 8-9 the
   session number. */
int _fill_msg(TeecMbxMsg *pMbxMsg, uint32_t u8CmdID, TeecSession *pstSession, TeecOperation *pstTeecOp)
{
    if (!pMbxMsg || !pstSession) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    TeecMbxMsg msg;
    /* Without an operation the address and length bytes stay zero, and no stale stack bytes reach
       the mailbox. */
    memset(&msg, 0, sizeof(msg));
    msg.u32Peer = MBX_PEER;
    msg.u32MsgType = MBX_MSG_TYPE;
    msg.u8MsgClass = pstSession->ClassID;
    /* The mailbox carries a one-byte command, so only the low eight bits go out: 0x10E would be
       sent as 0x0E. */
    msg.u8Command = (uint8_t)u8CmdID;
    msg.u8ParamCount = TEEC_MBX_PARAM_COUNT;
    /* Low byte first: session 0x0102 gives 0x02 in byte 8 and 0x01 in byte 9. */
    msg.u8Parameters[8] = (uint8_t)(pstSession->SessionID & 0xFF);
    msg.u8Parameters[9] = (uint8_t)(pstSession->SessionID >> 8);
    if (pstTeecOp) {
        uint32_t u32ShmAddr = 0;
        uint32_t u32ShmLen = 0;
        if (!_get_mbx_shm(pstTeecOp, &u32ShmAddr, &u32ShmLen)) {
            TEEC_ERROR("get shm address fail");
            return 0;
        }
        put_u32(&msg.u8Parameters[0], u32ShmAddr);
        put_u32(&msg.u8Parameters[4], u32ShmLen);
    }
    memcpy(pMbxMsg, &msg, sizeof(msg));
    return 1;
}

/* Stages temporary input in the window. Must run under the lock and before the send, because the
   application is given only the window's address, not the bytes. */
int _copy2Shm(TeecOperation *pstTeecOp)
{
    if (!pstTeecOp) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    TeecBuffer *src = &pstTeecOp->stSrc;
    /* Bounds the memcpy below; a length equal to the window still fits. The check comes before the
       flag is looked at, so it applies to every kind of source. */
    if (src->u32Len > SHMPhyBufLen) {
        TEEC_ERROR("The source length is greater than shared memory length! ");
        return 0;
    }
    /* Nothing to stage: there is either no input or the request already points at the caller's
       physical memory. */
    if (src->u8Flag == E_TEEC_MEM_NONE || src->u8Flag == E_TEEC_MEM_INPUT)
        return 1;
    if (src->u8Flag != E_TEEC_TEMP_MEM_INPUT) {
        TEEC_ERROR("error flag");
        return 0;
    }
    TEEC_DEBUG("E_TEEC_TEMP_MEM_INPUT");
    if (!src->u32Addr) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (src->u32Len == 0) {
        TEEC_ERROR("size is illegal ");
        return 0;
    }
    void *window = HwOS_PA2KSEG0(SHMPhyAddr);
    if (!window) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    memcpy(window, (const void *)src->u32Addr, src->u32Len);
    /* The copy went through the cached mapping; the flush pushes it out to memory, where the other
       side reads it. */
    HwOS_Dcache_Flush(window, src->u32Len);
    return 1;
}

/* Delivers the result the reply points at. For temporary output, stDest.u32Len is the capacity on
   entry and the number of bytes copied on return, so a caller reusing the operation must set it
   again. */
int _copyfromShm(TeecOperation *pstTeecOp, TeecMbxMsg *pMbxMsg)
{
    if (!pstTeecOp) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (!pMbxMsg) {
        TEEC_TRACE("FAIL");
        return 0;
    }
    TeecBuffer *dest = &pstTeecOp->stDest;
    if (dest->u8Flag == E_TEEC_MEM_NONE || dest->u8Flag == E_TEEC_MEM_OUTPUT)
        return 1;
    if (dest->u8Flag != E_TEEC_TEMP_MEM_OUTPUT) {
        TEEC_ERROR("wrong flag");
        return 0;
    }
    if (!dest->u32Addr) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (dest->u32Len == 0) {
        TEEC_ERROR("size is illegal ");
        return 0;
    }
    /* The reply uses the same layout as the request: address in bytes 0-3, length in 4-7. */
    uint32_t u32RetAddr = get_u32(&pMbxMsg->u8Parameters[0]);
    uint32_t u32RetLen = get_u32(&pMbxMsg->u8Parameters[4]);
    TEEC_DEBUG("Return buffer addr=0x%x\n", u32RetAddr);
    TEEC_DEBUG("Return buffer length=0x%x\n", u32RetLen);
    /* The caller's buffer holds only its capacity: a longer result is cut to it. */
    if (u32RetLen > dest->u32Len)
        u32RetLen = dest->u32Len;
    /* Read through the uncached mapping, so stale cache lines cannot hide what the application
       wrote. */
    const void *result = HwOS_PA2KSEG1(u32RetAddr);
    if (!result && u32RetLen) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    /* With a capacity of 64, a reply of 100 bytes leaves 64 here and a reply of 20 leaves 20. An
       empty reply succeeds with 0 and copies nothing. */
    dest->u32Len = u32RetLen;
    if (u32RetLen)
        memcpy((void *)dest->u32Addr, result, u32RetLen);
    return 1;
}

/* The exchange itself, lock held and class registered; returns the exchange's result or -1
 * when the request could not be sent (the class then stays registered). */
static int exchange(TeecSession *pstSession, uint32_t u8CmdID, TeecOperation *pstTeecOp)
{
    /* One record serves both directions: _handle_Msg overwrites the request with the reply. */
    TeecMbxMsg msg;
    if (!_fill_msg(&msg, u8CmdID, pstSession, pstTeecOp)) {
        TEEC_ERROR("fill mbx fail");
        return -1;
    }
    if (!pstTeecOp)
        return _handle_Msg((int)pstSession->u32MbxHandle, &msg);
    if (!_copy2Shm(pstTeecOp)) {
        TEEC_ERROR("copy data to shm fail");
        return -1;
    }
    int result = _handle_Msg((int)pstSession->u32MbxHandle, &msg);
    /* Output is fetched only on status 1; with any other status the caller's destination and its
       length stay as they were. */
    if (result == 1 && !_copyfromShm(pstTeecOp, &msg)) {
        TEEC_ERROR("copy data from shm fail");
        return -1;
    }
    return result;
}

/* Returns 1 for success, 0 for failure, otherwise the application's own status, so callers must
   not treat every nonzero value as success. */
int _invoke_command(TeecSession *pstSession, uint32_t u8CmdID, TeecOperation *pstTeecOp)
{
    TEEC_TRACE("IN");
    if (!pstSession) {
        TEEC_ERROR("u32SessionAddr is zero");
        return 0;
    }
    if (!_check_magicID(pstSession)) {
        TEEC_ERROR("wrong magic ID");
        return 0;
    }
    /* Held from staging to copying out: the window is shared, and another process's command in
       between would overwrite the input or the result. */
    TEEC_LOCK();
    /* The record may lie in the shared table, released by another process meanwhile. */
    if (!_check_magicID(pstSession)) {
        TEEC_UNLOCK();
        TEEC_ERROR("check the magic ID fail");
        return 0;
    }
    _register_msg(pstSession);
    int result = exchange(pstSession, u8CmdID, pstTeecOp);
    if (result < 0) {
        TEEC_UNLOCK();
        return 0;
    }
    /* Done before the unlock, so the next holder of the lock registers the class afresh. */
    _unregister_msg(pstSession);
    TEEC_UNLOCK();
    if (result != 1) {
        TEEC_ERROR("fail");
        return result;
    }
    TEEC_TRACE("OK");
    return 1;
}

/* Public entry: turns the session number into its record and runs the command on it. A null
   operation is allowed and sends a command without buffers. */
int TEEC_InvokeCommand(uint32_t u32SessionId, uint32_t u8CmdID, TeecOperation *pstTeecOp)
{
    TEEC_TRACE("IN");
    TEEC_DEBUG("u32SessionId=0x%x\n", u32SessionId);
    TEEC_DEBUG("u8CmdID=0x%x\n", u8CmdID);
    TeecSession *pstSession = _get_slot_addr(u32SessionId);
    if (!pstSession) {
        TEEC_ERROR("wrong u32SessionID");
        return 0;
    }
    TEEC_DEBUG("u32SesAddr=0x%lx\n", (unsigned long)(uintptr_t)pstSession);
    int result = _invoke_command(pstSession, u8CmdID, pstTeecOp);
    if (result != 1)
        TEEC_ERROR("invoke command fail");
    return result;
}

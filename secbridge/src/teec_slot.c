/* Slot allocator over the shared session table. Claim and release run under the cross-process
 * lock; lookup and publish read and write the table directly. */
#include "teec_debug.h"
#include "teec_table.h"

#include "pvlock.h"

#include <stdlib.h>
#include <string.h>

/* Hands out, finds and frees the slots of the session table. A slot's u8Index is 0 while it is
   free and otherwise its position plus one, the same number as its SessionID.
   _get_free_session_slot claims a slot and returns a private heap copy, _get_slot_number writes
   the finished copy back, and _ReleaseSlotFromShm clears the slot again. _get_slot_addr returns a
   pointer into the shared memory itself. All of them fail when this process has no table attached. */
#define TEEC_PUBLISHED_NAME_LEN 15

/* Refuses slot work while the table is not attached rather than touching a stale address. */
static TeecSessionInfo *attached_table(const char *func)
{
    TeecSessionInfo *table = teec_session_table();
    if (!table)
        TEEC_ERROR("%s session table is not attached\n", func);
    return table;
}

static void debug_slot(const TeecSessionInfo *pstSsnInfo)
{
    TEEC_DEBUG("pstSsnInfo->u8Index =%x \n", pstSsnInfo->u8Index);
    TEEC_DEBUG("pstSsnInfo->ClassID =%x \n", pstSsnInfo->stTeecSsn.ClassID);
    TEEC_DEBUG("pstSsnInfo->stTeecSsn.SessionID =%x \n", pstSsnInfo->stTeecSsn.SessionID);
    TEEC_DEBUG("pstSsnInfo->stTeecSsn.ta_name %s\n", pstSsnInfo->stTeecSsn.ta_name);
}

/* Takes the lowest free slot. Search and marking happen under one hold of the lock, so two
   processes cannot claim the same slot. With all ten slots taken it returns NULL and leaves
   pstSession untouched. */
TeecSession *_AddSlot2Shm(TeecSession *pstSession)
{
    TeecSessionInfo *table = attached_table(__func__);
    if (!table)
        return NULL;
    TEEC_LOCK();
    for (int k = 0; k < TEEC_SESSION_SLOTS; k++) {
        TeecSessionInfo *pstSsnInfo = &table[k];
        if (pstSsnInfo->u8Index != 0)
            continue;
        /* Counting starts at 1 because 0 marks a free slot: position 0 becomes session 1, position
           9 session 10. */
        pstSsnInfo->u8Index = (uint8_t)(k + 1);
        pstSsnInfo->stTeecSsn.SessionID = (uint16_t)(k + 1);
        /* Gives the private copy its SessionID, by which _get_slot_number later finds the slot
           again. */
        memcpy(pstSession, &pstSsnInfo->stTeecSsn, sizeof(*pstSession));
        TEEC_UNLOCK();
        debug_slot(pstSsnInfo);
        return pstSession;
    }
    TEEC_UNLOCK();
    TEEC_ERROR("SESSION ID is over size");
    return NULL;
}

/* The caller owns the returned copy and gives it back with _release_session_slot. If no slot can
   be claimed, the copy is freed here and NULL returned. */
TeecSession *_get_free_session_slot(void)
{
    TeecSession *pstSession = calloc(1, sizeof(*pstSession));
    if (!pstSession) {
        TEEC_ALWAYS("%s %d malloc failed \n", __func__, __LINE__);
        return NULL;
    }
    if (!_AddSlot2Shm(pstSession)) {
        free(pstSession);
        return NULL;
    }
    return pstSession;
}

/* Frees the heap copy and leaves the slot claimed; freeing the slot is up to _ReleaseSlotFromShm.
   A pointer from _get_slot_addr must not come here, as it points into the shared segment. */
void _release_session_slot(TeecSession *pstSession)
{
    free(pstSession);
}

TeecSession *_get_slot_addr(uint32_t u32SessionNum)
{
    TeecSessionInfo *table = attached_table(__func__);
    if (!table)
        return NULL;
    uint8_t u8Index = (uint8_t)(u32SessionNum & 0xFF);
    for (int k = 0; k < TEEC_SESSION_SLOTS; k++) {
        if (table[k].u8Index == u8Index)
            return &table[k].stTeecSsn;
    }
    TEEC_ERROR("%s %d SESSION ID is over size\n", __func__, __LINE__);
    TEEC_ERROR("fail");
    return NULL;
}

/* Publishes the session besides returning its number. The match goes by SessionID, because
   pstSession is a private copy whose address says nothing about the slot. Returns 0, which is no
   session's number, when nothing matches. */
int _get_slot_number(TeecSession *pstSession)
{
    TeecSessionInfo *table = attached_table(__func__);
    if (!table || !pstSession)
        return 0;
    for (int k = 0; k < TEEC_SESSION_SLOTS; k++) {
        TeecSession *slot = &table[k].stTeecSsn;
        if (slot->SessionID != pstSession->SessionID)
            continue;
        slot->ClassID = pstSession->ClassID;
        size_t len = strnlen(pstSession->ta_name, TEEC_PUBLISHED_NAME_LEN);
        /* Clearing first keeps the tail of a longer old name from showing behind a shorter one.
           Clear and copy stop at 15 bytes, so the last byte of the 16-byte field is not touched. */
        memset(slot->ta_name, 0, TEEC_PUBLISHED_NAME_LEN);
        memcpy(slot->ta_name, pstSession->ta_name, len);
        memcpy(slot->MagicID, pstSession->MagicID, TEEC_MAGIC_ID_LEN);
        return table[k].u8Index;
    }
    TEEC_ERROR("%s %d SESSION ID is over size\n", __func__, __LINE__);
    return 0;
}

int _ReleaseSlotFromShm(uint32_t u32SessionNum)
{
    TeecSessionInfo *table = attached_table(__func__);
    if (!table)
        return 0;
    TEEC_LOCK();
    for (int k = 0; k < TEEC_SESSION_SLOTS; k++) {
        if (table[k].u8Index != u32SessionNum)
            continue;
        /* Index and contents are cleared under the same lock that claims take, so a new claim
           finds the slot either fully taken or fully blank. */
        table[k].u8Index = 0;
        memset(&table[k].stTeecSsn, 0, sizeof(table[k].stTeecSsn));
        TEEC_UNLOCK();
        return 1;
    }
    TEEC_UNLOCK();
    TEEC_ERROR("SESSION ID is over size");
    return 0;
}

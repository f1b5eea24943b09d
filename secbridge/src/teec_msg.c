/* Message layer and the request/reply exchange the session code builds on. */
#include "teec_debug.h"

/* In a reply this byte is the status; in a request the same position holds the low byte of the
   session number. */
#define TEEC_STATUS_INDEX 8

/* These wrappers pass their arguments and results through unchanged: 1 for success and 0 for
   failure, except teec_msg_open, which returns a handle. */
int teec_msg_init(void) { return ca_mbx_init(); }

int teec_msg_open(void) { return ca_mbx_open(); }

int teec_msg_close(int handle) { return ca_mbx_close(handle); }

int teec_query_class_num(int handle, const char *name, uint8_t *classNum)
{
    return ca_query_mbx_class_num(handle, name, classNum);
}

int teec_register_msg(int handle, int classNum) { return ca_register_mbx(handle, classNum); }

int teec_unregister_msg(int handle, int classNum) { return ca_unregister_mbx(handle, classNum); }

int teec_send_msg(int handle, TeecMbxMsg *mbx) { return ca_send_mbx(handle, mbx); }

int teec_rcv_msg(int handle, TeecMbxMsg *mbx) { return ca_rcv_mbx(handle, mbx); }

/* Registers the session's class so that its reply can be queued. A class that is already
   registered counts as success in the driver binding. */
int _register_msg(TeecSession *pstSession)
{
    if (!pstSession) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (!teec_register_msg((int)pstSession->u32MbxHandle, pstSession->ClassID)) {
        TEEC_ERROR("register msg error");
        return 0;
    }
    return 1;
}

/* Counterpart of _register_msg, using the same handle and class from the record, which must
   therefore not change in between. */
int _unregister_msg(TeecSession *pstSession)
{
    if (!pstSession) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (!teec_unregister_msg((int)pstSession->u32MbxHandle, pstSession->ClassID)) {
        TEEC_ERROR("register msg error");
        return 0;
    }
    return 1;
}

/* 1 for success, 0 for failure, otherwise the application's own status byte. */
int _handle_Msg(int handle, TeecMbxMsg *pMbxMsg)
{
    TEEC_DEBUG("pMbxMsg->u8MsgClass=%x\n", pMbxMsg->u8MsgClass);
    if (!teec_send_msg(handle, pMbxMsg)) {
        TEEC_ERROR("send msg fail");
        return 0;
    }
    TEEC_DEBUG("pMbxMsg->u8MsgClass=%x\n", pMbxMsg->u8MsgClass);
    TEEC_DEBUG("receive msg");
    /* Without a reply the record still holds the request, whose bytes are no status. */
    if (!teec_rcv_msg(handle, pMbxMsg)) {
        TEEC_ERROR("receive msg fail");
        return 0;
    }

    /* The reply has replaced the request in the record by now, so this byte comes from the
       application. */
    uint8_t status = pMbxMsg->u8Parameters[TEEC_STATUS_INDEX];
    if (status == 1)
        return 1;
    if (status == 0) {
        TEEC_ERROR("ta responsed fail");
        return 0;
    }
    TEEC_DEBUG("pMbxMsg->u8Parameters[8] =%d \n", status);
    /* Here the value lies between 2 and 255, so it cannot be confused with the negative result
       that exchange uses for its own failures. */
    return status;
}

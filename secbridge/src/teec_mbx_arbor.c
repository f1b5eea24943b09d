/* Driver binding of the mailbox: calls the chip driver and reports its answers. */
#include "teec_debug.h"

#include "hwdrv.h"

#include <string.h>

#define MBX_PEER           3
#define MBX_ROLE           2
#define MBX_INIT_FLAGS     0
#define MBX_TIMEOUT_MS     60000
#define MBX_QUEUE_SIZE     10
#define MBX_RECV_FLAG      2
#define MBX_CLASS_NAME_LEN 8
#define MBX_ALREADY_REGISTERED 4

int _ca_mbx_init_by_arbr(void)
{
    if (HwApi_MBX_Init(MBX_ROLE, MBX_INIT_FLAGS, MBX_TIMEOUT_MS) != 0) {
        TEEC_ERROR("Error> MBX init failed !!");
        return 0;
    }
    HwApi_MBX_Enable(1);
    return 1;
}

int _ca_query_mbx_class_num_by_arbor(const char *name, uint8_t *classNum)
{
    if (!name) {
        TEEC_ERROR("str is a null pointer");
        return 0;
    }
    if (!classNum) {
        TEEC_ERROR("classNum is a null pointer");
        return 0;
    }
    char field[MBX_CLASS_NAME_LEN + 1] = {0};
    if (strlen(name) > MBX_CLASS_NAME_LEN)
        TEEC_DEBUG("The length os %s is over than %d\n", name, MBX_CLASS_NAME_LEN);
    strncpy(field, name, MBX_CLASS_NAME_LEN);
    TEEC_DEBUG("name=%s\n", field);

    unsigned char _classNum = 0;
    if (HwApi_MBX_QueryDynamicClass(MBX_PEER, field, &_classNum) != 0) {
        TEEC_ERROR("fail");
        return 0;
    }
    *classNum = _classNum;
    TEEC_DEBUG("_classNum=0x%x\n", _classNum);
    return 1;
}

int _ca_register_mbx_by_arbor(int classNum)
{
    TEEC_DEBUG("u8ClassNum=0x%x\n", classNum);
    int result = HwApi_MBX_RegisterMSG((unsigned char)classNum, MBX_QUEUE_SIZE);
    TEEC_DEBUG("result=0x%x\n", result);
    if (result != 0 && result != MBX_ALREADY_REGISTERED) {
        TEEC_ERROR("E_MBX_CLASS_PM_NOWAIT - MBX register msg error");
        TEEC_ERROR("fail");
        return 0;
    }
    return 1;
}

int _ca_unregister_mbx_by_arbor(int classNum)
{
    TEEC_DEBUG("u8ClassNum=0x%x\n", classNum);
    int result = HwDrv_MBX_UnRegisterMSG((unsigned char)classNum, MBX_QUEUE_SIZE);
    TEEC_DEBUG("result=0x%x\n", result);
    if (result != 0) {
        TEEC_ERROR("MBX unregister msg(%d) error\n", classNum);
        TEEC_ERROR("fail");
        return 0;
    }
    return 1;
}

int _ca_send_mbx_by_arbor(TeecMbxMsg *mbx)
{
    if (!mbx) {
        TEEC_ERROR("mbx is a null pointer");
        return 0;
    }
    int result = HwApi_MBX_SendMsg(mbx);
    TEEC_DEBUG("result=0x%x\n", result);
    if (result != 0) {
        TEEC_ERROR("fail");
        return 0;
    }
    return 1;
}

/* Waits for the reply of the message's class. The platform bounds each wait and the loop
 * itself is not bounded, so a slow application keeps the caller here. A link whose peer has
 * gone can carry no reply: that ends the wait with 0, so the caller releases the lock. */
int _ca_rcv_mbx_by_arbor(TeecMbxMsg *mbx)
{
    if (!mbx) {
        TEEC_ERROR("mbx is a null pointer");
        return 0;
    }
    TEEC_DEBUG("mbx->u8MsgClass=0x%x\n", mbx->u8MsgClass);
    unsigned char classNum = mbx->u8MsgClass;
    for (;;) {
        int result = HwApi_MBX_RecvMsg(classNum, mbx, MBX_TIMEOUT_MS, MBX_RECV_FLAG);
        if (result == 0)
            return 1;
        if (result == HWDRV_MBX_ERR_LINK) {
            TEEC_ERROR("mailbox link lost");
            return 0;
        }
    }
}

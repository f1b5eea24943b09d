/* Mailbox layer: the message-layer calls without their placeholder handle. */
#include "secbridge.h"

int ca_mbx_init(void) { return _ca_mbx_init_by_arbr(); }

/* The 0 is a placeholder handle, not a failure; the calls below ignore whatever handle they get. */
int ca_mbx_open(void) { return 0; }

/* Nothing was opened, so there is nothing to release and closing succeeds. */
int ca_mbx_close(int handle)
{
    (void)handle;
    return 1;
}

int ca_query_mbx_class_num(int handle, const char *name, uint8_t *classNum)
{
    (void)handle;
    return _ca_query_mbx_class_num_by_arbor(name, classNum);
}

int ca_register_mbx(int handle, int classNum)
{
    (void)handle;
    return _ca_register_mbx_by_arbor(classNum);
}

int ca_unregister_mbx(int handle, int classNum)
{
    (void)handle;
    return _ca_unregister_mbx_by_arbor(classNum);
}

int ca_send_mbx(int handle, TeecMbxMsg *mbx)
{
    (void)handle;
    return _ca_send_mbx_by_arbor(mbx);
}

/* On entry the record must still hold the class to wait for; on success it holds the reply. */
int ca_rcv_mbx(int handle, TeecMbxMsg *mbx)
{
    (void)handle;
    return _ca_rcv_mbx_by_arbor(mbx);
}

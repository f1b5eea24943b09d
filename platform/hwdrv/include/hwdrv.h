/* Chip driver library: memory pool, address translation, data cache and mailbox. */
#ifndef HWDRV_H
#define HWDRV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Mailbox messages are 24-byte records; the driver routes them by the class byte at offset 9. */
#define HWDRV_MBX_MSG_SIZE 24

/* Memory: "physical memory" is the simulator's memory file (SECURE_SIM_MEM),
 * whose byte at offset N is physical address N. The three start-up calls
 * return 1 (HwOS_MPool_Init: 0 when the memory file cannot be opened). */
int   HwOS_Init(void);
int   HwDrv_MMIO_Init(void);
int   HwOS_MPool_Init(void);
void  HwOS_MPool_SetDbgLevel(int level);
/* Maps the physical range [pa, pa + len) into the process; 1 on success, 0 otherwise. */
int   HwOS_MPool_Mapping(unsigned int miuSel, unsigned int pa, unsigned int len, unsigned int flag);
/* Cached / uncached process address of a mapped physical address; NULL outside every mapped range. */
void *HwOS_PA2KSEG0(unsigned int pa);
void *HwOS_PA2KSEG1(unsigned int pa);
/* Makes bytes written through a cached address visible to the secure side; 1 on success. */
int   HwOS_Dcache_Flush(void *address, size_t length);

/* Mailbox: every result 0 means success; the others are these. */
#define HWDRV_MBX_ERR_LINK 1           /* simulator not reachable, or the link was lost */
#define HWDRV_MBX_ERR_TIMEOUT 2        /* nothing arrived within the time-out (no message yet) */
#define HWDRV_MBX_ERR_UNKNOWN 3        /* no trusted application under that class name */
#define HWDRV_MBX_ALREADY_REGISTERED 4 /* the class was registered already: it may receive */
#define HWDRV_MBX_ERR_NOT_REGISTERED 5 /* unregistering a class that this process did not register */
#define HWDRV_MBX_ERR_ARGUMENT 6       /* null pointer */

/* Each thread has its own link to the simulator, so a reply reaches only the
 * thread (and process) that sent the request. Registration is per process. */
int HwApi_MBX_Init(int role, int flags, unsigned int timeoutMs);
int HwApi_MBX_Enable(int enable);
int HwApi_MBX_QueryDynamicClass(int peer, const char *name, unsigned char *classNum);
int HwApi_MBX_RegisterMSG(unsigned char classNum, int queueSize);
int HwDrv_MBX_UnRegisterMSG(unsigned char classNum, int queueSize);
int HwApi_MBX_SendMsg(void *msg);
/* HWDRV_MBX_ERR_TIMEOUT: no message yet, try again. HWDRV_MBX_ERR_LINK: the link that
 * carried the request went away (returned at once), or no simulator is reachable (returned
 * after the time-out): the reply will never come. */
int HwApi_MBX_RecvMsg(unsigned char classNum, void *msg, unsigned int timeoutMs, int flag);

#ifdef __cplusplus
}
#endif

#endif

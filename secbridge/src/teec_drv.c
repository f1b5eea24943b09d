/* Maps the secure shared-memory window through the chip driver's memory pool. */
#include "secbridge.h"

#include "hwdrv.h"

int _drvInit(void)
{
    HwOS_Init();
    HwDrv_MMIO_Init();
    HwOS_MPool_Init();
    HwOS_MPool_SetDbgLevel(0);
    /* Cached mapping for writing requests, uncached one for reading results. */
    HwOS_MPool_Mapping(0, SHMPhyAddr, SHMPhyBufLen, 1);
    HwOS_MPool_Mapping(0, SHMPhyAddr, SHMPhyBufLen, 0);
    return 1;
}

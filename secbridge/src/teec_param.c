/* The operation record of the secure-file commands: the parameter block as temporary input,
 * the caller's buffer as temporary output. */
#include "teec_param.h"

#include "teec_debug.h"

#include <string.h>

/* Fills the two halves of a TeecOperation for the secure-file and re-encryption commands.
   _FillInPara lays out header and data in a block the caller has allocated and points stSrc at it;
   _FillOutPara points stDest at the caller's buffer or marks it as absent. The operation holds
   bare addresses, so block and buffer must stay alive until the command has returned. Both return
   1 on success and 0 on failure. */
#define FILL_DUMP_LIMIT 304

void teec_dump_param(const uint8_t *block, uint32_t len, uint32_t limit)
{
    uint32_t n = len < limit ? len : limit;
    printf("\33[0;31mPID=%d:\33[0m", getpid());
    for (uint32_t i = 0; i < n; i++) {
        printf("0x%x, ", block[i]);
        /* The break follows indices 16, 32 and so on, so the first row holds 17 values and later
           full rows 16. */
        if (i != 0 && i % 16 == 0)
            putchar('\n');
    }
    putchar('\n');
}

int _FillInPara(TeecOperation *pstTeecOp, TeecSFileParam *pParam, const char *DrmID, uint32_t u32DrmIDLen,
                const char *FilePath, const uint8_t *pu8Data, uint32_t u32DataLen)
{
    if (!pstTeecOp || !pParam || !FilePath || (u32DataLen && !pu8Data)) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    /* Scanning one byte past the limit is enough to tell a path that just fits from one that is
       too long. */
    size_t pathLen = strnlen(FilePath, FILE_PATH_LEN + 1);
    if (pathLen > FILE_PATH_LEN) {
        TEEC_ERROR(" strlen(FilePath) > FILE_PATH_LEN ");
        return 0;
    }
    /* pParam must have room for this many bytes. The 32-bit sum holds while u32DataLen is at most
       UINT32_MAX - TEEC_SFILE_HEADER_LEN, the bound the file loaders and _TeecWriteSFile apply. */
    uint32_t u32TotalDataLen = u32DataLen + TEEC_SFILE_HEADER_LEN;
    /* The copies below bring no terminator, so this clear is what ends a short field. An
       identifier that fills its 12 bytes has no terminator, hence the precision in the debug
       prints. */
    memset(pParam, 0, u32TotalDataLen);
    if (DrmID)
        memcpy(pParam->DrmID, DrmID, u32DrmIDLen < TEEC_DRM_ID_FIELD_LEN ? u32DrmIDLen : TEEC_DRM_ID_FIELD_LEN);
    memcpy(pParam->FilePath, FilePath, pathLen);
    pParam->FileSize = u32DataLen;
    if (u32DataLen)
        memcpy(pParam->Data, pu8Data, u32DataLen);
    TEEC_DEBUG("pParam->DrmID =%.12s \n", pParam->DrmID);
    TEEC_DEBUG("pParam->FilePath =%.256s \n", pParam->FilePath);
    TEEC_DEBUG("pParam->FileSize =%x \n", pParam->FileSize);
    TEEC_DEBUG("u32TotalDataLen =%x \n", u32TotalDataLen);

    pstTeecOp->stSrc.u32Addr = (uintptr_t)pParam;
    pstTeecOp->stSrc.u32Len = u32TotalDataLen;
    pstTeecOp->stSrc.u8Flag = E_TEEC_TEMP_MEM_INPUT;
    if (teecDbgLevel & TEEC_DBG_DUMP)
        teec_dump_param((const uint8_t *)pParam, u32TotalDataLen, FILL_DUMP_LIMIT);
    putchar('\n');
    return 1;
}

int _FillOutPara(TeecOperation *pstTeecOp, uint8_t *pu8Buf, uint32_t u32BufLen)
{
    if (!pstTeecOp) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (pu8Buf && u32BufLen) {
        TEEC_DEBUG("assign output parameter ");
        pstTeecOp->stDest.u32Addr = (uintptr_t)pu8Buf;
        pstTeecOp->stDest.u32Len = u32BufLen;
        pstTeecOp->stDest.u8Flag = E_TEEC_TEMP_MEM_OUTPUT;
    } else {
        pstTeecOp->stDest.u32Addr = 0;
        pstTeecOp->stDest.u32Len = 0;
        pstTeecOp->stDest.u8Flag = E_TEEC_MEM_NONE;
    }
    return 1;
}

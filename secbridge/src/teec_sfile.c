/* Secure files: hand a file to the application and take back what it derives (read), have it
 * store data under a path (write), or pass a file without expecting an answer. */
#include "teec_debug.h"
#include "teec_param.h"

#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

/* Exchanges secure files with the application, one command per call, with header and data in a
   single block. The read calls meet in _TeecReadSFile, where load_file brings the file into memory
   and send_read builds and sends the command; the write calls meet in _TeecWriteSFile, which takes
   its data from the caller. Both ways form the identifier field with form_drm_field, fill the
   operation through teec_param.c and free their own buffers before returning. A read returns the
   output length, with 0 for failure, and a write returns 1 or 0. */
#define TEEC_CMD_READ_SFILE  3
#define TEEC_CMD_WRITE_SFILE 4
/* Room for the 272-byte header and the first 240 bytes of data. */
#define READ_DUMP_LIMIT      512
/* Takes 4 of the 12 bytes and leaves 8 for the identifier: "ABCDEFGHIJ" becomes "Drm:ABCDEFGH". */
#define DRM_PREFIX           "Drm:"

/* "Drm:" and the identifier, cut to the 12-byte field; returns the length formed. */
static uint32_t form_drm_field(const char *DRM_ID, char out[TEEC_DRM_ID_FIELD_LEN + 1])
{
    /* Gives a null identifier a defined result, an empty string of length 0. */
    memset(out, 0, TEEC_DRM_ID_FIELD_LEN + 1);
    if (!DRM_ID)
        return 0;
    snprintf(out, TEEC_DRM_ID_FIELD_LEN + 1, "%s%s", DRM_PREFIX, DRM_ID);
    /* snprintf returns the length it would have needed, 14 for a ten-character identifier, so the
       length is measured on the cut string, which gives 12. */
    return (uint32_t)strlen(out);
}

/* The whole file in a heap buffer; 0 when it cannot be read or is empty. */
static int load_file(const char *FilePath, uint8_t **ppu8Data, uint32_t *pu32Len)
{
    FILE *fp = fopen(FilePath, "r");
    if (!fp) {
        TEEC_ERROR("open file %s  is failed \n", FilePath);
        return 0;
    }
    /* off_t is 64 bits on every target, so the size guard holds past 2 GiB. */
    off_t s64FileSize = -1;
    if (fseeko(fp, 0, SEEK_END) == 0)
        s64FileSize = ftello(fp);
    if (s64FileSize <= 0 || s64FileSize > UINT32_MAX - TEEC_SFILE_HEADER_LEN) {
        TEEC_ERROR("ftell is failed ");
        fclose(fp);
        return 0;
    }
    TEEC_DEBUG("s64FileSize =%d \n", (int)s64FileSize);
    rewind(fp);
    uint8_t *data = malloc((size_t)s64FileSize);
    if (!data) {
        TEEC_ERROR("malloc is failed ");
        fclose(fp);
        return 0;
    }
    if (fread(data, 1, (size_t)s64FileSize, fp) != (size_t)s64FileSize) {
        TEEC_ERROR("fread failed ");
        fclose(fp);
        free(data);
        return 0;
    }
    fclose(fp);
    *ppu8Data = data;
    *pu32Len = (uint32_t)s64FileSize;
    return 1;
}

/* Builds the operation over the loaded data and runs the read command. */
static uint32_t send_read(uint32_t u32SessionId, const char *FilePath, const uint8_t *data, uint32_t len,
                          uint8_t *pu8Buf, uint32_t u32BufLen, const char *DRM_ID)
{
    TeecOperation *pstTeecOp = calloc(1, sizeof(*pstTeecOp));
    if (!pstTeecOp) {
        TEEC_ERROR("%s %d malloc is failed \n", __func__, __LINE__);
        return 0;
    }
    char DrmIDBuf[TEEC_DRM_ID_FIELD_LEN + 1];
    uint32_t DrmIDLen = form_drm_field(DRM_ID, DrmIDBuf);
    if (DRM_ID) {
        TEEC_DEBUG("DrmIDBuf =%s \n", DrmIDBuf);
        TEEC_DEBUG("DrmIDLen =%x \n", DrmIDLen);
    }
    /* Stays 0 on each failing branch below, so they all fall through to the same two frees. */
    uint32_t u32Result = 0;
    /* The addition is done in size_t, and load_file has already bounded len, so the block is as
       large as the total _FillInPara clears. */
    TeecSFileParam *pParam = malloc((size_t)len + TEEC_SFILE_HEADER_LEN);
    if (!pParam) {
        TEEC_ERROR("%s %d malloc is failed \n", __func__, __LINE__);
    } else if (strlen(FilePath) > FILE_PATH_LEN) {
        TEEC_ERROR(" strlen(FilePath) > FILE_PATH_LEN ");
    } else if (_FillInPara(pstTeecOp, pParam, DRM_ID ? DrmIDBuf : NULL, DrmIDLen, FilePath, data, len) &&
               _FillOutPara(pstTeecOp, pu8Buf, u32BufLen)) {
        TEEC_DEBUG("pstTeecOp->stSrc.u32Len =%x \n", pstTeecOp->stSrc.u32Len);
        if (teecDbgLevel & TEEC_DBG_DUMP) {
            /* _FillInPara has already dumped up to 304 bytes of the same block under the same
               debug bit; this second dump goes up to 512. */
            teec_dump_param((const uint8_t *)pParam, pstTeecOp->stSrc.u32Len, READ_DUMP_LIMIT);
            putchar('\n');
        }
        putchar('\n');
        /* Success is exactly 1 here; any other result leaves the return value at 0. */
        if (TEEC_InvokeCommand(u32SessionId, TEEC_CMD_READ_SFILE, pstTeecOp) == 1) {
            TEEC_DEBUG("pstTeecOp->stDest.u32Len =%x \n", pstTeecOp->stDest.u32Len);
            /* _FillOutPara set this to the buffer's size before the command; the value it holds
               afterwards is what the caller gets. */
            u32Result = pstTeecOp->stDest.u32Len;
        } else {
            TEEC_ERROR(" invoke command is failed ");
        }
    }
    free(pParam);
    free(pstTeecOp);
    return u32Result;
}

/* The path serves twice: to open the file here and, inside the block, to name it to the
   application. Because of the second use it must also fit FILE_PATH_LEN, which send_read checks
   after the file has been loaded. */
uint32_t _TeecReadSFile(uint32_t u32SessionId, const char *FilePath, uint8_t *pu8Buf, uint32_t u32BufLen,
                        const char *DRM_ID)
{
    if (!FilePath) {
        TEEC_ERROR("FilePath is NULL");
        return 0;
    }
    uint8_t *data = NULL;
    uint32_t len = 0;
    if (!load_file(FilePath, &data, &len))
        return 0;
    uint32_t u32Result = send_read(u32SessionId, FilePath, data, len, pu8Buf, u32BufLen, DRM_ID);
    /* send_read works on a copy inside its block and leaves this buffer to its caller, also when
       it fails. */
    free(data);
    return u32Result;
}

/* Without an identifier the DrmID field of the block stays all zero. */
uint32_t TeecReadSFile(uint32_t u32SessionId, const char *FilePath, uint8_t *pu8Buf, uint32_t u32BufLen)
{
    return _TeecReadSFile(u32SessionId, FilePath, pu8Buf, u32BufLen, NULL);
}

uint32_t TeecReadSFilewithDrmID(uint32_t u32SessionId, const char *FilePath, uint8_t *pu8Buf,
                                uint32_t u32BufLen, const char *DRM_ID)
{
    return _TeecReadSFile(u32SessionId, FilePath, pu8Buf, u32BufLen, DRM_ID);
}

/* Reading without an output buffer yields 0 even when the command succeeded, so passing data
 * reports success whatever happened. */
int TeecPassSDataToTA(uint32_t u32SessionId, const char *FilePath)
{
    _TeecReadSFile(u32SessionId, FilePath, NULL, 0, NULL);
    return 1;
}

/* The file is not opened here; the path travels in the block as a name for the application. Empty
   data is refused, and the length is bounded before the block is allocated, so header plus data
   fits 32 bits. */
int _TeecWriteSFile(uint32_t u32SessionId, const char *FilePath, const uint8_t *pu8Data, uint32_t u32DataLen,
                    const char *DRM_ID)
{
    if (!pu8Data || !FilePath) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    if (u32DataLen == 0 || u32DataLen > UINT32_MAX - TEEC_SFILE_HEADER_LEN) {
        TEEC_ERROR("size is illegal ");
        return 0;
    }
    if (strlen(FilePath) > FILE_PATH_LEN) {
        TEEC_ERROR(" strlen(FilePath) > FILE_PATH_LEN ");
        return 0;
    }
    TeecOperation *pstTeecOp = calloc(1, sizeof(*pstTeecOp));
    TeecSFileParam *pParam = malloc((size_t)u32DataLen + TEEC_SFILE_HEADER_LEN);
    int result = 0;
    /* Both allocations are tested together; if one failed, the result stays 0 and the frees below
       release the other. */
    if (pstTeecOp && pParam) {
        char DrmIDBuf[TEEC_DRM_ID_FIELD_LEN + 1];
        uint32_t DrmIDLen = form_drm_field(DRM_ID, DrmIDBuf);
        if (DRM_ID)
            TEEC_DEBUG("DrmID =%s \n", DrmIDBuf);
        /* The operation gets no output buffer, since nothing is expected back. Any command result
           other than 0 is returned as 1, whereas a read accepts 1 alone. */
        if (_FillInPara(pstTeecOp, pParam, DRM_ID ? DrmIDBuf : NULL, DrmIDLen, FilePath, pu8Data, u32DataLen) &&
            _FillOutPara(pstTeecOp, NULL, 0))
            result = TEEC_InvokeCommand(u32SessionId, TEEC_CMD_WRITE_SFILE, pstTeecOp) != 0;
    }
    free(pParam);
    free(pstTeecOp);
    return result;
}

int TeecWriteSFile(uint32_t u32SessionId, const char *FilePath, const uint8_t *pu8Data, uint32_t u32DataLen)
{
    return _TeecWriteSFile(u32SessionId, FilePath, pu8Data, u32DataLen, NULL);
}

/* Re-encryption: the application rewrites a secure-store file in place for this device, and
 * the library checks afterwards that the file is again a valid secure-store file. */
#include "teec_debug.h"

#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

/* Sends a secure-store file to the application and judges the outcome by reading the file again.
   ReEncrypt logs the request and hands it to reencrypt_file, which checks the arguments, loads the
   file, sends it in one command and verifies what is then on disk; a failing step ends the
   sequence with its own code. The command step reports success as 1, while the other steps use
   TEEC_OUTCOME_OK. */
#define TEEC_CMD_REENCRYPT     15
/* In microseconds, so the wait before the check is 150 ms. */
#define REWRITE_SETTLE_US      150000

/* Counterpart of _ReadFileData, whose buffer comes from malloc; a null pointer is accepted. */
void _ReleaseBuf(void *pBuf)
{
    free(pBuf);
}

int _ReadFileData(const char *FilePath, uint8_t **ppu8Buf, uint32_t *pu32Len)
{
    if (!ppu8Buf || !pu32Len) {
        TEEC_ERROR("Pointer is NULL");
        return TEEC_OUTCOME_NO_MEMORY;
    }
    /* Opened for update: the application rewrites this file, so it must be writable. */
    FILE *fp = FilePath ? fopen(FilePath, "r+") : NULL;
    if (!fp) {
        TEEC_ERROR("open fail !!!!!!!");
        return TEEC_OUTCOME_OPEN_FAIL;
    }
    /* off_t is 64 bits on every target, so the size guard holds past 2 GiB. */
    off_t s64FileSize = -1;
    if (fseeko(fp, 0, SEEK_END) == 0)
        s64FileSize = ftello(fp);
    if (s64FileSize < 0 || s64FileSize > UINT32_MAX - TEEC_SFILE_HEADER_LEN) {
        TEEC_ERROR("ftell fail!!!!!!!");
        fclose(fp);
        return TEEC_OUTCOME_SIZE_FAIL;
    }
    TEEC_DEBUG("s64FileSize=%x\n", (unsigned)s64FileSize);
    rewind(fp);
    uint8_t *buf = malloc(s64FileSize ? (size_t)s64FileSize : 1);
    if (!buf) {
        TEEC_ERROR("malloc fail!!!!!!!");
        fclose(fp);
        return TEEC_OUTCOME_NO_MEMORY;
    }
    if (fread(buf, 1, (size_t)s64FileSize, fp) != (size_t)s64FileSize) {
        TEEC_ERROR("fread fail!!!!!!!");
        fclose(fp);
        free(buf);
        return TEEC_OUTCOME_READ_FAIL;
    }
    fclose(fp);
    *ppu8Buf = buf;
    *pu32Len = (uint32_t)s64FileSize;
    return TEEC_OUTCOME_OK;
}

/* DRM_ID must not be null, which check_arguments ensures for reencrypt_file. The identifier goes
   in as given, without the "Drm:" prefix of the secure-file commands, and cut to its field.
   Returns the command's own result, TEEC_OUTCOME_NO_MEMORY, or 0 when the operation cannot be
   filled. */
int _TeecDoReEncrypt(uint32_t u32SessionId, const char *FilePath, const char *DRM_ID,
                     const uint8_t *pu8Data, uint32_t u32DataLen, uint32_t u32CmdID)
{
    TeecOperation *pstTeecOp = calloc(1, sizeof(*pstTeecOp));
    TeecSFileParam *pParam = malloc((size_t)u32DataLen + TEEC_SFILE_HEADER_LEN);
    int result;
    if (!pstTeecOp || !pParam) {
        TEEC_ERROR("malloc is failed");
        result = TEEC_OUTCOME_NO_MEMORY;
    } else if (!_FillInPara(pstTeecOp, pParam, DRM_ID, (uint32_t)strnlen(DRM_ID, TEEC_DRM_ID_FIELD_LEN),
                            FilePath, pu8Data, u32DataLen) ||
               !_FillOutPara(pstTeecOp, NULL, 0)) {
        result = 0;
    } else {
        /* The command number is cut to its low byte: 0x10F would be sent as 15. */
        result = TEEC_InvokeCommand(u32SessionId, u32CmdID & 0xFF, pstTeecOp);
        if (result != 1)
            TEEC_ERROR("Invoke Command failed Ret=%d\n", result);
    }
    /* Reached on each path, also when one allocation failed, because free accepts NULL. */
    free(pParam);
    free(pstTeecOp);
    TEEC_DEBUG("OK");
    return result;
}

/* Refuses what the parameter block cannot carry: a missing or over-long identifier (7), an
 * over-long path (6). */
static int check_arguments(const char *FilePath, const char *DRM_ID)
{
    if (!DRM_ID) {
        TEEC_ERROR("DRM_ID is NULL");
        return TEEC_OUTCOME_DRMID_LONG;
    }
    if (strlen(DRM_ID) > DRMID_BUF_LEN) {
        TEEC_ERROR("strlen(DRM_ID)>DRMID_BUF_LEN");
        return TEEC_OUTCOME_DRMID_LONG;
    }
    /* A null path passes here and is turned into TEEC_OUTCOME_OPEN_FAIL by _ReadFileData. */
    if (FilePath && strlen(FilePath) > FILE_PATH_LEN) {
        TEEC_ERROR(" strlen(FilePath) > FILE_PATH_LEN ");
        return TEEC_OUTCOME_OPEN_FAIL;
    }
    return TEEC_OUTCOME_OK;
}

static int reencrypt_file(uint32_t u32SessionId, const char *FilePath, const char *DRM_ID, uint32_t u32CmdID)
{
    int outcome = check_arguments(FilePath, DRM_ID);
    if (outcome != TEEC_OUTCOME_OK)
        return outcome;
    uint8_t *data = NULL;
    uint32_t len = 0;
    outcome = _ReadFileData(FilePath, &data, &len);
    if (outcome != TEEC_OUTCOME_OK) {
        TEEC_ERROR("ReadFileData failed");
        return outcome;
    }
    outcome = _TeecDoReEncrypt(u32SessionId, FilePath, DRM_ID, data, len, u32CmdID);
    /* _FillInPara copied the data into its own block, so the buffer can go before the outcome is
       looked at, which covers failure and success with one release. */
    _ReleaseBuf(data);
    if (outcome != 1)
        return outcome;
    /* The application rewrites the file after it has answered. */
    usleep(REWRITE_SETTLE_US);
    /* Opens the file anew by name and compares the second half of its 64-byte header, bytes 32 to
       63, with the store magic; the contents after the header are not examined. */
    outcome = _VerifyTempFile(FilePath);
    if (outcome != TEEC_OUTCOME_OK) {
        TEEC_ERROR("Data in Storage is Wrong, filePath: %s \n", FilePath);
        TEEC_ERROR("Data in Storage is Wrong, filePath: %s \n", FilePath);
    }
    return outcome;
}

int ReEncrypt(uint32_t u32SessionId, const char *FilePath, const char *DRM_ID, uint32_t u32CmdID)
{
    TEEC_DEBUG("IN");
    TEEC_DEBUG("FilePath =%s \n", FilePath ? FilePath : "(null)");
    TEEC_DEBUG("DRM_ID =%s \n", DRM_ID ? DRM_ID : "(null)");
    TEEC_DEBUG("CmdID =%d \n", (int)u32CmdID);
    int outcome = reencrypt_file(u32SessionId, FilePath, DRM_ID, u32CmdID);
    if (outcome != TEEC_OUTCOME_OK)
        TEEC_ERROR("Reencrypt fail Ret =%d\n", outcome);
    return outcome;
}

int TeecReEncrypt(uint32_t u32SessionId, const char *FilePath, const char *DRM_ID)
{
    return ReEncrypt(u32SessionId, FilePath, DRM_ID, TEEC_CMD_REENCRYPT);
}

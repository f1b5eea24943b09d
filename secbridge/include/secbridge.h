/* libsecbridge: normal-world client of the trusted applications in the chip's secure world.
 * Plain C interface; every record below has a fixed layout shared with the secure side or with
 * other processes through the session table. */
#ifndef SECBRIDGE_H
#define SECBRIDGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- records -------------------------------------------------------------------------- */

#define TEEC_MAGIC_ID_LEN    9
#define TEEC_TA_NAME_LEN     16
#define TEEC_SESSION_SLOTS   10
#define TEEC_SHM_KEY         7878
#define TEEC_MBX_PARAM_COUNT 10

/* A session as the secure side knows it; the same layout lives in the shared table. */
typedef struct __attribute__((packed)) TeecSession {
    uint8_t  ClassID;
    uint16_t SessionID;                    /* little-endian, equals the slot's u8Index */
    char     ta_name[TEEC_TA_NAME_LEN];
    uint8_t  MagicID[TEEC_MAGIC_ID_LEN];   /* "KORAL\0" once the record is valid */
    uint32_t u32MbxHandle;
} TeecSession;

typedef struct TeecSessionInfo {
    uint8_t     u8Index;                   /* 0 = free, else slot number + 1 */
    uint8_t     u8Reserved[3];
    TeecSession stTeecSsn;
} TeecSessionInfo;

/* One mailbox message, request or reply. */
typedef struct TeecMbxMsg {
    uint32_t u32Peer;
    uint32_t u32MsgType;
    uint8_t  u8Spare;
    uint8_t  u8MsgClass;
    uint8_t  u8Command;
    uint8_t  u8ParamCount;
    uint8_t  u8Parameters[TEEC_MBX_PARAM_COUNT];
    uint16_t u16Spare;
} TeecMbxMsg;

typedef enum {
    E_TEEC_MEM_NONE        = 0,
    E_TEEC_MEM_INPUT       = 2,
    E_TEEC_MEM_OUTPUT      = 3,
    E_TEEC_TEMP_MEM_INPUT  = 4,
    E_TEEC_TEMP_MEM_OUTPUT = 5
} EN_TEEC_MEM_TYPE;

/* u32Addr holds a process address (or, for E_TEEC_MEM_INPUT, a physical one), so it has the
 * width of a pointer: 32 bits on the TV, 64 on a 64-bit host. */
typedef struct TeecBuffer {
    uintptr_t u32Addr;
    uint32_t  u32Len;
    uint8_t   u8Flag;
} TeecBuffer;

typedef struct TeecOperation {
    TeecBuffer stSrc;
    TeecBuffer stDest;
} TeecOperation;

#define FILE_PATH_LEN 256
#define DRMID_BUF_LEN 10
#define TEEC_DRM_ID_FIELD_LEN 12

/* Input of every secure-file command; Data follows the 272-byte header. */
typedef struct TeecSFileParam {
    char     DrmID[TEEC_DRM_ID_FIELD_LEN];
    char     FilePath[FILE_PATH_LEN];
    uint32_t FileSize;
    uint8_t  Data[];
} TeecSFileParam;

#define TEEC_SFILE_HEADER_LEN 272
#define TEEC_SECURE_STORE_MAGIC "KORAL_SECURE_STORE_FILE_MAGIC_ID"

/* Outcome codes of verification and re-encryption. A missing identifier is refused as an
 * unusable one (7), an over-long path as an unusable path (6). */
enum {
    TEEC_OUTCOME_OK           = 1,
    TEEC_OUTCOME_OPEN_FAIL    = 6,
    TEEC_OUTCOME_DRMID_LONG   = 7,
    TEEC_OUTCOME_READ_FAIL    = 11,
    TEEC_OUTCOME_NO_MEMORY    = 12,
    TEEC_OUTCOME_SIZE_FAIL    = 13,
    TEEC_OUTCOME_BAD_MAGIC    = 14
};

/* ---- process-wide state ----------------------------------------------------------------- */

extern uint32_t teecDbgLevel;
extern char     TeecMmapIniArray[2][128];
extern char     _BufInfo[3][128];
extern uint32_t SHMPhyAddr;
extern uint32_t SHMPhyBufLen;
extern uint32_t IsSHMBufMIU0;
extern int      SemID;
extern uint8_t *gSharedMemory;

/* ---- configuration, diagnostics, session table ------------------------------------------ */

int   _TeecGetPAAddr(void);
int   _drvInit(void);
int   _tee_shmget(int key, int size, int flags);
void *_tee_shmat(int shmid, const void *addr, int flags);
int   _tee_shmdt(const void *addr);
int   _Create_Shm(void);
int   _Delete_Shm(void);
TeecSession *_AddSlot2Shm(TeecSession *pstSession);
TeecSession *_get_free_session_slot(void);
void  _release_session_slot(TeecSession *pstSession);
TeecSession *_get_slot_addr(uint32_t u32SessionNum);
int   _get_slot_number(TeecSession *pstSession);
int   _ReleaseSlotFromShm(uint32_t u32SessionNum);
int   TEEC_SetDbgLevel(uint32_t u32Level);

/* ---- mailbox transport -------------------------------------------------------------------- */

int _ca_mbx_init_by_arbr(void);
int _ca_query_mbx_class_num_by_arbor(const char *name, uint8_t *classNum);
int _ca_register_mbx_by_arbor(int classNum);
int _ca_unregister_mbx_by_arbor(int classNum);
int _ca_send_mbx_by_arbor(TeecMbxMsg *mbx);
int _ca_rcv_mbx_by_arbor(TeecMbxMsg *mbx);

int ca_mbx_init(void);
int ca_mbx_open(void);
int ca_mbx_close(int handle);
int ca_query_mbx_class_num(int handle, const char *name, uint8_t *classNum);
int ca_register_mbx(int handle, int classNum);
int ca_unregister_mbx(int handle, int classNum);
int ca_send_mbx(int handle, TeecMbxMsg *mbx);
int ca_rcv_mbx(int handle, TeecMbxMsg *mbx);

int teec_msg_init(void);
int teec_msg_open(void);
int teec_msg_close(int handle);
int teec_query_class_num(int handle, const char *name, uint8_t *classNum);
int teec_register_msg(int handle, int classNum);
int teec_unregister_msg(int handle, int classNum);
int teec_send_msg(int handle, TeecMbxMsg *mbx);
int teec_rcv_msg(int handle, TeecMbxMsg *mbx);

int _register_msg(TeecSession *pstSession);
int _unregister_msg(TeecSession *pstSession);
int _handle_Msg(int handle, TeecMbxMsg *pMbxMsg);

/* ---- sessions and commands ------------------------------------------------------------------- */

int TEEC_Initialize(void);
int TEEC_Finalize(void);
int TEEC_OpenSession(uint32_t *pu32SessionNum, const char *strAPP);
int TEEC_InvokeCommand(uint32_t u32SessionId, uint32_t u8CmdID, TeecOperation *pstTeecOp);
int TEEC_CloseSession(uint32_t u32ArrayIndex);
int TEEC_QuerySessionIDByName(const char *name, uint32_t *pSessionID);

int _set_magicID(TeecSession *pstSession);
int _check_magicID(TeecSession *pstSession);
int _init_session(const char *name, TeecSession *pstSession);
int _invoke_command(TeecSession *pstSession, uint32_t u8CmdID, TeecOperation *pstTeecOp);
int _closeSession(TeecSession *pstSession);
int _fill_msg(TeecMbxMsg *pMbxMsg, uint32_t u8CmdID, TeecSession *pstSession, TeecOperation *pstTeecOp);
int _get_mbx_shm(TeecOperation *pstTeecOp, uint32_t *pu32ShmAddr, uint32_t *pu32ShmLen);
int _copy2Shm(TeecOperation *pstTeecOp);
int _copyfromShm(TeecOperation *pstTeecOp, TeecMbxMsg *pMbxMsg);

/* ---- secure files and re-encryption ----------------------------------------------------------- */

uint32_t TeecReadSFile(uint32_t u32SessionId, const char *FilePath, uint8_t *pu8Buf, uint32_t u32BufLen);
uint32_t TeecReadSFilewithDrmID(uint32_t u32SessionId, const char *FilePath, uint8_t *pu8Buf,
                                uint32_t u32BufLen, const char *DRM_ID);
int TeecPassSDataToTA(uint32_t u32SessionId, const char *FilePath);
int TeecWriteSFile(uint32_t u32SessionId, const char *FilePath, const uint8_t *pu8Data, uint32_t u32DataLen);
int ReEncrypt(uint32_t u32SessionId, const char *FilePath, const char *DRM_ID, uint32_t u32CmdID);
int TeecReEncrypt(uint32_t u32SessionId, const char *FilePath, const char *DRM_ID);

uint32_t _TeecReadSFile(uint32_t u32SessionId, const char *FilePath, uint8_t *pu8Buf, uint32_t u32BufLen,
                        const char *DRM_ID);
int _TeecWriteSFile(uint32_t u32SessionId, const char *FilePath, const uint8_t *pu8Data, uint32_t u32DataLen,
                    const char *DRM_ID);
/* Builds the parameter block at pParam (zeroed, u32DataLen + 272 bytes) and points stSrc at it. */
int _FillInPara(TeecOperation *pstTeecOp, TeecSFileParam *pParam, const char *DrmID, uint32_t u32DrmIDLen,
                const char *FilePath, const uint8_t *pu8Data, uint32_t u32DataLen);
/* Points stDest at the caller's output buffer, or leaves no output. */
int _FillOutPara(TeecOperation *pstTeecOp, uint8_t *pu8Buf, uint32_t u32BufLen);
int _ReadFileData(const char *FilePath, uint8_t **ppu8Buf, uint32_t *pu32Len);
void _ReleaseBuf(void *pBuf);
int _TeecDoReEncrypt(uint32_t u32SessionId, const char *FilePath, const char *DRM_ID,
                     const uint8_t *pu8Data, uint32_t u32DataLen, uint32_t u32CmdID);
int _VerifyTempFile(const char *TempPathBuf);
int _CopytoTargetPath(const char *TempPathBuf, const char *oriFilePath);

/* ---- AV buffers and dumps ------------------------------------------------------------------------ */

int  LockAVBuffer(void);
int  UnLockAVBuffer(void);
void TeecDumpUpdateArea(void);
void _DumpData(const uint8_t *pu8Data, int s32Len, const char *title);
int  _CompareData(const uint8_t *pu8A, const uint8_t *pu8B, int s32Count);

#ifdef __cplusplus
}
#endif

#endif

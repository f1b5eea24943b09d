/* Process-wide state, exported so that a host program can point the library elsewhere before
 * it initialises. */
#include "secbridge.h"

#include <stddef.h>

/* Defines the globals the library's files share, with their defaults, and fixes the record layouts
   at compile time. TEEC_Initialize fills in SemID, and through _Create_Shm also gSharedMemory. The
   session records lie in memory that several processes attach, so a build with shifted fields
   would misread the slots of others; the assertions stop such a build. */
uint32_t teecDbgLevel = 2;
char     TeecMmapIniArray[2][128] = {"/tee/mmap.ini", "/config/mmap.ini"};
char     _BufInfo[3][128] = {"E_SECURE_SHM_ADR", "E_SECURE_SHM_LEN", "E_SECURE_SHM_MEMORY_TYPE"};
uint32_t SHMPhyAddr = 0;
uint32_t SHMPhyBufLen = 0;
uint32_t IsSHMBufMIU0 = 0;
int      SemID = 0;
uint8_t *gSharedMemory = NULL;

_Static_assert(sizeof(TeecSession) == 32, "TeecSession is 32 bytes");
_Static_assert(offsetof(TeecSession, SessionID) == 1, "SessionID at 1");
/* The name occupies bytes 3 to 18, which makes 16 with its terminator. */
_Static_assert(offsetof(TeecSession, ta_name) == 3, "ta_name at 3");
_Static_assert(offsetof(TeecSession, MagicID) == 19, "MagicID at 19");
_Static_assert(offsetof(TeecSession, u32MbxHandle) == 28, "u32MbxHandle at 28");
/* The index byte and three bytes of padding come before the 32-byte session: 4 + 32 = 36. */
_Static_assert(sizeof(TeecSessionInfo) == 36, "a slot is 36 bytes");
_Static_assert(offsetof(TeecSessionInfo, stTeecSsn) == 4, "stTeecSsn at 4");
/* 360 / 36 gives the ten slots. */
_Static_assert(sizeof(TeecSessionInfo) * TEEC_SESSION_SLOTS == 360, "the table is 360 bytes");
_Static_assert(sizeof(TeecMbxMsg) == 24, "TeecMbxMsg is 24 bytes");
_Static_assert(offsetof(TeecMbxMsg, u8MsgClass) == 9, "u8MsgClass at 9");
_Static_assert(offsetof(TeecMbxMsg, u8Parameters) == 12, "u8Parameters at 12");
_Static_assert(offsetof(TeecMbxMsg, u16Spare) == 22, "u16Spare at 22");
/* 12 bytes of identifier, 256 of path and 4 of size make 272; the data follows directly. */
_Static_assert(sizeof(TeecSFileParam) == TEEC_SFILE_HEADER_LEN, "parameter header is 272 bytes");
_Static_assert(offsetof(TeecSFileParam, FilePath) == 12, "FilePath at 12");
_Static_assert(offsetof(TeecSFileParam, FileSize) == 268, "FileSize at 268");
_Static_assert(sizeof(uintptr_t) == sizeof(void *), "buffer addresses have pointer width");
_Static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are little-endian");

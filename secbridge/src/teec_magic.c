/* The magic that marks a session record as valid. */
#include "teec_debug.h"

#include <string.h>

static const uint8_t kMagic[6] = {'K', 'O', 'R', 'A', 'L', '\0'};

/* Makes the record pass _check_magicID, which commands require before they use it. */
int _set_magicID(TeecSession *pstSession)
{
    if (!pstSession) {
        TEEC_ERROR("Pointer is NULL");
        return 0;
    }
    memcpy(pstSession->MagicID, kMagic, sizeof(kMagic));
    return 1;
}

int _check_magicID(TeecSession *pstSession)
{
    if (!pstSession) {
        TEEC_ERROR("u32Session is zero");
        return 0;
    }
    /* All six bytes count, the terminating zero included, so a longer word with the same start is
       refused. */
    if (memcmp(pstSession->MagicID, kMagic, sizeof(kMagic)) != 0) {
        /* The extra zero byte ends the string, since a damaged record may hold no terminator. */
        char found[TEEC_MAGIC_ID_LEN + 1] = {0};
        memcpy(found, pstSession->MagicID, TEEC_MAGIC_ID_LEN);
        TEEC_ERROR("magic id is wrong: %s\n", found);
        return 0;
    }
    return 1;
}

/*
 * Turns a numeric level into the mask that gates diagnostic output, where levels 1, 2, 4, 8 and 16
 * each add one bit.
 */
#include "teec_debug.h"

int TEEC_SetDbgLevel(uint32_t u32Level)
{
    uint32_t mask;
    switch (u32Level) {
    case 1:  mask = 0x01; break;
    case 2:  mask = 0x03; break;
    case 4:  mask = 0x07; break;
    case 8:  mask = 0x0F; break;
    case 16: mask = 0x1F; break;
    default:
        /* Levels above 16 are refused and leave the mask unchanged; other unlisted ones, such as 0
           or 3, select 0x02, which no output macro tests. */
        if (u32Level > 16)
            return 0;
        mask = 0x02;
        break;
    }
    teecDbgLevel = mask;
    TEEC_ALWAYS("teecDbgLevel=%d\n", (int)teecDbgLevel);
    return 1;
}

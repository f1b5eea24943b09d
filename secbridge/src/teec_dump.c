/* Memory inspection for debugging; written whatever the mask. */
#include "teec_debug.h"

#include "hwdrv.h"

#define UPDATE_AREA_PA     0x8F00000u
#define UPDATE_AREA_LEN    0x300000u
/* Address 0x8F40000, still inside the 0x300000 bytes mapped from the base. */
#define UPDATE_AREA_SECOND (UPDATE_AREA_PA + 0x40000u)
#define UPDATE_DUMP_LEN    256
#define DUMP_PER_LINE      16

/* Needs s32Len readable bytes at pu8Data; a zero or negative length prints only the closing dots. */
void _DumpData(const uint8_t *pu8Data, int s32Len, const char *title)
{
    if (title)
        printf("\33[0;32mdump %s\33[0m\n", title);
    for (int i = 0; i < s32Len; i++) {
        printf("0x%02x,", pu8Data[i]);
        /* No break after the final byte: 32 bytes give one break, after the sixteenth. */
        if ((i + 1) % DUMP_PER_LINE == 0 && i + 1 < s32Len)
            printf("\n\n");
    }
    printf("..\n");
}

/* Returns 1 when equal, and also for a count of zero or less; a null pointer gives 0 without a
   message. */
int _CompareData(const uint8_t *pu8A, const uint8_t *pu8B, int s32Count)
{
    if (!pu8A || !pu8B)
        return 0;
    for (int i = 0; i < s32Count; i++) {
        if (pu8A[i] != pu8B[i]) {
            puts("\33[0;31m compare fail\33[0m");
            return 0;
        }
    }
    return 1;
}

static void dump_area(unsigned int pa, const char *title)
{
    const uint8_t *area = HwOS_PA2KSEG1(pa);
    if (!area) {
        printf("dump %s: 0x%x is not mapped\n", title, pa);
        return;
    }
    _DumpData(area, UPDATE_DUMP_LEN, title);
}

void TeecDumpUpdateArea(void)
{
    puts("dump shm");
    /* The mappings must precede dump_area, which can only read an address the pool can translate. */
    HwOS_MPool_Mapping(0, UPDATE_AREA_PA, UPDATE_AREA_LEN, 2);
    HwOS_MPool_Mapping(0, UPDATE_AREA_PA, UPDATE_AREA_LEN, 0);
    dump_area(UPDATE_AREA_PA, "****dump shm 0x8f00000* ***");
    dump_area(UPDATE_AREA_SECOND, "****dump shm (0x8f00000+0x40000)****");
}

/* Reads where the secure shared-memory window lies from the platform's memory-map file. */
#include "teec_debug.h"

#include <stdlib.h>
#include <string.h>

#define MMAP_LINE_LEN 128
#define MIU1_OFFSET   0x40000000u

enum { KEY_ADDR, KEY_LEN, KEY_MEMORY_TYPE, KEY_COUNT };

static FILE *open_mmap_file(void)
{
    for (int i = 0; i < 2; i++) {
        FILE *fp = fopen(TeecMmapIniArray[i], "r");
        if (fp) {
            TEEC_ERROR("get mmap:%s \n", TeecMmapIniArray[i]);
            return fp;
        }
    }
    return NULL;
}

/* Cuts the key token at its first blank, tab or parenthesis; the value starts after the
 * blanks and tabs that follow the cut. */
static char *value_after_key(char *key)
{
    char *p = key;
    while (*p && *p != ' ' && *p != '\t' && *p != '(' && *p != ')')
        p++;
    if (*p == '\0')
        return p;
    *p++ = '\0';
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}

/* 1 when the value names a unit, 0 when it names none. */
static int read_memory_type(const char *value)
{
    if (strstr(value, "MIU0")) {
        IsSHMBufMIU0 = 1;
        return 1;
    }
    if (strstr(value, "MIU1")) {
        IsSHMBufMIU0 = 0;
        return 1;
    }
    return 0;
}

/* Walks the file for the three keys in order; 0 when the memory type names no unit. */
static int parse_keys(FILE *fp)
{
    char line[MMAP_LINE_LEN];
    int key = KEY_ADDR;
    while (key < KEY_COUNT && fgets(line, sizeof(line), fp)) {
        char *found = strstr(line, _BufInfo[key]);
        if (!found)
            continue;
        char *value = value_after_key(found);
        if (key == KEY_ADDR) {
            SHMPhyAddr = (uint32_t)strtoul(value, NULL, 0);
        } else if (key == KEY_LEN) {
            SHMPhyBufLen = (uint32_t)strtoul(value, NULL, 0);
        } else {
            if (!read_memory_type(value)) {
                TEEC_ALWAYS("error miu choice");
                return 0;
            }
            TEEC_ALWAYS("parser done ");
        }
        key++;
    }
    return 1;
}

int _TeecGetPAAddr(void)
{
    FILE *fp = open_mmap_file();
    if (!fp) {
        TEEC_ERROR("open fail!!!!!,Is mmap in partition?");
        return 0;
    }
    SHMPhyAddr = 0;
    SHMPhyBufLen = 0;
    int parsed = parse_keys(fp);
    fclose(fp);
    if (!parsed)
        return 0;

    TEEC_ALWAYS("SHMPhyAddr =%lx\n", (unsigned long)SHMPhyAddr);
    TEEC_ALWAYS("SHMPhyBufLen =%lx\n", (unsigned long)SHMPhyBufLen);
    TEEC_ALWAYS("IsSHMBufMIU0=%lx\n", (unsigned long)IsSHMBufMIU0);
    if (SHMPhyBufLen == 0) {
        TEEC_ALWAYS("parse nothing, Is there a **E_SECURE_UPDATE_AREA**???? ");
        return 0;
    }
    if (IsSHMBufMIU0 != 1)
        SHMPhyAddr += MIU1_OFFSET;
    return 1;
}

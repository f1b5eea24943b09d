/*
 * Formats diagnostic messages to standard output for the logging macros.
 */
#include "teec_debug.h"

#include <stdarg.h>
#include <string.h>

void teec_dbg_message(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    vprintf(fmt, args);
    va_end(args);
    /* Only the format is examined, so a line feed supplied by an argument does not count. */
    size_t len = strlen(fmt);
    if (len == 0 || fmt[len - 1] != '\n')
        putchar('\n');
}

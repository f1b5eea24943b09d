/* Diagnostic output: coloured prefixes on standard output, each class gated by one bit of
 * teecDbgLevel. The prefix and the message are two writes; a message that does not end its
 * line gets a line feed. */
#ifndef TEEC_DEBUG_H
#define TEEC_DEBUG_H

#include <stdio.h>
#include <unistd.h>

#include "secbridge.h"

#define TEEC_DBG_ERROR 0x01u
#define TEEC_DBG_TRACE 0x04u
#define TEEC_DBG_DEBUG 0x08u
#define TEEC_DBG_DUMP  0x10u

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the message and ends its line when the format does not. */
void teec_dbg_message(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

#ifdef __cplusplus
}
#endif

#define TEEC_ERROR(...)                                                                     \
    do {                                                                                    \
        if (teecDbgLevel & TEEC_DBG_ERROR) {                                                \
            printf("\33[0;31m[REE:ERROR] PID=%d:%s:%d: \33[0m", getpid(), __func__, __LINE__); \
            teec_dbg_message(__VA_ARGS__);                                                  \
        }                                                                                   \
    } while (0)

#define TEEC_DEBUG(...)                                                                     \
    do {                                                                                    \
        if (teecDbgLevel & TEEC_DBG_DEBUG) {                                                \
            printf("\33[0;34m[REE:DEBUG] PID=%d:%s:%d: \33[0m", getpid(), __func__, __LINE__); \
            teec_dbg_message(__VA_ARGS__);                                                  \
        }                                                                                   \
    } while (0)

#define TEEC_TRACE(word)                                                                    \
    do {                                                                                    \
        if (teecDbgLevel & TEEC_DBG_TRACE) {                                                \
            printf("\33[0;32m[REE:TRACE] PID=%d:%s \33[0m", getpid(), __func__);             \
            teec_dbg_message("%s", word);                                                   \
        }                                                                                   \
    } while (0)

/* Messages written whatever the mask. */
#define TEEC_ALWAYS(...) teec_dbg_message(__VA_ARGS__)

/* The cross-process lock, with the debug lines around each wait and release. */
#define TEEC_LOCK()                                                                         \
    do {                                                                                    \
        TEEC_DEBUG("PID=%d:semaphore_p, IN\n", getpid());                                   \
        semaphore_p(SemID);                                                                 \
        TEEC_DEBUG("PID=%d:semaphore_p, OK\n", getpid());                                   \
    } while (0)

#define TEEC_UNLOCK()                                                                       \
    do {                                                                                    \
        TEEC_DEBUG("PID=%d:semaphore_v, IN\n", getpid());                                   \
        semaphore_v(SemID);                                                                 \
        TEEC_DEBUG("PID=%d:semaphore_v, OK\n", getpid());                                   \
    } while (0)

#endif

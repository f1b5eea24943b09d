/* Internal: the dump of a secure-file parameter block. */
#ifndef TEEC_PARAM_H
#define TEEC_PARAM_H

#include <stdint.h>

/* Writes the first min(limit, len) bytes of the block in the dump format. */
void teec_dump_param(const uint8_t *block, uint32_t len, uint32_t limit);

#endif

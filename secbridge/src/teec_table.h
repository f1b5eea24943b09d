/* Internal access to the attached session table. */
#ifndef TEEC_TABLE_H
#define TEEC_TABLE_H

#include "secbridge.h"

/* The table's slots, or NULL while this process has it not attached. */
TeecSessionInfo *teec_session_table(void);

#endif

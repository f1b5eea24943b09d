/* Cross-process lock: one semaphore shared by every process on the system.
 * It lives under the fixed System V key 0x50564C4B ("PVLK"); a holder that dies
 * gives it back automatically (SEM_UNDO). */
#ifndef PVLOCK_H
#define PVLOCK_H

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the shared semaphore with the given start value, or opens it when it exists;
 * returns its identifier (the same in every process), or -1. */
int CreateSemValue(int value);
/* Waits until the semaphore is free and takes it; 0 on success, -1 on error. */
int semaphore_p(int semId);
/* Gives the semaphore back; 0 on success, -1 on error. */
int semaphore_v(int semId);

#ifdef __cplusplus
}
#endif

#endif

/* Cross-process lock on one System V semaphore set under a fixed key.
 *
 * The set holds two semaphores: the lock itself and a "ready" flag. Only the
 * process whose semget() created the set gives the lock its start value; every
 * other process waits on the flag, so a late creator can never reset a lock that
 * someone already holds. The lock is taken and given back with SEM_UNDO, so the
 * kernel returns it when a holder dies. */
#define _GNU_SOURCE
#include "pvlock.h"

#include <errno.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/types.h>
#include <time.h>

#define PVLOCK_EXPORT __attribute__((visibility("default")))

/* "PVLK": fixed so that every process on the system meets the same set. */
#define PVLOCK_KEY ((key_t)0x50564C4B)
#define PVLOCK_LOCK 0
#define PVLOCK_READY 1
/* How long an opener waits for the creator to finish initialising the set. */
#define PVLOCK_READY_WAIT_S 10

union semun {
    int val;
    struct semid_ds *buf;
    unsigned short *array;
};

static int sem_op_retry(int semId, struct sembuf *ops, size_t count, const struct timespec *timeout)
{
    for (;;) {
        int rc = timeout ? semtimedop(semId, ops, count, timeout) : semop(semId, ops, count);
        if (rc == 0 || errno != EINTR)
            return rc;
    }
}

static int initialise_created(int semId, int value)
{
    union semun arg;
    struct sembuf ready = { PVLOCK_READY, 1, 0 };

    arg.val = value;
    if (semctl(semId, PVLOCK_LOCK, SETVAL, arg) != 0)
        return -1;
    return sem_op_retry(semId, &ready, 1, NULL);
}

/* Blocks until the creator has raised the ready flag, leaving the flag as it is. */
static int wait_until_ready(int semId)
{
    struct sembuf probe[2] = { { PVLOCK_READY, -1, 0 }, { PVLOCK_READY, 1, 0 } };
    struct timespec limit = { PVLOCK_READY_WAIT_S, 0 };

    return sem_op_retry(semId, probe, 2, &limit);
}

PVLOCK_EXPORT int CreateSemValue(int value)
{
    int semId = semget(PVLOCK_KEY, 2, IPC_CREAT | IPC_EXCL | 0666);

    if (semId >= 0)
        return initialise_created(semId, value) == 0 ? semId : -1;
    if (errno != EEXIST)
        return -1;
    semId = semget(PVLOCK_KEY, 2, 0666);
    if (semId < 0)
        return -1;
    return wait_until_ready(semId) == 0 ? semId : -1;
}

PVLOCK_EXPORT int semaphore_p(int semId)
{
    struct sembuf take = { PVLOCK_LOCK, -1, SEM_UNDO };

    return sem_op_retry(semId, &take, 1, NULL) == 0 ? 0 : -1;
}

PVLOCK_EXPORT int semaphore_v(int semId)
{
    struct sembuf give = { PVLOCK_LOCK, 1, SEM_UNDO };

    return sem_op_retry(semId, &give, 1, NULL) == 0 ? 0 : -1;
}

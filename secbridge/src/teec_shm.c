/* The session table: one System V segment that every process attaches and nobody removes,
 * so open sessions outlive the processes that opened them. */
#include "teec_table.h"

#include "teec_debug.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/syscall.h>

#define TEEC_SHM_SIZE ((int)(sizeof(TeecSessionInfo) * TEEC_SESSION_SLOTS))

/* gSharedMemory keeps its value after detachment, so attachment is tracked on its own. */
static int s_attached;

TeecSessionInfo *teec_session_table(void)
{
    return s_attached ? (TeecSessionInfo *)gSharedMemory : NULL;
}

int _tee_shmget(int key, int size, int flags)
{
    if (size == 0)
        return -1;
    return (int)syscall(SYS_shmget, (key_t)key, (size_t)size, flags);
}

void *_tee_shmat(int shmid, const void *addr, int flags)
{
    return (void *)syscall(SYS_shmat, shmid, addr, flags);
}

int _tee_shmdt(const void *addr)
{
    return (int)syscall(SYS_shmdt, addr);
}

int _Create_Shm(void)
{
    int shmid = _tee_shmget(TEEC_SHM_KEY, TEEC_SHM_SIZE, IPC_CREAT | 0666);
    if (shmid == -1) {
        TEEC_ALWAYS("shmget failed");
        return 0;
    }
    void *addr = _tee_shmat(shmid, NULL, 0);
    if (addr == (void *)-1) {
        TEEC_ALWAYS("shmat failed");
        return 0;
    }
    gSharedMemory = (uint8_t *)addr;
    s_attached = 1;
    TEEC_ALWAYS("Memory attached at %lx\n", (unsigned long)(uintptr_t)gSharedMemory);
    return 1;
}

int _Delete_Shm(void)
{
    if (_tee_shmdt(gSharedMemory) == -1) {
        TEEC_ALWAYS("shmdt failed");
        return 0;
    }
    s_attached = 0;
    return 1;
}

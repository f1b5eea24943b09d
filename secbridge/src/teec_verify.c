/* Checks that a file is a secure-store file, and moves a verified temporary file into place. */
#include "teec_debug.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define STORE_HEADER_LEN 64
#define STORE_MAGIC_AT   32

int _VerifyTempFile(const char *TempPathBuf)
{
    TEEC_DEBUG("IN");
    FILE *fp = TempPathBuf ? fopen(TempPathBuf, "r") : NULL;
    if (!fp) {
        if (TempPathBuf)
            TEEC_ERROR("TempPathBuf =%s \n", TempPathBuf);
        TEEC_ERROR("open fail!!!!!!!");
        return TEEC_OUTCOME_OPEN_FAIL;
    }
    uint8_t header[STORE_HEADER_LEN];
    int outcome = TEEC_OUTCOME_OK;
    if (fread(header, 1, sizeof(header), fp) != sizeof(header)) {
        TEEC_ERROR("fread failed ");
        outcome = TEEC_OUTCOME_READ_FAIL;
    } else if (memcmp(header + STORE_MAGIC_AT, TEEC_SECURE_STORE_MAGIC, STORE_HEADER_LEN - STORE_MAGIC_AT) != 0) {
        TEEC_ERROR("data in storage is wrong ");
        TEEC_ERROR("data in storage is wrong ");
        outcome = TEEC_OUTCOME_BAD_MAGIC;
    }
    fclose(fp);
    TEEC_DEBUG("OK");
    return outcome;
}

/* Copies one regular file with its mode, ownership and time stamps, replacing the target. */
static int copy_file(const char *from, const char *to)
{
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return 0;
    struct stat st;
    if (fstat(in, &st) != 0) {
        close(in);
        return 0;
    }
    unlink(to);
    int out = open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        close(in);
        return 0;
    }
    char buf[65536];
    ssize_t n;
    int ok = 1;
    while (ok && (n = read(in, buf, sizeof(buf))) != 0) {
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t off = 0; ok && off < n;) {
            ssize_t w = write(out, buf + off, (size_t)(n - off));
            if (w < 0)
                ok = errno == EINTR;
            else
                off += w;
        }
    }
    /* Ownership can only be kept by a privileged caller; the copy stands without it. */
    if (fchown(out, st.st_uid, st.st_gid) != 0)
        TEEC_DEBUG("keep owner of %s: %s\n", to, strerror(errno));
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && fchmod(out, st.st_mode & 07777) == 0 && futimens(out, times) == 0;
    ok = (close(out) == 0) && ok;
    close(in);
    return ok;
}

/* Into an existing directory the file goes under its own name, as a recursive copy would. */
static int resolve_target(const char *from, const char *to, char out[PATH_MAX])
{
    struct stat st;
    if (stat(to, &st) != 0 || !S_ISDIR(st.st_mode))
        return snprintf(out, PATH_MAX, "%s", to) < PATH_MAX;
    char name[PATH_MAX];
    if (snprintf(name, sizeof(name), "%s", from) >= (int)sizeof(name))
        return 0;
    return snprintf(out, PATH_MAX, "%s/%s", to, basename(name)) < PATH_MAX;
}

int _CopytoTargetPath(const char *TempPathBuf, const char *oriFilePath)
{
    int outcome = _VerifyTempFile(TempPathBuf);
    if (outcome != TEEC_OUTCOME_OK) {
        TEEC_ERROR("Data in Storage is Wrong, filePath: %s \n", oriFilePath ? oriFilePath : "");
        TEEC_ERROR("Data in Storage is Wrong, filePath: %s \n", oriFilePath ? oriFilePath : "");
        return outcome;
    }
    if (!oriFilePath) {
        TEEC_ERROR("Pointer is NULL");
        return TEEC_OUTCOME_OPEN_FAIL;
    }
    TEEC_ALWAYS("TempPathBuf: %s \n", TempPathBuf);
    TEEC_ALWAYS("oriFilePath: %s \n", oriFilePath);
    char target[PATH_MAX];
    /* The temporary file is the only copy of the data until the target holds it. */
    if (!resolve_target(TempPathBuf, oriFilePath, target) || !copy_file(TempPathBuf, target)) {
        TEEC_ERROR("copy to %s failed: %s\n", oriFilePath, strerror(errno));
        return TEEC_OUTCOME_OPEN_FAIL;
    }
    sync();
    if (unlink(TempPathBuf) != 0)
        TEEC_ERROR("remove %s failed: %s\n", TempPathBuf, strerror(errno));
    return TEEC_OUTCOME_OK;
}

/* Built against the installed library with nothing but its pkg-config file: opens and closes
 * a session with the common application of the simulator whose memory-map file is argv[1]. */
#include <secbridge.h>

#include <stdio.h>

int main(int argc, char **argv)
{
    uint32_t session = 0;

    if (argc != 2)
        return 2;
    snprintf(TeecMmapIniArray[0], sizeof(TeecMmapIniArray[0]), "%s", argv[1]);
    if (TEEC_Initialize() != 1)
        return 3;
    if (TEEC_OpenSession(&session, "commonTA") != 1)
        return 4;
    if (TEEC_CloseSession(session) != 1)
        return 5;
    TEEC_Finalize();
    return 0;
}

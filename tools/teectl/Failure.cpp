/*
 * Explains a refused library call by examining the same state the call depended on: the session
 * table in shared memory, the caller's operation record and the mailbox's class query. Each check
 * yields a result code, which resultText turns into text. sessionFault and operationFault use 0
 * for "nothing wrong found", while openFault has no such answer because it is meant for an open
 * that already failed.
 */
#include "Failure.h"

#include <cstdio>
#include <cstring>

#include "hwdrv.h"

namespace teectl {
namespace {

constexpr int kMailboxPeer = 3;

const TeecSessionInfo *slots()
{
    return reinterpret_cast<const TeecSessionInfo *>(gSharedMemory);
}

bool tableFull()
{
    // A slot whose u8Index is 0 is free, so the first one found settles the question.
    for (int k = 0; k < TEEC_SESSION_SLOTS; k++) {
        if (slots()[k].u8Index == 0)
            return false;
    }
    return true;
}

bool bufferUnusable(const TeecBuffer &b)
{
    return b.u32Addr == 0 || b.u32Len == 0;
}

}  // namespace

std::string resultText(uint32_t code)
{
    static const struct {
        uint32_t code;
        const char *name;
    } kNames[] = {
        {kResultGeneric, "generic error"},
        {kResultExcessData, "excess data"},
        {kResultBadParameters, "bad parameters"},
        {kResultBadState, "bad state"},
        {kResultItemNotFound, "item not found"},
        {kResultOutOfMemory, "out of memory"},
        {kResultCommunication, "communication error"},
    };
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%08X", code);
    for (const auto &n : kNames) {
        if (n.code == code)
            return std::string(hex) + " " + n.name;
    }
    return hex;
}

// The library matches the low byte of the number against the slots' u8Index.
uint32_t sessionFault(uint32_t session)
{
    uint32_t index = session & 0xFF;
    // The range test must come first, as it guards the array read: 0x0203 gives index 3, which has
    // to stand in slots()[2].
    if (index == 0 || index > TEEC_SESSION_SLOTS || slots()[index - 1].u8Index != index)
        return kResultItemNotFound;
    // Six bytes include the terminating zero, so a longer text that begins with KORAL does not
    // match.
    return std::memcmp(slots()[index - 1].stTeecSsn.MagicID, "KORAL", 6) == 0 ? 0 : kResultBadState;
}

uint32_t openFault(const char *name)
{
    if (tableFull())
        return kResultOutOfMemory;
    unsigned char classNum = 0;
    switch (HwApi_MBX_QueryDynamicClass(kMailboxPeer, name, &classNum)) {
    case 0:
        return kResultGeneric;
    case HWDRV_MBX_ERR_UNKNOWN:
        return kResultItemNotFound;
    default:
        return kResultCommunication;
    }
}

uint32_t operationFault(const TeecOperation &op)
{
    // Tested before the memory type, so an oversized length is reported even with E_TEEC_MEM_NONE.
    if (op.stSrc.u32Len > SHMPhyBufLen)
        return kResultExcessData;
    switch (op.stSrc.u8Flag) {
    case E_TEEC_MEM_NONE:
    case E_TEEC_MEM_INPUT:
        break;
    case E_TEEC_TEMP_MEM_INPUT:
        if (bufferUnusable(op.stSrc))
            return kResultBadParameters;
        break;
    default:
        return kResultBadParameters;
    }
    switch (op.stDest.u8Flag) {
    case E_TEEC_MEM_NONE:
    case E_TEEC_MEM_OUTPUT:
        return 0;
    case E_TEEC_TEMP_MEM_OUTPUT:
        return bufferUnusable(op.stDest) ? kResultBadParameters : 0;
    default:
        return kResultBadParameters;
    }
}

}  // namespace teectl

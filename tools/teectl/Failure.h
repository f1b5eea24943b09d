// Why a command failed, as a result code of the TEE Client API with its name. The library
// answers only 0 for a failure; teectl reads the cause from what it can see itself: the
// session table, the operation record and the mailbox's class query.
#pragma once

#include <cstdint>
#include <string>

#include "secbridge.h"

namespace teectl {

constexpr uint32_t kResultGeneric = 0xFFFF0000;        // the trusted application refused
constexpr uint32_t kResultExcessData = 0xFFFF0004;     // more input than the shared-memory window holds
constexpr uint32_t kResultBadParameters = 0xFFFF0006;  // a memory type or buffer the library refuses
constexpr uint32_t kResultBadState = 0xFFFF0007;       // the session is claimed but not open yet
constexpr uint32_t kResultItemNotFound = 0xFFFF0008;   // no such session or trusted application
constexpr uint32_t kResultOutOfMemory = 0xFFFF000C;    // all sessions of the table are taken
constexpr uint32_t kResultCommunication = 0xFFFF000E;  // the mailbox did not carry the request

// "0xFFFF0008 item not found".
std::string resultText(uint32_t code);

// What keeps SESSION from taking a command, as the library looks it up; 0 when it is open.
uint32_t sessionFault(uint32_t session);
// Why opening a session with NAME fails: the table is full, or the mailbox knows no such
// application, or cannot be asked; else the application refused.
uint32_t openFault(const char *name);
// What the library refuses in an operation record; 0 when it takes it.
uint32_t operationFault(const TeecOperation &op);

}  // namespace teectl

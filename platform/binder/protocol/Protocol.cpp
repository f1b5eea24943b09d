/*
 * Turns received bytes into a checked view of one message and vets the object offsets it carries.
 * Parse first: validObjectOffsets needs the sizes and pointers that parseMessage fills in.
 */
#include "Protocol.h"

#include <string.h>

#include <binder/Parcel.h>

namespace android {
namespace ipc {

bool parseMessage(const uint8_t* buf, size_t len, Message* out) {
    if (len < sizeof(MsgHeader)) return false;
    memcpy(&out->hdr, buf, sizeof(MsgHeader));
    const MsgHeader& h = out->hdr;
    // Both bounds come before payloadSize, so its sum stays small. With dataSize 5 and one object
    // the record must be 48 + 8 + 4 = 60 bytes.
    if (h.dataSize > kMaxPayload || h.objectCount > kMaxPayload / sizeof(uint32_t)) return false;
    if (len != sizeof(MsgHeader) + payloadSize(h.dataSize, h.objectCount)) return false;
    out->data = buf + sizeof(MsgHeader);
    out->offsets = reinterpret_cast<const uint32_t*>(out->data + pad4(h.dataSize));
    return true;
}

bool validObjectOffsets(size_t dataSize, const uint32_t* offsets, size_t count) {
    size_t next = 0;
    for (size_t i = 0; i < count; i++) {
        uint32_t off;
        memcpy(&off, offsets + i, sizeof off);
        if (off % 4 != 0 || off < next) return false;
        if (size_t(off) + sizeof(flat_binder_object) > dataSize) return false;
        next = size_t(off) + sizeof(flat_binder_object);
    }
    return true;
}

}  // namespace ipc
}  // namespace android

#ifndef SERVICECLIENT_BYTEBUFFERS_H
#define SERVICECLIENT_BYTEBUFFERS_H

#include <stddef.h>
#include <stdint.h>

#include <binder/Parcel.h>

namespace serviceclient {

// Raw byte blocks travel one byte per Int32 (0 to 255), so a block costs four
// times its length on the wire. The runtime carries at most 128 KiB per
// transaction (data and object offsets); a block is capped so that its
// request or reply fits together with the token, address, length and result
// words (kEnvelopeBytes is a generous bound on those).
constexpr size_t kMaxTransactionBytes = 128 * 1024;
constexpr size_t kEnvelopeBytes = 256;
constexpr size_t kMaxByteBufferLength = (kMaxTransactionBytes - kEnvelopeBytes) / sizeof(int32_t);

inline bool byteBufferFits(size_t length) { return length <= kMaxByteBufferLength; }

inline void writeBytes(android::Parcel& parcel, const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) parcel.writeInt32(bytes[i]);
}

// Keeps the low 8 bits of each value.
inline void readBytes(const android::Parcel& parcel, uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(parcel.readInt32());
}

}  // namespace serviceclient

#endif

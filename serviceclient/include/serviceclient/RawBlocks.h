#ifndef SERVICECLIENT_RAWBLOCKS_H
#define SERVICECLIENT_RAWBLOCKS_H

// Records and byte arrays that travel as raw memory images: exactly
// sizeof(T) bytes with write/read, no length word; the parcel pads the
// block to a multiple of four bytes with zeros. Padding inside a record
// goes as the sender's memory holds it.

#include <type_traits>

#include <binder/Parcel.h>

namespace serviceclient {

template <typename T>
void writeRaw(android::Parcel& parcel, const T& block) {
    static_assert(std::is_trivially_copyable_v<T>, "a raw block is a plain memory image");
    parcel.write(&block, sizeof(T));
}

// A reply too short for the block copies nothing: the caller's block keeps
// its values and false comes back.
template <typename T>
bool readRaw(const android::Parcel& parcel, T& block) {
    static_assert(std::is_trivially_copyable_v<T>, "a raw block is a plain memory image");
    return parcel.read(&block, sizeof(T)) == android::NO_ERROR;
}

}  // namespace serviceclient

#endif

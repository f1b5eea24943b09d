#ifndef SERVICECLIENT_ARRAYS_H
#define SERVICECLIENT_ARRAYS_H

// Records with fixed arrays: the entries travel one after the other, each
// by its own type (a scalar as one Int32, a record by its writeRecord /
// readRecord pair). A count taken from a parcel is bounded before it sizes
// a loop, so a peer cannot make either side read or write past an array.

#include <stddef.h>

#include <binder/Parcel.h>

#include <serviceclient/Marshal.h>

namespace serviceclient {

// The first `count` entries; count is clamped to the array.
template <typename T, size_t N>
void writeEach(android::Parcel& parcel, const T (&items)[N], size_t count = N) {
    for (size_t i = 0; i < count && i < N; ++i) write(parcel, items[i]);
}

// Fills the first `count` entries in place; the others keep their values.
template <typename T, size_t N>
void readEach(const android::Parcel& parcel, T (&items)[N], size_t count = N) {
    for (size_t i = 0; i < count && i < N; ++i) {
        if constexpr (kScalar<T>) {
            items[i] = read<T>(parcel);
        } else {
            readRecord(parcel, items[i]);
        }
    }
}

// A count as the loop over an array of `bound` entries may use it: at
// most bound, and never negative.
template <typename C>
size_t boundedCount(C count, size_t bound) {
    if (count <= 0) return 0;
    const size_t wanted = static_cast<size_t>(count);
    return wanted < bound ? wanted : bound;
}

}  // namespace serviceclient

#endif

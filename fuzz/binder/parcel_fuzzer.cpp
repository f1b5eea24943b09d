// Reads a parcel made of arbitrary bytes, in an order the input chooses.
// No read may leave the buffer: what a read returns lies inside the data,
// and a read that does not fit yields nothing and leaves the position be.
#include <fuzzer/FuzzedDataProvider.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <binder/IBinder.h>
#include <binder/Parcel.h>

namespace {

using android::NO_ERROR;
using android::Parcel;

// Bounds the bytes a run puts in the parcel. readBlock asks for up to 8 more than this, so even a
// full parcel can meet a read that does not fit.
constexpr size_t kMaxData = 4096;

// Aborting makes the fuzzer report the run as a crash and keep the input that led to it.
void fail(const char* what) {
    fprintf(stderr, "parcel_fuzzer: %s\n", what);
    abort();
}

// Rounds up to whole words, as the parcel does for what it stores: 5 becomes 8, 8 stays 8.
size_t pad4(size_t n) { return (n + 3) & ~size_t(3); }

// The two ways data gets into a parcel: received, or written and then cut
// to a length that need not be a whole word.
void fill(Parcel& p, const std::vector<uint8_t>& bytes, bool received) {
    if (received) {
        if (p.ipcSetData(bytes.data(), bytes.size(), {}, {}) != NO_ERROR) fail("ipcSetData refused plain data");
    } else {
        // Writing pads to a whole word, so the size is set back afterwards: 5 bytes take up 8,
        // then the data ends at 5, in the middle of a word.
        if (p.write(bytes.data(), bytes.size()) != NO_ERROR || p.setDataSize(bytes.size()) != NO_ERROR) {
            fail("could not write the data");
        }
        // Writing leaves the position at the end; without the rewind the first reads would find
        // nothing.
        p.setDataPosition(0);
    }
}

// The order of the tests matters: the first two keep both subtractions from wrapping. With 8 bytes
// of data and a length of 5, the pointer may be at most 3 bytes in.
bool inside(const Parcel& p, const void* ptr, size_t len) {
    const uint8_t* b = static_cast<const uint8_t*>(ptr);
    return b >= p.data() && len <= p.dataSize() && size_t(b - p.data()) <= p.dataSize() - len;
}

// Subtracts rather than adding pos and len, because readOne can set the position to any size_t and
// the sum could wrap to a small number.
bool fits(const Parcel& p, size_t pos, size_t len) { return pos <= p.dataSize() && len <= p.dataSize() - pos; }

// A fixed-size read: succeeds exactly when the padded size fits, with the bytes there.
template <typename T>
void checkValueRead(const Parcel& p, size_t pos, android::status_t err, T value) {
    const bool ok = fits(p, pos, pad4(sizeof(T)));
    if ((err == NO_ERROR) != ok) fail("a value read disagrees with the space left");
    if (!ok) {
        if (p.dataPosition() != pos) fail("a failed value read moved the position");
        return;
    }
    // Copied out rather than dereferenced, since the position may be unaligned for T.
    T expected;
    memcpy(&expected, p.data() + pos, sizeof expected);
    if (value != expected || p.dataPosition() != pos + pad4(sizeof(T))) fail("a value read returned other bytes");
}

void readBlock(const Parcel& p, FuzzedDataProvider& in) {
    const size_t len = in.ConsumeIntegralInRange<size_t>(0, kMaxData + 8);
    const size_t pos = p.dataPosition();
    std::vector<uint8_t> out(len);
    const bool ok = p.read(out.data(), len) == NO_ERROR;
    // The padding counts too: 5 bytes at position 0 of a 6-byte parcel must be refused, though the
    // bytes themselves are there.
    if (ok != fits(p, pos, pad4(len))) fail("a block read disagrees with the space left");
    if (ok && len > 0 && memcmp(out.data(), p.data() + pos, len) != 0) fail("a block read returned other bytes");
}

void readCString(const Parcel& p) {
    const char* s = p.readCString();
    // The 1 is for the terminator. If none turns up within dataSize bytes, the length becomes
    // dataSize + 1, which inside always rejects.
    if (s != nullptr && !inside(p, s, strnlen(s, p.dataSize()) + 1)) fail("a C string runs past the data");
}

void readString16Inplace(const Parcel& p) {
    size_t len = 0;
    const char16_t* s = p.readString16Inplace(&len);
    // The length is compared first, so that a huge one cannot wrap in the multiplication and pass
    // as small.
    if (s != nullptr && (len > p.dataSize() || !inside(p, s, (len + 1) * sizeof(char16_t)))) {
        fail("a UTF-16 string runs past the data");
    }
}

void readOne(const Parcel& p, FuzzedDataProvider& in) {
    const size_t pos = p.dataPosition();
    // The choice itself uses up input, so the loop that calls this ends even when the chosen read
    // takes none.
    switch (in.ConsumeIntegralInRange<int>(0, 11)) {
        case 0: {
            int32_t v = 0;
            const android::status_t err = p.readInt32(&v);
            checkValueRead(p, pos, err, v);
            break;
        }
        case 1: {
            const int32_t v = p.readInt32();
            if (!fits(p, pos, 4) && v != 0) fail("a read past the end is not 0");
            // This overload returns no status, so one is worked out from the space left; what is
            // really tested is the value and where the position ends up.
            checkValueRead(p, pos, fits(p, pos, 4) ? NO_ERROR : android::NOT_ENOUGH_DATA, v);
            break;
        }
        case 2: {
            int64_t v = 0;
            const android::status_t err = p.readInt64(&v);
            checkValueRead(p, pos, err, v);
            break;
        }
        case 3: {
            const int64_t v = p.readInt64();
            if (!fits(p, pos, 8) && v != 0) fail("a read past the end is not 0");
            checkValueRead(p, pos, fits(p, pos, 8) ? NO_ERROR : android::NOT_ENOUGH_DATA, v);
            break;
        }
        case 4:
            if (p.readString8().bytes() > p.dataSize()) fail("a String8 longer than the data");
            break;
        case 5:
            if (p.readString16().size() > p.dataSize()) fail("a String16 longer than the data");
            break;
        case 6:
            readString16Inplace(p);
            break;
        case 7:
            readCString(p);
            break;
        case 8:
            readBlock(p, in);
            break;
        case 9:
            // fill never puts an object in the parcel, so whatever the bytes look like, no binder
            // may come out.
            if (p.readStrongBinder() != nullptr) fail("an object out of plain data");
            break;
        case 10:
            // Either outcome is fine, so the result is ignored; the position is still checked
            // below.
            p.enforceInterface(android::String16(in.ConsumeRandomLengthString(64).c_str()));
            break;
        case 11:
            // Mostly near the data, sometimes anywhere at all.
            p.setDataPosition(in.ConsumeBool() ? in.ConsumeIntegralInRange<size_t>(0, p.dataSize() + 8)
                                               : in.ConsumeIntegral<size_t>());
            break;
    }
    const size_t now = p.dataPosition();
    // The position may lie beyond the end, where the count must be 0 and not a wrapped difference.
    if (p.dataAvail() != (now < p.dataSize() ? p.dataSize() - now : 0)) fail("dataAvail disagrees with the position");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool received = in.ConsumeBool();
    // May yield fewer bytes than the length drawn, when the input runs short.
    const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, kMaxData));
    Parcel p;
    fill(p, bytes, received);
    while (in.remaining_bytes() > 0) readOne(p, in);
    return 0;
}

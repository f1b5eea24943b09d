#include <binder/Parcel.h>

#include <limits.h>
#include <string.h>

#include <string>

#include <binder/Binder.h>
#include <binder/BpBinder.h>
#include <binder/IPCThreadState.h>

namespace android {

namespace {

// Written before the interface name, as the platform's strict-mode header.
constexpr int32_t kStrictModePenaltyGather = 0x40 << 16;

// Rounds up to whole words: 5 gives 8, and 8 stays 8. A length near the top of size_t wraps to a
// small result, which callers detect as padded < len.
inline size_t pad4(size_t n) { return (n + 3) & ~size_t(3); }

constexpr size_t kMinCapacity = 64;

}  // namespace

Parcel::Parcel() : mDataPos(0), mError(NO_ERROR) {}

Parcel::~Parcel() = default;

const uint8_t* Parcel::data() const { return mBorrowed != nullptr ? mBorrowed : mData.data(); }
size_t Parcel::dataSize() const { return mBorrowed != nullptr ? mBorrowedSize : mData.size(); }
size_t Parcel::dataPosition() const { return mDataPos; }
size_t Parcel::dataCapacity() const { return mBorrowed != nullptr ? mBorrowedSize : mData.capacity(); }

size_t Parcel::dataAvail() const {
    return mDataPos < dataSize() ? dataSize() - mDataPos : 0;
}

// Borrowed bytes are read in place; the first change makes them the parcel's own.
void Parcel::ownData() {
    if (mBorrowed == nullptr) return;
    mData.assign(mBorrowed, mBorrowed + mBorrowedSize);
    mBorrowed = nullptr;
    mBorrowedSize = 0;
}

// The position is not checked here. Beyond the end, readInplace() fails, while a write makes
// growTo() fill the gap with zeros.
void Parcel::setDataPosition(size_t pos) const { mDataPos = pos; }

status_t Parcel::setDataSize(size_t size) {
    if (size > INT32_MAX) return BAD_VALUE;
    ownData();
    while (!mObjects.empty() && mObjects.back() + sizeof(flat_binder_object) > size) {
        mObjects.pop_back();
        mBinders.pop_back();
    }
    mData.resize(size);
    if (mDataPos > size) mDataPos = size;
    return NO_ERROR;
}

status_t Parcel::setDataCapacity(size_t size) {
    if (size > INT32_MAX) return BAD_VALUE;
    ownData();
    if (size > mData.capacity()) mData.reserve(size);
    return NO_ERROR;
}

void Parcel::freeData() {
    mBorrowed = nullptr;
    mBorrowedSize = 0;
    mData.clear();
    mObjects.clear();
    mBinders.clear();
    mDataPos = 0;
    mError = NO_ERROR;
}

status_t Parcel::errorCheck() const { return mError; }

status_t Parcel::appendFrom(const Parcel* parcel, size_t start, size_t len) {
    if (parcel == nullptr || start > parcel->dataSize() || len > parcel->dataSize() - start) return BAD_VALUE;
    // Copies first: the source may be this parcel.
    const std::vector<size_t> objects = parcel->mObjects;
    const std::vector<sp<IBinder>> binders = parcel->mBinders;
    const size_t at = mDataPos;
    if (growTo(at + len) != NO_ERROR) return NO_MEMORY;
    if (len > 0) memmove(mData.data() + at, parcel->data() + start, len);
    mDataPos = at + len;
    for (size_t i = 0; i < objects.size(); i++) {
        if (objects[i] < start || objects[i] + sizeof(flat_binder_object) > start + len) continue;
        trackObject(at + objects[i] - start, binders[i]);
    }
    return NO_ERROR;
}

status_t Parcel::growTo(size_t end) {
    if (end > INT32_MAX || end < mDataPos) {
        mError = NO_MEMORY;
        return NO_MEMORY;
    }
    ownData();
    // Some room from the first write on, so that even a write of nothing has an address.
    if (mData.capacity() == 0) mData.reserve(kMinCapacity);
    if (end > mData.size()) mData.resize(end);
    return NO_ERROR;
}

// The pointer holds only until the buffer next grows. The padding is zeroed so that no older bytes
// remain in it: a length of 5 takes 8 bytes, the last three zero.
void* Parcel::writeInplace(size_t len) {
    const size_t padded = pad4(len);
    if (padded < len || growTo(mDataPos + padded) != NO_ERROR) return nullptr;
    uint8_t* p = mData.data() + mDataPos;
    memset(p + len, 0, padded - len);
    mDataPos += padded;
    return p;
}

status_t Parcel::write(const void* data, size_t len) {
    void* d = writeInplace(len);
    if (d == nullptr) return BAD_VALUE;
    if (len > 0) memcpy(d, data, len);
    return NO_ERROR;
}

template <typename T>
status_t Parcel::writeAligned(T val) {
    static_assert(sizeof(T) % 4 == 0, "aligned values are whole words");
    return write(&val, sizeof val);
}

status_t Parcel::writeInt32(int32_t val) { return writeAligned(val); }
status_t Parcel::writeUint32(uint32_t val) { return writeAligned(val); }
status_t Parcel::writeInt64(int64_t val) { return writeAligned(val); }
status_t Parcel::writeFloat(float val) { return writeAligned(val); }
status_t Parcel::writeDouble(double val) { return writeAligned(val); }
status_t Parcel::writeNoException() { return writeInt32(0); }

status_t Parcel::writeInt32Array(size_t len, const int32_t* val) {
    if (val == nullptr) return writeInt32(-1);
    // Keeps the byte count computed below within INT32_MAX.
    if (len > INT32_MAX / sizeof(int32_t)) return BAD_VALUE;
    const status_t err = writeInt32(static_cast<int32_t>(len));
    return err == NO_ERROR ? write(val, len * sizeof(int32_t)) : err;
}

// No length goes in front; the terminator alone tells readCString() where the text ends.
status_t Parcel::writeCString(const char* str) { return write(str, strlen(str) + 1); }

status_t Parcel::writeString8(const String8& str) {
    status_t err = writeInt32(static_cast<int32_t>(str.bytes()));
    // An empty string is its length alone: the reader only reads text after a non-zero length.
    if (str.bytes() > 0 && err == NO_ERROR) err = write(str.string(), str.bytes() + 1);
    return err;
}

status_t Parcel::writeString16(const String16& str) { return writeString16(str.string(), str.size()); }

// The length counts char16_t units without the terminator, and -1 stands for null. "ab" takes 12
// bytes: 4 for the length, then 4 of text and 2 of terminator padded to 8.
status_t Parcel::writeString16(const char16_t* str, size_t len) {
    if (str == nullptr) return writeInt32(-1);
    // The same limit as in readString16Inplace(): 1073741822 units is the longest either side
    // accepts.
    if (len > INT32_MAX / 2 - 1) return BAD_VALUE;
    status_t err = writeInt32(static_cast<int32_t>(len));
    if (err != NO_ERROR) return err;
    const size_t bytes = len * sizeof(char16_t);
    uint8_t* d = static_cast<uint8_t*>(writeInplace(bytes + sizeof(char16_t)));
    if (d == nullptr) return BAD_VALUE;
    memcpy(d, str, bytes);
    memset(d + bytes, 0, sizeof(char16_t));
    return NO_ERROR;
}

status_t Parcel::writeInterfaceToken(const String16& interface) {
    writeInt32(kStrictModePenaltyGather);
    return writeString16(interface);
}

status_t Parcel::writeObject(const flat_binder_object& obj, const sp<IBinder>& binder) {
    const size_t at = mDataPos;
    status_t err = write(&obj, sizeof obj);
    // A null binder leaves its bytes in the buffer but adds no tracked offset.
    if (err != NO_ERROR || binder == nullptr) return err;
    trackObject(at, binder);
    return NO_ERROR;
}

// Keeps offsets sorted: an object written over others replaces them.
void Parcel::trackObject(size_t at, const sp<IBinder>& binder) {
    size_t i = 0;
    while (i < mObjects.size() && mObjects[i] + sizeof(flat_binder_object) <= at) i++;
    // Drops every tracked object that overlaps the new one. With 24-byte objects at 0 and 24, one
    // written at 12 covers 12 to 36 and removes both.
    while (i < mObjects.size() && mObjects[i] < at + sizeof(flat_binder_object)) {
        mObjects.erase(mObjects.begin() + i);
        mBinders.erase(mBinders.begin() + i);
    }
    mObjects.insert(mObjects.begin() + i, at);
    mBinders.insert(mBinders.begin() + i, binder);
}

status_t Parcel::writeStrongBinder(const sp<IBinder>& val) {
    flat_binder_object obj;
    // Clears the fields and union bytes that are not set below, so that no stack contents travel
    // with the object.
    memset(&obj, 0, sizeof obj);
    obj.type = BINDER_TYPE_BINDER;
    if (val != nullptr) {
        // A local object is written as its address and a proxy as its handle; a null value keeps
        // the binder type with zero pointers.
        if (BBinder* local = val->localBinder()) {
            obj.binder = reinterpret_cast<uintptr_t>(local);
            obj.cookie = reinterpret_cast<uintptr_t>(local);
        } else if (BpBinder* proxy = val->remoteBinder()) {
            obj.type = BINDER_TYPE_HANDLE;
            obj.handle = static_cast<uint32_t>(proxy->handle());
        } else {
            return BAD_TYPE;
        }
    }
    return writeObject(obj, val);
}

const void* Parcel::readInplace(size_t len) const {
    const size_t padded = pad4(len);
    if (padded < len || mDataPos > dataSize() || padded > dataSize() - mDataPos) return nullptr;
    const void* p = data() + mDataPos;
    mDataPos += padded;
    return p;
}

status_t Parcel::read(void* outData, size_t len) const {
    if (len == 0) return mDataPos <= dataSize() ? NO_ERROR : NOT_ENOUGH_DATA;
    const void* p = readInplace(len);
    if (p == nullptr) return NOT_ENOUGH_DATA;
    if (len > 0) memcpy(outData, p, len);
    return NO_ERROR;
}

template <typename T>
status_t Parcel::readAligned(T* pArg) const {
    const void* p = readInplace(sizeof(T));
    if (p == nullptr) return NOT_ENOUGH_DATA;
    // Copied rather than dereferenced, as the cursor may stand at an address not aligned for T.
    memcpy(pArg, p, sizeof(T));
    return NO_ERROR;
}

// A failed read looks like a stored zero; callers that must tell them apart use the overloads that
// return a status.
template <typename T>
T Parcel::readAlignedOrZero() const {
    T v = 0;
    return readAligned(&v) == NO_ERROR ? v : 0;
}

status_t Parcel::readInt32(int32_t* pArg) const { return readAligned(pArg); }
status_t Parcel::readUint32(uint32_t* pArg) const { return readAligned(pArg); }
status_t Parcel::readInt64(int64_t* pArg) const { return readAligned(pArg); }

status_t Parcel::readFloat(float* pArg) const { return readAligned(pArg); }
status_t Parcel::readDouble(double* pArg) const { return readAligned(pArg); }

float Parcel::readFloat() const { return readAlignedOrZero<float>(); }
double Parcel::readDouble() const { return readAlignedOrZero<double>(); }
int32_t Parcel::readInt32() const { return readAlignedOrZero<int32_t>(); }
uint32_t Parcel::readUint32() const { return readAlignedOrZero<uint32_t>(); }
int64_t Parcel::readInt64() const { return readAlignedOrZero<int64_t>(); }

int32_t Parcel::readExceptionCode() const { return readInt32(); }

const char* Parcel::readCString() const {
    if (mDataPos >= dataSize()) return nullptr;
    const char* s = reinterpret_cast<const char*>(data() + mDataPos);
    const void* nul = memchr(s, 0, dataSize() - mDataPos);
    if (nul == nullptr) return nullptr;
    mDataPos += pad4(static_cast<const char*>(nul) - s + 1);
    if (mDataPos > dataSize()) mDataPos = dataSize();
    return s;
}

String8 Parcel::readString8() const {
    const int32_t size = readInt32();
    // Zero stops here without reading a terminator, just as writeString8() writes none for an
    // empty string.
    if (size > 0 && size < INT32_MAX) {
        const char* str = static_cast<const char*>(readInplace(size_t(size) + 1));
        if (str != nullptr) return String8(str, size_t(size));
    }
    return String8();
}

const char16_t* Parcel::readString16Inplace(size_t* outLen) const {
    const int32_t size = readInt32();
    if (size >= 0 && size < INT32_MAX / 2) {
        *outLen = size_t(size);
        const char16_t* str = static_cast<const char16_t*>(readInplace((size_t(size) + 1) * sizeof(char16_t)));
        char16_t terminator = 1;  // copied: a position set by hand need not be aligned
        // The terminator starts out non-zero, so a failed readInplace() falls through to the
        // shared failure exit, which also resets the length set above.
        if (str != nullptr) memcpy(&terminator, str + size, sizeof terminator);
        if (terminator == u'\0') return str;
    }
    *outLen = 0;
    return nullptr;
}

String16 Parcel::readString16() const {
    size_t len;
    const char16_t* str = readString16Inplace(&len);
    if (str == nullptr) return String16();
    // Gives String16 an aligned source, since str may point at an odd address inside the buffer.
    std::u16string aligned(len, u'\0');
    memcpy(&aligned[0], str, len * sizeof(char16_t));
    return String16(aligned.data(), len);
}

bool Parcel::checkInterface(IBinder* binder) const {
    return binder != nullptr && enforceInterface(binder->getInterfaceDescriptor());
}

bool Parcel::enforceInterface(const String16& interface) const {
    readInt32();  // strict-mode header
    const String16 str = readString16();
    return str == interface;
}

sp<IBinder> Parcel::readStrongBinder() const {
    const size_t at = mDataPos;
    flat_binder_object obj;
    // Reading the bytes checks that there is room and moves the cursor; their contents do not
    // choose the binder.
    if (read(&obj, sizeof obj) != NO_ERROR) return nullptr;
    // Only bytes that were written (or received) as an object yield one.
    for (size_t i = 0; i < mObjects.size(); i++) {
        // The offset must match exactly, so a cursor set into the middle of an object yields null.
        if (mObjects[i] == at) return mBinders[i];
    }
    return nullptr;
}

status_t Parcel::ipcSetData(const uint8_t* data, size_t size, const std::vector<size_t>& offsets,
                            const std::vector<sp<IBinder>>& binders) {
    if (offsets.size() != binders.size()) return BAD_VALUE;
    mBorrowed = nullptr;
    mBorrowedSize = 0;
    mData.assign(data, data + size);
    mObjects = offsets;
    mBinders = binders;
    mDataPos = 0;
    return NO_ERROR;
}

void Parcel::ipcSetDataReference(const uint8_t* data, size_t size) {
    freeData();
    if (size == 0) return;
    mBorrowed = data;
    mBorrowedSize = size;
}

}  // namespace android


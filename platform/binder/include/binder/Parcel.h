#ifndef BINDER_PARCEL_H
#define BINDER_PARCEL_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include <utils/Errors.h>
#include <utils/RefBase.h>
#include <utils/String16.h>
#include <utils/String8.h>

namespace android {

class IBinder;

// Flat binder object, as it sits inside a parcel's data.
struct flat_binder_object {
    uint32_t type;
    uint32_t flags;
    union {
        uint64_t binder;  // local object: its BBinder address in the owning process
        uint32_t handle;  // remote object: the handle in the receiving process
    };
    uint64_t cookie;
};

enum {
    BINDER_TYPE_BINDER = 0x73622a85,  // 's','b','*',0x85
    BINDER_TYPE_HANDLE = 0x73682a85,  // 's','h','*',0x85
};

// A container of flattened data and binder objects, encoded as the kernel
// driver's user space does: little-endian 32-bit words, blocks padded to 4.
class Parcel {
public:
    Parcel();
    ~Parcel();
    Parcel(const Parcel&) = delete;
    Parcel& operator=(const Parcel&) = delete;

    const uint8_t* data() const;
    size_t dataSize() const;
    size_t dataAvail() const;
    size_t dataPosition() const;
    size_t dataCapacity() const;
    void setDataPosition(size_t pos) const;
    status_t setDataSize(size_t size);
    // Room for `size` bytes without growing again; never shrinks.
    status_t setDataCapacity(size_t size);
    void freeData();
    // The first failure to allocate since the parcel was made or freed, else NO_ERROR.
    status_t errorCheck() const;

    // Appends `len` bytes of `parcel` from `start`, with the objects that lie wholly inside them.
    status_t appendFrom(const Parcel* parcel, size_t start, size_t len);

    status_t writeInterfaceToken(const String16& interface);
    bool checkInterface(IBinder* binder) const;
    bool enforceInterface(const String16& interface) const;

    status_t write(const void* data, size_t len);
    void* writeInplace(size_t len);
    status_t writeInt32(int32_t val);
    status_t writeUint32(uint32_t val);
    status_t writeInt64(int64_t val);
    status_t writeFloat(float val);
    status_t writeDouble(double val);
    // The count, then the values; -1 alone for no array.
    status_t writeInt32Array(size_t len, const int32_t* val);
    status_t writeCString(const char* str);
    status_t writeString8(const String8& str);
    status_t writeString16(const String16& str);
    status_t writeString16(const char16_t* str, size_t len);
    status_t writeStrongBinder(const sp<IBinder>& val);
    status_t writeNoException();

    status_t read(void* outData, size_t len) const;
    const void* readInplace(size_t len) const;
    int32_t readInt32() const;
    status_t readInt32(int32_t* pArg) const;
    uint32_t readUint32() const;
    status_t readUint32(uint32_t* pArg) const;
    int64_t readInt64() const;
    status_t readInt64(int64_t* pArg) const;
    float readFloat() const;
    status_t readFloat(float* pArg) const;
    double readDouble() const;
    status_t readDouble(double* pArg) const;
    const char* readCString() const;
    String8 readString8() const;
    String16 readString16() const;
    const char16_t* readString16Inplace(size_t* outLen) const;
    sp<IBinder> readStrongBinder() const;
    int32_t readExceptionCode() const;

    // Objects: the offsets of the flat binder objects inside the data.
    size_t objectsCount() const { return mObjects.size(); }
    const std::vector<size_t>& objects() const { return mObjects; }

    // Runtime use: adopts received data whose objects the caller has
    // already resolved, one binder per offset.
    status_t ipcSetData(const uint8_t* data, size_t size, const std::vector<size_t>& offsets,
                        const std::vector<sp<IBinder>>& binders);
    const sp<IBinder>& objectBinder(size_t index) const { return mBinders[index]; }
    // Runtime use: reads `size` bytes without objects where they lie, until
    // the parcel is freed or set again (a change copies them first). The
    // bytes must stay mapped that long.
    void ipcSetDataReference(const uint8_t* data, size_t size);

private:
    template <typename T> status_t writeAligned(T val);
    template <typename T> status_t readAligned(T* pArg) const;
    template <typename T> T readAlignedOrZero() const;
    status_t growTo(size_t end);
    status_t writeObject(const flat_binder_object& obj, const sp<IBinder>& binder);
    void trackObject(size_t at, const sp<IBinder>& binder);
    void ownData();

    std::vector<uint8_t> mData;
    const uint8_t* mBorrowed = nullptr;  // data read in place instead of mData's
    size_t mBorrowedSize = 0;
    mutable size_t mDataPos;
    status_t mError;
    std::vector<size_t> mObjects;
    std::vector<sp<IBinder>> mBinders;  // keeps each object alive while the parcel lives
};

}  // namespace android

#endif

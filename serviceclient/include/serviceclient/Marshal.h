#ifndef SERVICECLIENT_MARSHAL_H
#define SERVICECLIENT_MARSHAL_H

// Marshalling by C++ type. Every scalar travels as one Int32, whatever its
// width: the conversion to int32_t sign-extends signed types and zero-extends
// unsigned ones, and a result is cut back to its declared width on reading.
// A 64-bit scalar travels as one Int64 (a uint32_t widened to uint64_t
// first goes with a zero high word).
// A record is marshalled by the writeRecord/readRecord pair found next to it
// (argument-dependent lookup), so records stay with the library that owns them.

#include <stdint.h>

#include <tuple>
#include <type_traits>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <utils/String8.h>

namespace serviceclient {

template <typename T>
struct StrongRef : std::false_type {};
template <typename T>
struct StrongRef<android::sp<T>> : std::true_type {
    using Interface = T;
};

template <typename T>
constexpr bool kScalar = std::is_integral_v<T> || std::is_enum_v<T>;

template <typename T>
void write(android::Parcel& parcel, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        parcel.writeInt32(value ? 1 : 0);
    } else if constexpr (kScalar<T> && sizeof(T) == sizeof(int64_t)) {
        parcel.writeInt64(static_cast<int64_t>(value));
    } else if constexpr (kScalar<T>) {
        static_assert(sizeof(T) <= sizeof(int32_t), "a scalar travels as one Int32");
        parcel.writeInt32(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, android::String8>) {
        parcel.writeString8(value);
    } else if constexpr (std::is_same_v<T, android::sp<android::IBinder>>) {
        parcel.writeStrongBinder(value);
    } else if constexpr (StrongRef<T>::value) {
        parcel.writeStrongBinder(android::IInterface::asBinder(value));
    } else {
        writeRecord(parcel, value);
    }
}

template <typename T>
T read(const android::Parcel& parcel) {
    if constexpr (std::is_same_v<T, bool>) {
        return parcel.readInt32() != 0;
    } else if constexpr (kScalar<T> && sizeof(T) == sizeof(int64_t)) {
        return static_cast<T>(parcel.readInt64());
    } else if constexpr (kScalar<T>) {
        static_assert(sizeof(T) <= sizeof(int32_t), "a scalar travels as one Int32");
        return static_cast<T>(parcel.readInt32());
    } else if constexpr (std::is_same_v<T, android::String8>) {
        return parcel.readString8();
    } else if constexpr (std::is_same_v<T, android::sp<android::IBinder>>) {
        return parcel.readStrongBinder();
    } else if constexpr (StrongRef<T>::value) {
        return android::interface_cast<typename StrongRef<T>::Interface>(parcel.readStrongBinder());
    } else {
        T record;
        readRecord(parcel, record);
        return record;
    }
}

template <typename... T>
void writeAll(android::Parcel& parcel, const T&... values) {
    (write(parcel, values), ...);
}

// Braced initialisation evaluates left to right, so the values are read in
// the order the sender wrote them.
template <typename... T>
std::tuple<T...> readAll(const android::Parcel& parcel) {
    return std::tuple<T...>{read<T>(parcel)...};
}

// Splits an operation's type into its result and its arguments as they are
// held while a call is unmarshalled (references and const removed).
template <typename Sig>
struct Signature;
template <typename R, typename... A>
struct Signature<R(A...)> {
    using Result = R;
    static std::tuple<std::decay_t<A>...> readArgs(const android::Parcel& parcel) {
        return readAll<std::decay_t<A>...>(parcel);
    }
};

}  // namespace serviceclient

#endif

/*
 * Checks the layout of values in a Parcel and what comes back when they are read. Two helpers look
 * at one side at a time: wordOf writes a value through the library and reads the raw word, and
 * readFromWord writes a raw word and reads it through the library. Strings, binders and records
 * are checked by comparing with plain Parcel calls or by a round trip.
 */
#include <serviceclient/Marshal.h>

#include <gtest/gtest.h>

#include <binder/Binder.h>

namespace {

using android::Parcel;
using android::String8;

// Also checks that the value took exactly four bytes, so a narrow type that was packed tighter
// would fail here.
template <typename T>
int32_t wordOf(T value) {
    Parcel parcel;
    serviceclient::write(parcel, value);
    EXPECT_EQ(parcel.dataSize(), sizeof(int32_t));
    // Writing leaves the position at the end, so it must go back to 0 before the word can be read.
    parcel.setDataPosition(0);
    return parcel.readInt32();
}

template <typename T>
T readFromWord(int32_t word) {
    Parcel parcel;
    parcel.writeInt32(word);
    parcel.setDataPosition(0);
    return serviceclient::read<T>(parcel);
}

enum EN_PROBE { E_PROBE_LOW = -3, E_PROBE_HIGH = 7 };

TEST(Marshal, EveryScalarTravelsAsOneInt32ExtendedByItsType) {
    EXPECT_EQ(wordOf<int8_t>(-1), -1);
    // Unsigned types are extended with zeros, so 0xFF arrives as 255, while int8_t -1 keeps its
    // sign and arrives as -1.
    EXPECT_EQ(wordOf<uint8_t>(0xFF), 255);
    EXPECT_EQ(wordOf<int16_t>(-2), -2);
    EXPECT_EQ(wordOf<uint16_t>(0xFFFF), 65535);
    EXPECT_EQ(wordOf<int32_t>(INT32_MIN), INT32_MIN);
    EXPECT_EQ(wordOf<uint32_t>(0xFFFFFFFFu), -1);
    EXPECT_EQ(wordOf(true), 1);
    EXPECT_EQ(wordOf(false), 0);
    EXPECT_EQ(wordOf(E_PROBE_LOW), -3);
}

TEST(Marshal, ResultsAreCutToTheirDeclaredWidth) {
    EXPECT_EQ(readFromWord<uint8_t>(0x1FF), 0xFF);
    EXPECT_EQ(readFromWord<int8_t>(0xFF), -1);
    // The low 16 bits of 0x18000 are 0x8000, which is -32768 as an int16_t; the bit above them is
    // lost.
    EXPECT_EQ(readFromWord<int16_t>(0x18000), INT16_MIN);
    EXPECT_EQ(readFromWord<uint16_t>(-1), 0xFFFF);
    EXPECT_EQ(readFromWord<uint32_t>(-1), 0xFFFFFFFFu);
    EXPECT_EQ(readFromWord<EN_PROBE>(7), E_PROBE_HIGH);
}

TEST(Marshal, AnyNonZeroWordIsTrue) {
    // The word 2 has its lowest bit clear, so a read that merely cut the word to one bit would
    // give false.
    EXPECT_TRUE(readFromWord<bool>(2));
    EXPECT_TRUE(readFromWord<bool>(-1));
    EXPECT_FALSE(readFromWord<bool>(0));
}

TEST(Marshal, EmptyParcelReadsAsZeroAndEmpty) {
    Parcel empty;
    EXPECT_EQ(serviceclient::read<int32_t>(empty), 0);
    EXPECT_FALSE(serviceclient::read<bool>(empty));
    EXPECT_EQ(serviceclient::read<String8>(empty), String8());
    EXPECT_EQ(serviceclient::read<android::sp<android::IBinder>>(empty), nullptr);
}

TEST(Marshal, StringsAndBindersKeepTheirOwnEncoding) {
    const android::sp<android::IBinder> binder = new android::BBinder();
    Parcel parcel, expected;
    serviceclient::writeAll(parcel, String8("abc"), binder, int8_t(-1));
    expected.writeString8(String8("abc"));
    expected.writeStrongBinder(binder);
    expected.writeInt32(-1);
    ASSERT_EQ(parcel.dataSize(), expected.dataSize());
    // Both parcels hold the same binder object, so its flattened form can be compared byte by byte
    // with the rest.
    EXPECT_EQ(0, memcmp(parcel.data(), expected.data(), parcel.dataSize()));

    parcel.setDataPosition(0);
    const auto values = serviceclient::readAll<String8, android::sp<android::IBinder>, int8_t>(parcel);
    EXPECT_EQ(std::get<0>(values), String8("abc"));
    EXPECT_EQ(std::get<1>(values), binder);
    EXPECT_EQ(std::get<2>(values), -1);
}

}  // namespace

namespace probe {

// A record marshals through its own pair, found by argument-dependent lookup.
struct Pair {
    int16_t first;
    bool second;
};
void writeRecord(android::Parcel& parcel, const Pair& pair) { serviceclient::writeAll(parcel, pair.first, pair.second); }
// Must read the fields in the order writeRecord wrote them, since the parcel carries no field
// names. Pair{-5, true} travels as the words -5 and 1.
void readRecord(const android::Parcel& parcel, Pair& pair) {
    pair.first = serviceclient::read<int16_t>(parcel);
    pair.second = serviceclient::read<bool>(parcel);
}

TEST(Marshal, RecordsUseThePairBesideThem) {
    android::Parcel parcel;
    serviceclient::write(parcel, Pair{-5, true});
    parcel.setDataPosition(0);
    EXPECT_EQ(parcel.readInt32(), -5);
    EXPECT_EQ(parcel.readInt32(), 1);
    parcel.setDataPosition(0);
    const Pair back = serviceclient::read<Pair>(parcel);
    EXPECT_EQ(back.first, -5);
    EXPECT_TRUE(back.second);
}

}  // namespace probe

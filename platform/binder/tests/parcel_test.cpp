// Parcel encoding: the exact words each primitive writes, and reads that
// never go outside the data.
#include <string.h>

#include <functional>

#include <binder/Binder.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

using namespace android;

namespace {

std::vector<uint32_t> words(const Parcel& p) {
    std::vector<uint32_t> w(p.dataSize() / 4);
    if (!w.empty()) memcpy(w.data(), p.data(), w.size() * 4);
    return w;
}

struct LayoutCase {
    const char* name;
    std::function<void(Parcel&)> write;
    std::vector<uint32_t> expected;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, WritesTheExpectedWords) {
    Parcel p;
    GetParam().write(p);
    EXPECT_EQ(0u, p.dataSize() % 4);
    EXPECT_EQ(GetParam().expected, words(p));
    EXPECT_EQ(p.dataSize(), p.dataPosition());
}

const uint8_t kTen[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

INSTANTIATE_TEST_SUITE_P(
    Parcel, LayoutTest,
    ::testing::Values(
        LayoutCase{"int32", [](Parcel& p) { p.writeInt32(-2); }, {0xfffffffe}},
        LayoutCase{"int64", [](Parcel& p) { p.writeInt64(0x1122334455667788LL); }, {0x55667788, 0x11223344}},
        LayoutCase{"string8", [](Parcel& p) { p.writeString8(String8("abc")); }, {3, 0x00636261}},
        LayoutCase{"string8 of four", [](Parcel& p) { p.writeString8(String8("abcd")); }, {4, 0x64636261, 0}},
        LayoutCase{"empty string8 is its length alone", [](Parcel& p) { p.writeString8(String8()); }, {0}},
        LayoutCase{"string16", [](Parcel& p) { p.writeString16(String16(u"ab")); }, {2, 0x00620061, 0}},
        LayoutCase{"string16 of one", [](Parcel& p) { p.writeString16(String16(u"a")); }, {1, 0x00000061}},
        LayoutCase{"empty string16", [](Parcel& p) { p.writeString16(String16(u"")); }, {0, 0}},
        LayoutCase{"null string16", [](Parcel& p) { p.writeString16(nullptr, 0); }, {0xffffffff}},
        LayoutCase{"raw block of 10 takes 12", [](Parcel& p) { p.write(kTen, 10); },
                   {0x04030201, 0x08070605, 0x00000a09}},
        LayoutCase{"raw block of 1", [](Parcel& p) { p.write(kTen, 1); }, {0x00000001}},
        LayoutCase{"raw block of 0", [](Parcel& p) { p.write(kTen, 0); }, {}},
        LayoutCase{"interface token", [](Parcel& p) { p.writeInterfaceToken(String16(u"k.I")); },
                   {0x00400000, 3, 0x002e006b, 0x00000049}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        std::string n;
        for (const char* c = info.param.name; *c; c++) n += isalnum(*c) ? *c : '_';
        return n;
    });

TEST(ParcelRead, ReadsPastTheEndYieldZeroAndLeaveThePosition) {
    Parcel p;
    p.writeInt32(7);
    p.setDataPosition(0);
    EXPECT_EQ(7, p.readInt32());
    EXPECT_EQ(0, p.readInt32());
    int32_t v = 99;
    EXPECT_EQ(NOT_ENOUGH_DATA, p.readInt32(&v));
    EXPECT_EQ(99, v);
    EXPECT_EQ(0, p.readInt64());
    uint8_t buf[8] = {};
    EXPECT_EQ(NOT_ENOUGH_DATA, p.read(buf, 1));
    EXPECT_EQ(NO_ERROR, p.read(buf, 0));
    EXPECT_EQ(4u, p.dataPosition());
    p.setDataPosition(1000);
    EXPECT_EQ(0, p.readInt32());
    EXPECT_EQ(0u, p.dataAvail());
    EXPECT_EQ(nullptr, p.readCString());
}

TEST(ParcelRead, ZeroLengthBlocksOnAParcelWithNoData) {
    Parcel p;
    uint8_t buf[1] = {7};
    EXPECT_EQ(NO_ERROR, p.read(buf, 0));
    EXPECT_EQ(NO_ERROR, p.write(buf, 0));
    EXPECT_EQ(0u, p.dataSize());
    EXPECT_EQ(NO_ERROR, p.read(buf, 0));
    EXPECT_EQ(7, buf[0]);
}

TEST(ParcelRead, LengthsThatClaimTooMuchGiveEmptyStrings) {
    const int32_t claims[] = {5, 100, INT32_MAX, -2};
    for (int32_t claim : claims) {
        SCOPED_TRACE(claim);
        Parcel p;
        p.writeInt32(claim);
        p.writeInt32(0x41414141);
        p.setDataPosition(0);
        EXPECT_EQ(0u, p.readString8().size());
        p.setDataPosition(0);
        EXPECT_EQ(0u, p.readString16().size());
    }
}

TEST(ParcelRead, String16WithoutItsTerminatorIsRefused) {
    Parcel p;
    p.writeInt32(1);
    p.writeInt32(0x00420041);  // 'A' then 'B' where the terminator should be
    p.setDataPosition(0);
    EXPECT_EQ(0u, p.readString16().size());
}

TEST(ParcelRead, RoundTripOfEveryPrimitiveInOrder) {
    Parcel p;
    p.writeInt32(INT32_MIN);
    p.writeInt64(-5);
    p.writeString8(String8("Gr\xc3\xbc\xc3\x9f"));
    p.writeString16(String16(u"\u20ac"));
    p.write(kTen, 10);
    p.writeInt32(3);
    p.setDataPosition(0);
    EXPECT_EQ(INT32_MIN, p.readInt32());
    EXPECT_EQ(-5, p.readInt64());
    EXPECT_STREQ("Gr\xc3\xbc\xc3\x9f", p.readString8().string());
    EXPECT_EQ(String16(u"\u20ac"), p.readString16());
    uint8_t back[10];
    ASSERT_EQ(NO_ERROR, p.read(back, 10));
    EXPECT_EQ(0, memcmp(back, kTen, 10));
    EXPECT_EQ(3, p.readInt32());
}

TEST(ParcelInterface, TokenIsCheckedAgainstTheDescriptor) {
    Parcel p;
    p.writeInterfaceToken(String16(u"koral.ITvManager"));
    p.setDataPosition(0);
    EXPECT_TRUE(p.enforceInterface(String16(u"koral.ITvManager")));
    p.setDataPosition(0);
    EXPECT_FALSE(p.enforceInterface(String16(u"koral.ITvManagerClient")));
    Parcel empty;
    EXPECT_FALSE(empty.enforceInterface(String16(u"koral.ITvManager")));
}

TEST(ParcelObjects, LocalObjectReadsBackAsItself) {
    sp<BBinder> local = new BBinder();
    Parcel p;
    p.writeInt32(1);
    p.writeStrongBinder(local);
    p.writeStrongBinder(nullptr);
    EXPECT_EQ(1u, p.objectsCount());
    p.setDataPosition(0);
    EXPECT_EQ(1, p.readInt32());
    EXPECT_EQ(local.get(), p.readStrongBinder().get());
    EXPECT_EQ(nullptr, p.readStrongBinder());
}

TEST(ParcelObjects, BytesThatWereNotWrittenAsAnObjectGiveNoObject) {
    sp<BBinder> local = new BBinder();
    Parcel written;
    written.writeStrongBinder(local);
    // The same bytes copied as plain data are not an object.
    Parcel forged;
    forged.write(written.data(), written.dataSize());
    forged.setDataPosition(0);
    EXPECT_EQ(0u, forged.objectsCount());
    EXPECT_EQ(nullptr, forged.readStrongBinder());
}

TEST(ParcelObjects, ShrinkingTheDataDropsObjectsBeyondIt) {
    sp<BBinder> local = new BBinder();
    Parcel p;
    p.writeInt32(5);
    p.writeStrongBinder(local);
    ASSERT_EQ(NO_ERROR, p.setDataSize(8));
    EXPECT_EQ(0u, p.objectsCount());
    p.setDataPosition(4);
    EXPECT_EQ(nullptr, p.readStrongBinder());
}

}  // namespace

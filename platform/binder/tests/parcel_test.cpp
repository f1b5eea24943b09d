// Parcel encoding: the exact words each primitive writes, and reads that
// never go outside the data.
#include <string.h>

#include <functional>

#include <binder/Binder.h>
#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <gtest/gtest.h>

using namespace android;

namespace {

// Gives the parcel's data as 32-bit words in host order, so a case can list expected contents as
// numbers: on a little-endian machine the bytes 61 62 63 00 read as 0x00636261. The division drops
// a trailing part of a word, which is why the layout test checks separately that the size is a
// multiple of 4.
std::vector<uint32_t> words(const Parcel& p) {
    std::vector<uint32_t> w(p.dataSize() / 4);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!w.empty()) memcpy(w.data(), p.data(), w.size() * 4);
    return w;
}

// One row of the layout table: write runs on a fresh parcel, and expected is the whole content
// afterwards, padding and terminators included.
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
    // Writing must leave the position at the padded end, so that the next value starts on a word
    // boundary.
    EXPECT_EQ(p.dataSize(), p.dataPosition());
}

// No byte is zero, so padding after a partial block can be told from its data.
const uint8_t kTen[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Lengths count characters without the terminator, which is still written: "abcd" is 5 bytes with
// it, padded to 8, so two words follow the 4. The empty forms differ: an empty string8 is a lone
// 0, an empty string16 adds a terminator word, and a null string16 is a lone -1. 64-bit values put
// their low word first.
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
                   {0x00400000, 3, 0x002e006b, 0x00000049}},
        LayoutCase{"float", [](Parcel& p) { p.writeFloat(1.5f); }, {0x3fc00000}},
        LayoutCase{"double", [](Parcel& p) { p.writeDouble(-2.0); }, {0, 0xc0000000}},
        LayoutCase{"int32 array", [](Parcel& p) {
                       // The count goes before the elements, so two values take three words. In
                       // the next case a null array is written as -1, whatever count is passed
                       // with it.
                       const int32_t v[] = {7, -1};
                       p.writeInt32Array(2, v);
                   }, {2, 7, 0xffffffff}},
        LayoutCase{"no int32 array", [](Parcel& p) { p.writeInt32Array(3, nullptr); }, {0xffffffff}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        std::string n;
        // Test names may hold only letters, digits and underscores, so "string8 of four" becomes
        // "string8_of_four". Two case names that differ only in punctuation would collide, and
        // gtest refuses duplicates.
        for (const char* c = info.param.name; *c; c++) n += isalnum(*c) ? *c : '_';
        return n;
    });

TEST(ParcelRead, ReadsPastTheEndYieldZeroAndLeaveThePosition) {
    Parcel p;
    p.writeInt32(7);
    p.setDataPosition(0);
    EXPECT_EQ(7, p.readInt32());
    EXPECT_EQ(0, p.readInt32());
    // A value no read would produce here, to show that a failed read leaves the caller's variable
    // alone.
    int32_t v = 99;
    EXPECT_EQ(NOT_ENOUGH_DATA, p.readInt32(&v));
    EXPECT_EQ(99, v);
    EXPECT_EQ(0, p.readInt64());
    uint8_t buf[8] = {};
    EXPECT_EQ(NOT_ENOUGH_DATA, p.read(buf, 1));
    // A read of nothing succeeds even at the end, where a read of one byte fails.
    EXPECT_EQ(NO_ERROR, p.read(buf, 0));
    EXPECT_EQ(4u, p.dataPosition());
    // With 4 bytes of data and the position at 1000, an unsigned size minus position would wrap to
    // a huge number; the available count has to be 0 instead.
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
    // Only 4 bytes follow the length word. A claim of 5 needs 6 bytes as string8 or 12 as
    // string16, INT32_MAX invites overflow when scaled or given a terminator, and -2 is negative
    // without being the null marker -1.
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
    // One character and its terminator take exactly the 4 bytes that follow, so the length alone
    // is acceptable and only a look at the terminator can refuse the string.
    p.writeInt32(1);
    p.writeInt32(0x00420041);  // 'A' then 'B' where the terminator should be
    p.setDataPosition(0);
    EXPECT_EQ(0u, p.readString16().size());
}

// The data carries no type tags, so the reads have to follow the order of the writes.
TEST(ParcelRead, RoundTripOfEveryPrimitiveInOrder) {
    Parcel p;
    p.writeInt32(INT32_MIN);
    p.writeInt64(-5);
    p.writeString8(String8("Gr\xc3\xbc\xc3\x9f"));
    p.writeString16(String16(u"\u20ac"));
    p.write(kTen, 10);
    p.writeInt32(3);
    p.writeFloat(-0.25f);
    p.writeDouble(1e300);
    p.setDataPosition(0);
    EXPECT_EQ(INT32_MIN, p.readInt32());
    EXPECT_EQ(-5, p.readInt64());
    EXPECT_STREQ("Gr\xc3\xbc\xc3\x9f", p.readString8().string());
    EXPECT_EQ(String16(u"\u20ac"), p.readString16());
    uint8_t back[10];
    ASSERT_EQ(NO_ERROR, p.read(back, 10));
    EXPECT_EQ(0, memcmp(back, kTen, 10));
    // Getting 3 here shows that reading the 10-byte block also skipped its 2 bytes of padding.
    EXPECT_EQ(3, p.readInt32());
    EXPECT_EQ(-0.25f, p.readFloat());
    double d = 0;
    EXPECT_EQ(NO_ERROR, p.readDouble(&d));
    EXPECT_EQ(1e300, d);
    EXPECT_EQ(0.0, p.readDouble()) << "past the end";
    float f = 1;
    EXPECT_EQ(NOT_ENOUGH_DATA, p.readFloat(&f));
}

TEST(ParcelCapacity, ReservesWithoutChangingTheDataAndRecordsNoError) {
    Parcel p;
    p.writeInt32(1);
    EXPECT_EQ(NO_ERROR, p.setDataCapacity(4096));
    EXPECT_GE(p.dataCapacity(), 4096u);
    EXPECT_EQ(4u, p.dataSize());
    EXPECT_EQ(NO_ERROR, p.setDataCapacity(8)) << "never shrinks";
    EXPECT_GE(p.dataCapacity(), 4096u);
    // A refused capacity is reported by the return value alone; the parcel stays usable and its
    // recorded error stays clear.
    EXPECT_EQ(BAD_VALUE, p.setDataCapacity(size_t(INT32_MAX) + 1));
    EXPECT_EQ(NO_ERROR, p.errorCheck());

    // Four more bytes from here would end beyond INT32_MAX. Unlike a refused capacity, the failed
    // write is remembered by the parcel until freeData clears it.
    p.setDataPosition(size_t(INT32_MAX));
    EXPECT_NE(NO_ERROR, p.writeInt32(2));
    EXPECT_EQ(NO_MEMORY, p.errorCheck());
    p.freeData();
    EXPECT_EQ(NO_ERROR, p.errorCheck());
}

// appendFrom copies a range of bytes and the objects that lie wholly inside it.
TEST(ParcelAppend, CopiesTheRangeWithItsObjects) {
    const sp<IBinder> object = new BBinder();
    Parcel from;
    from.writeInt32(10);
    from.writeStrongBinder(object);  // bytes 4 to 28
    from.writeInt32(20);
    // The source is 32 bytes: a word, the 24-byte object, a word. Half the object copies bytes 4
    // to 12 as plain data and registers nothing. A start of 36 is refused even with length 0,
    // while an empty range starting inside the object is fine.
    const struct {
        const char* name;
        size_t start, len;
        status_t status;
        size_t objects;
    } cases[] = {
        {"all", 0, from.dataSize(), NO_ERROR, 1},
        {"the object alone", 4, sizeof(flat_binder_object), NO_ERROR, 1},
        {"half the object", 4, 8, NO_ERROR, 0},
        {"nothing", 8, 0, NO_ERROR, 0},
        {"past the end", 4, from.dataSize(), BAD_VALUE, 0},
        {"start beyond", from.dataSize() + 4, 0, BAD_VALUE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parcel to;
        // Puts the copy at offset 4 instead of 0, so an object at 4 in the source lands at 8 and
        // its recorded offset has to move with it.
        to.writeInt32(99);
        EXPECT_EQ(c.status, to.appendFrom(&from, c.start, c.len));
        EXPECT_EQ(c.objects, to.objectsCount());
        if (c.status != NO_ERROR) continue;
        EXPECT_EQ(4 + c.len, to.dataSize());
        EXPECT_EQ(0, memcmp(to.data() + 4, from.data() + c.start, c.len));
    }
    Parcel to;
    to.writeInt32(99);
    ASSERT_EQ(NO_ERROR, to.appendFrom(&from, 0, from.dataSize()));
    to.setDataPosition(0);
    EXPECT_EQ(99, to.readInt32());
    EXPECT_EQ(10, to.readInt32());
    EXPECT_EQ(object, to.readStrongBinder());
    EXPECT_EQ(20, to.readInt32());
    EXPECT_EQ(BAD_VALUE, to.appendFrom(nullptr, 0, 0));
}

// Received bytes read where they lie: each change first makes them the
// parcel's own, and leaves where they lie untouched.
TEST(ParcelReference, ReadsInPlaceAndCopiesBeforeAnyChange) {
    const int32_t words[] = {1, 2, 3};
    const auto* bytes = reinterpret_cast<const uint8_t*>(words);
    // The sizes follow from the 12 bytes referenced: a write at 4 replaces a word and keeps 12,
    // while appending the first 8 bytes at 12 gives 20. That last case has the parcel as source
    // and destination at once, while its storage is being replaced.
    const struct {
        const char* name;
        std::function<void(Parcel&)> change;
        size_t size;  // after the change
    } cases[] = {
        {"a write", [](Parcel& p) { p.setDataPosition(4); p.writeInt32(9); }, 12},
        {"a longer size", [](Parcel& p) { p.setDataSize(16); }, 16},
        {"a larger capacity", [](Parcel& p) { p.setDataCapacity(64); }, 12},
        {"an append of itself", [](Parcel& p) { p.setDataPosition(12); p.appendFrom(&p, 0, 8); }, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parcel p;
        p.ipcSetDataReference(bytes, sizeof words);
        EXPECT_EQ(bytes, p.data()) << "read in place";
        EXPECT_EQ(sizeof words, p.dataSize());
        EXPECT_EQ(1, p.readInt32());
        c.change(p);
        EXPECT_NE(bytes, p.data());
        EXPECT_EQ(c.size, p.dataSize());
        // None of the changes touches the third word, so it must survive the move into the
        // parcel's own storage.
        p.setDataPosition(8);
        EXPECT_EQ(3, p.readInt32()) << "the bytes it had";
        EXPECT_EQ(2, words[1]) << "where they lay";
    }
    Parcel p;
    p.ipcSetDataReference(bytes, sizeof words);
    p.freeData();
    EXPECT_EQ(0u, p.dataSize());
    EXPECT_EQ(0, p.readInt32()) << "nothing once freed";
    p.ipcSetDataReference(bytes, sizeof words);
    // Unlike the reference call, this takes a copy, here of the first word only.
    p.ipcSetData(bytes, 4, {}, {});
    EXPECT_NE(bytes, p.data()) << "set again, as its own";
    EXPECT_EQ(4u, p.dataSize());
}

TEST(ParcelInterface, TokenIsCheckedAgainstTheDescriptor) {
    Parcel p;
    p.writeInterfaceToken(String16(u"koral.ITvManager"));
    p.setDataPosition(0);
    EXPECT_TRUE(p.enforceInterface(String16(u"koral.ITvManager")));
    p.setDataPosition(0);
    // The token is a prefix of this descriptor, so a comparison that stopped at the shorter length
    // would wrongly accept it.
    EXPECT_FALSE(p.enforceInterface(String16(u"koral.ITvManagerClient")));
    Parcel empty;
    EXPECT_FALSE(empty.enforceInterface(String16(u"koral.ITvManager")));
}

// A stub that checks its token with the macro, as service code does.
class CheckedStub : public BBinder {
public:
    const String16& getInterfaceDescriptor() const override { return kDescriptor; }
    // The descriptor is returned by reference, so it needs storage that outlives the call.
    static inline const String16 kDescriptor{u"koral.ICheckedStub"};

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t /*flags*/) override {
        // On a mismatch the macro itself returns PERMISSION_DENIED from onTransact, so nothing
        // below it runs and the reply stays empty.
        CHECK_INTERFACE(ICheckedStub, data, reply);
        reply->writeInt32(static_cast<int32_t>(code));
        return NO_ERROR;
    }
};

TEST(ParcelInterface, CheckInterfaceMacroRefusesAnotherToken) {
    const sp<IBinder> stub = new CheckedStub();
    const struct {
        const char16_t* token;
        status_t status;
    } cases[] = {{u"koral.ICheckedStub", NO_ERROR}, {u"koral.ICheckedStubs", PERMISSION_DENIED}, {u"", PERMISSION_DENIED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(String8(String16(c.token)).c_str());
        Parcel data, reply;
        data.writeInterfaceToken(String16(c.token));
        // Neither parcel is rewound by the test: data still stands at the end of its token, so
        // transact has to set both positions back to the start.
        EXPECT_EQ(c.status, stub->transact(5, data, &reply));
        EXPECT_EQ(c.status == NO_ERROR ? 5 : 0, reply.readInt32());
    }
}

TEST(ParcelObjects, LocalObjectReadsBackAsItself) {
    sp<BBinder> local = new BBinder();
    Parcel p;
    p.writeInt32(1);
    p.writeStrongBinder(local);
    p.writeStrongBinder(nullptr);
    // The null binder takes up room in the data and reads back in its turn, but is not counted as
    // an object.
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
    // A plain write records no object offset. Reading a binder depends on that record and not on
    // how the bytes look, since they could otherwise be taken for a pointer.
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
    // The object spans bytes 4 to 28, so a size of 8 cuts through it. Its record has to go too, or
    // a later read at 4 would run beyond the data.
    ASSERT_EQ(NO_ERROR, p.setDataSize(8));
    EXPECT_EQ(0u, p.objectsCount());
    p.setDataPosition(4);
    EXPECT_EQ(nullptr, p.readStrongBinder());
}

}  // namespace

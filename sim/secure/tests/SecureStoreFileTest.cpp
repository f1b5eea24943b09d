// Sealing and opening secure-store files, and the device key setting.
#include "DeviceKey.h"
#include "SecureStoreFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace securesim;

namespace {

// Different fills give different keys, which is all these tests need of them.
DeviceKey keyOf(std::uint8_t fill)
{
    DeviceKey k;
    k.fill(fill);
    return k;
}

TEST(SecureStoreFile, RoundTripsAnyLength)
{
    // Covers empty data, lengths on both sides of a 16-byte boundary, and one far longer.
    for (std::size_t len : {std::size_t(0), std::size_t(1), std::size_t(15), std::size_t(16), std::size_t(5000)}) {
        std::vector<std::uint8_t> plain(len);
        for (std::size_t i = 0; i < len; ++i)
            plain[i] = static_cast<std::uint8_t>(i * 31);
        auto sealed = sealSecureStore(keyOf(1), plain);
        ASSERT_TRUE(sealed);
        // The file grows by exactly the plain length, so padding the data would fail here.
        EXPECT_EQ(sealed->size(), kSecureStoreHeaderLen + len);
        EXPECT_TRUE(hasSecureStoreMagic(*sealed));
        // Pins the position of the magic in the file: bytes 32 to 63.
        EXPECT_EQ(std::memcmp(sealed->data() + 32, kSecureStoreMagic, 32), 0);
        EXPECT_EQ(openSecureStore(keyOf(1), *sealed), plain) << len;
    }
}

TEST(SecureStoreFile, OtherKeyOrAnyFlippedBitFails)
{
    const std::vector<std::uint8_t> plain(40, 0x5A);
    auto sealed = *sealSecureStore(keyOf(1), plain);
    EXPECT_FALSE(openSecureStore(keyOf(2), sealed));
    // Flips one bit in each byte in turn, header included, so a header field left out of the
    // integrity check would show up.
    for (std::size_t at = 0; at < sealed.size(); ++at) {
        auto bad = sealed;
        bad[at] ^= 0x10;
        EXPECT_FALSE(openSecureStore(keyOf(1), bad)) << "byte " << at;
    }
}

TEST(SecureStoreFile, ShortOrForeignDataIsNoSecureStoreFile)
{
    EXPECT_FALSE(openSecureStore(keyOf(1), {}));
    EXPECT_FALSE(openSecureStore(keyOf(1), std::vector<std::uint8_t>(79)));
    // Just long enough to hold the magic at its place. The magic check accepts it while opening
    // fails, so a match alone does not mean the file can be opened.
    std::vector<std::uint8_t> onlyMagic(64, 0);
    std::memcpy(onlyMagic.data() + 32, kSecureStoreMagic, 32);
    EXPECT_TRUE(hasSecureStoreMagic(onlyMagic));
    EXPECT_FALSE(openSecureStore(keyOf(1), onlyMagic));
    // One byte short of where the magic ends.
    EXPECT_FALSE(hasSecureStoreMagic(std::vector<std::uint8_t>(63, 'K')));
}

TEST(DeviceKeySetting, HexForms)
{
    // A key is 64 hex digits in either case, and one trailing newline is allowed, as a text file
    // would have. The "-1" case catches number parsers that accept a sign within a pair.
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {std::string(64, 'f'), true},
        {std::string(64, 'F') + "\n", true},
        {std::string(63, 'a'), false},
        {std::string(65, 'a'), false},
        {std::string(62, 'a') + "zz", false},
        {std::string(62, 'a') + "-1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseKeyHex(c.text).has_value(), c.ok) << c.text;
    // The last pair of digits must become the last byte, so the key is read in text order.
    EXPECT_EQ(parseKeyHex("00" + std::string(60, '0') + "a5")->back(), 0xA5);
}

}  // namespace

// Secure files: the parameter block that travels, and what reading, writing and passing return.
#include "test_support.h"

#include <cstring>

namespace {

using sbtest::kWindowLen;
using sbtest::LibraryTest;
using sbtest::Stdout;

// What the handler saw last. A command of 0 means that nothing has arrived since the record was
// fresh, which the refusal tests rely on.
struct Seen {
    uint8_t command = 0;
    uint32_t length = 0;
    std::vector<uint8_t> block;
};

class SecureFile : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        session_ = openSession("secstore");
        // Installed after openSession, so the open command is not recorded and seen_ stays at its
        // zero values until the first file command.
        answer(1, {});
    }
    // The application records each block and answers with status and result data.
    void answer(uint8_t status, std::vector<uint8_t> data)
    {
        // status and data are copied, so a later call to answer replaces the whole reply. seen_ is
        // written through the fixture.
        fake::driver().handler = [=](const TeecMbxMsg &req, const uint8_t *input) {
            uint32_t len;
            std::memcpy(&len, &req.u8Parameters[4], 4);
            seen_.command = req.u8Command;
            seen_.length = len;
            seen_.block.assign(input, input + len);
            fake::Reply r;
            r.status = status;
            r.data = data;
            return r;
        };
    }
    // The block is laid out as identifier at 0 to 11, path at 12 to 267, size at 268 to 271 and
    // data from 272. These accessors need a block of at least 272 bytes, so call them after a
    // command has been recorded.
    std::string drmField() const { return std::string(seen_.block.begin(), seen_.block.begin() + 12); }
    std::string pathField() const { return std::string(seen_.block.begin() + 12, seen_.block.begin() + 268); }
    uint32_t sizeField() const
    {
        uint32_t v;
        // Copied bytewise, since the vector's data at this offset is not read through a uint32_t
        // pointer.
        std::memcpy(&v, seen_.block.data() + 268, 4);
        return v;
    }
    uint32_t session_ = 0;
    Seen seen_;
};

TEST_F(SecureFile, ReadSendsTheFileAndReturnsTheResultLength)
{
    std::string path = dir_.write("in.bin", "abcdef");
    answer(1, {'P', 'L', 'A', 'I', 'N'});
    // Zeroed so that the five result bytes are followed by a terminator when the buffer is read as
    // a string below.
    uint8_t out[16] = {0};
    Stdout quiet;
    // The result is the reply's length, 5, not the 6 bytes of the file that was sent.
    EXPECT_EQ(TeecReadSFile(session_, path.c_str(), out, sizeof(out)), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out)), "PLAIN");
    EXPECT_EQ(seen_.command, 3);
    EXPECT_EQ(seen_.length, 6u + 272u);
    // Without an identifier the field is all zeros, with no "Drm:" prefix. An empty identifier
    // string differs: it does get the prefix.
    EXPECT_EQ(drmField(), std::string(12, '\0'));
    EXPECT_EQ(pathField().substr(0, path.size()), path);
    EXPECT_EQ(sizeField(), 6u);
    EXPECT_EQ(std::string(seen_.block.begin() + 272, seen_.block.end()), "abcdef");
}

TEST_F(SecureFile, DrmIdentifierFormsInReadAndWrite)
{
    std::string path = dir_.write("in.bin", "x");
    // The prefix takes 4 of the 12 bytes, which leaves 8 for the identifier: "0123456789" loses
    // its last two digits, and "ab" is padded with six zeros.
    struct { const char *id; std::string field; } cases[] = {
        {"0123456789", std::string("Drm:01234567", 12)},
        {"ab", std::string("Drm:ab") + std::string(6, '\0')},
        {"", std::string("Drm:") + std::string(8, '\0')},
    };
    uint8_t out[4];
    for (auto &c : cases) {
        // Declared inside the loop so that one capture ends before the next round starts another.
        Stdout quiet;
        TeecReadSFilewithDrmID(session_, path.c_str(), out, sizeof(out), c.id);
        EXPECT_EQ(drmField(), c.field) << c.id;
        uint8_t data = 1;
        _TeecWriteSFile(session_, path.c_str(), &data, 1, c.id);
        // The write has replaced the recorded block, so this second check is about the write path
        // and not a repeat of the first.
        EXPECT_EQ(drmField(), c.field) << c.id;
    }
}

TEST_F(SecureFile, PathOf256IsAcceptedWithoutTerminator257Refused)
{
    std::string data = "d";
    // The slash and 255 letters fill bytes 12 to 267 completely. The byte at 268 is then the low
    // byte of the size, 1.
    std::string path256 = "/" + std::string(255, 'p');
    uint8_t d = 7;
    Stdout quiet;
    EXPECT_EQ(TeecWriteSFile(session_, path256.c_str(), &d, 1), 1);
    EXPECT_EQ(pathField(), path256);
    EXPECT_EQ(seen_.block[268], 1) << "FileSize follows the path directly";
    // Forgets the successful write, otherwise its command number would hide whether the longer
    // path was sent.
    seen_ = {};
    std::string path257 = path256 + "q";
    EXPECT_EQ(TeecWriteSFile(session_, path257.c_str(), &d, 1), 0);
    EXPECT_EQ(seen_.command, 0) << "nothing sent";
}

TEST_F(SecureFile, ReadFailures)
{
    std::string empty = dir_.write("empty.bin", "");
    std::string longPath = dir_.path() + "/" + std::string(300 - dir_.path().size(), 'l');
    dir_.write(longPath.substr(dir_.path().size() + 1), "x");
    uint8_t out[8];
    teecDbgLevel = 1;
    Stdout out1;
    EXPECT_EQ(TeecReadSFile(session_, nullptr, out, 8), 0u);
    EXPECT_EQ(TeecReadSFile(session_, dir_.file("missing").c_str(), out, 8), 0u);
    // The empty file opens but has no content to send, so reading it is refused like a missing
    // one, with the ftell line as its message.
    EXPECT_EQ(TeecReadSFile(session_, empty.c_str(), out, 8), 0u);
    std::string text = out1.take();
    EXPECT_NE(text.find("FilePath is NULL\n"), std::string::npos);
    EXPECT_NE(text.find("open file " + dir_.file("missing") + "  is failed \n"), std::string::npos);
    EXPECT_NE(text.find("ftell is failed \n"), std::string::npos);
    EXPECT_EQ(seen_.command, 0);
}

TEST_F(SecureFile, StatusFiveWritesButDoesNotRead)
{
    std::string path = dir_.write("in.bin", "abc");
    // Status 5 counts as success for a write but not for a read, which returns length 0. Status 0
    // fails the write as well, so the two calls must not share one success test.
    answer(5, {});
    uint8_t out[8];
    uint8_t d = 1;
    Stdout quiet;
    EXPECT_EQ(TeecWriteSFile(session_, path.c_str(), &d, 1), 1);
    EXPECT_EQ(seen_.command, 4);
    EXPECT_EQ(TeecReadSFile(session_, path.c_str(), out, sizeof(out)), 0u);
    answer(0, {});
    EXPECT_EQ(TeecWriteSFile(session_, path.c_str(), &d, 1), 0);
}

TEST_F(SecureFile, WriteRefusesNullAndEmptyData)
{
    uint8_t d = 1;
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(TeecWriteSFile(session_, nullptr, &d, 1), 0);
    EXPECT_EQ(TeecWriteSFile(session_, "/x", nullptr, 1), 0);
    // A valid pointer with length 0 is refused under a different message than the null pointers.
    EXPECT_EQ(TeecWriteSFile(session_, "/x", &d, 0), 0);
    std::string text = out.take();
    EXPECT_NE(text.find("Pointer is NULL\n"), std::string::npos);
    EXPECT_NE(text.find("size is illegal \n"), std::string::npos);
}

TEST_F(SecureFile, PassingReturnsOneWhateverHappened)
{
    std::string path = dir_.write("in.bin", "abc");
    Stdout quiet;
    // A missing file is never sent, yet the result is 1, just as for the file that is passed
    // below. A caller cannot learn from the return value whether anything arrived; here the
    // recorded command tells the two apart.
    EXPECT_EQ(TeecPassSDataToTA(session_, dir_.file("missing").c_str()), 1);
    EXPECT_EQ(seen_.command, 0);
    EXPECT_EQ(TeecPassSDataToTA(session_, path.c_str()), 1);
    EXPECT_EQ(seen_.command, 3);
}

TEST_F(SecureFile, BlockLongerThanWindowIsRefused)
{
    // The window is 8192 bytes, so 7921 data bytes plus the 272-byte header make 8193, one byte
    // too many.
    std::string path = dir_.write("big.bin", std::string(kWindowLen - 272 + 1, 'b'));
    uint8_t out[8];
    teecDbgLevel = 1;
    Stdout out1;
    EXPECT_EQ(TeecReadSFile(session_, path.c_str(), out, sizeof(out)), 0u);
    EXPECT_NE(out1.take().find("The source length is greater than shared memory length! "), std::string::npos);
    EXPECT_EQ(seen_.command, 0);
}

TEST_F(SecureFile, BuildingEndsWithEmptyLineAndDumpsUnderItsBit)
{
    std::string path = dir_.write("in.bin", std::string(40, 'z'));
    uint8_t d[3] = {0xA, 0xB, 0xC};
    // The mask value 2 leaves the dump off, so the output is the closing line feed alone; 16 turns
    // the dump on.
    teecDbgLevel = 2;
    Stdout plain;
    TeecWriteSFile(session_, path.c_str(), d, 3);
    EXPECT_EQ(plain.take(), "\n");
    teecDbgLevel = 16;
    Stdout dumped;
    TeecWriteSFile(session_, path.c_str(), d, 3);
    std::string text = dumped.take();
    // The first byte shown is 0x0 because this write gives no identifier and the field is zero.
    std::string head = "\33[0;31mPID=" + std::to_string(getpid()) + ":\33[0m0x0, ";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find("0x0, 0x0, \n0x0, "), std::string::npos) << "line feed after index 16";
    // The data starts at index 272, which is 17 times 16, so the line breaks after 0xa, and 0xb
    // and 0xc stand on the last line.
    EXPECT_NE(text.find("0xa, \n0xb, 0xc, \n\n"), std::string::npos) << "whole 275-byte block, then empty line";
}

}  // namespace

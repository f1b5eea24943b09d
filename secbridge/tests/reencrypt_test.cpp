// Re-encryption and the secure-store checks.
#include "test_support.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using sbtest::LibraryTest;
using sbtest::Stdout;

// Exactly 32 characters, so the magic fills bytes 32 to 63 of a store file, and storeFile("") is
// 64 bytes long.
const std::string kMagic = "KORAL_SECURE_STORE_FILE_MAGIC_ID";

// Body bytes start at offset 64, behind 32 filler bytes and the magic. The filler is a plain 'h'
// run, so these tests depend on where the magic stands and not on what comes before it.
std::string storeFile(const std::string &body = "payload")
{
    return std::string(32, 'h') + kMagic + body;
}

std::string slurp(const std::string &path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file, so compare
    // against non-empty content to prove that a file exists.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct VerifyCase {
    const char *name;
    std::string content;
    int outcome;
};

// Needs neither a session nor TEEC_Initialize, so it takes a plain parameterised fixture with its
// own directory instead of LibraryTest.
class Verify : public ::testing::TestWithParam<VerifyCase> {
protected:
    sbtest::TempDir dir_;
};

TEST_P(Verify, Outcome)
{
    std::string path = dir_.write("f", GetParam().content);
    Stdout quiet;
    EXPECT_EQ(_VerifyTempFile(path.c_str()), GetParam().outcome);
}

// Length and position fail differently: cutting the 64-byte file to 63 bytes gives 11, while 64
// bytes with the two halves swapped are long enough but give 14. An empty body still passes. The
// case names become test name suffixes, so they must be unique and use letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, Verify,
                         ::testing::Values(VerifyCase{"magic_at_32", storeFile(""), 1},
                                           VerifyCase{"sixty_three_bytes", storeFile("").substr(0, 63), 11},
                                           VerifyCase{"magic_at_0", kMagic + std::string(32, 'h'), 14},
                                           VerifyCase{"empty", "", 11}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VerifyMissing, NoPathOrNoFileIsSix)
{
    Stdout quiet;
    EXPECT_EQ(_VerifyTempFile(nullptr), 6);
    EXPECT_EQ(_VerifyTempFile("/nonexistent/secbridge/file"), 6);
}

class Reencrypt : public LibraryTest {
protected:
    void SetUp() override
    {
        // The session opens before the handler goes in, because the handler would take the input
        // of the open command for a file block and look for a path in it.
        LibraryTest::SetUp();
        session_ = openSession("secstore");
        rewriteWith(storeFile("new"), 1);
    }
    // The application answers `status` and rewrites the file named in the block.
    void rewriteWith(std::string content, uint8_t status)
    {
        // content and status are copied into the handler, but block_ and command_ are reached
        // through the fixture, so the handler must not run after the fixture is gone.
        fake::driver().handler = [=](const TeecMbxMsg &req, const uint8_t *input) {
            uint32_t len;
            std::memcpy(&len, &req.u8Parameters[4], 4);
            block_.assign(input, input + len);
            command_ = req.u8Command;
            // The path field is 256 bytes from offset 12, after the identifier. strnlen stops at
            // 256 because a path that fills the field has no terminator.
            std::string path(reinterpret_cast<const char *>(input) + 12, strnlen(reinterpret_cast<const char *>(input) + 12, 256));
            // With another status the file keeps what it held, which lets a test tell a reported
            // failure from a failed verification.
            if (status == 1)
                std::ofstream(path, std::ios::binary) << content;
            fake::Reply r;
            r.status = status;
            return r;
        };
    }
    uint32_t session_ = 0;
    std::vector<uint8_t> block_;
    uint8_t command_ = 0;
};

TEST_F(Reencrypt, RewrittenFileIsVerified)
{
    std::string path = dir_.write("s.bin", storeFile("old"));
    Stdout quiet;
    EXPECT_EQ(TeecReEncrypt(session_, path.c_str(), "0123456789"), 1);
    EXPECT_EQ(command_, 15);
    // Ten identifier characters are padded with two zero bytes to fill the 12-byte field.
    EXPECT_EQ(std::string(block_.begin(), block_.begin() + 12), std::string("0123456789\0\0", 12));
    EXPECT_EQ(slurp(path), storeFile("new"));
    // ReEncrypt takes the command number from its caller, whereas TeecReEncrypt sent 15 above.
    // 0x130 does not fit the one-byte command field and arrives as 0x30.
    EXPECT_EQ(ReEncrypt(session_, path.c_str(), "id", 0x130), 1);
    EXPECT_EQ(command_, 0x30) << "the low byte of the command number";
}

TEST_F(Reencrypt, EmptyFileSendsHeaderOnly)
{
    std::string path = dir_.write("s.bin", "");
    Stdout quiet;
    EXPECT_EQ(TeecReEncrypt(session_, path.c_str(), "id"), 1);
    // 12 identifier bytes, 256 path bytes and 4 size bytes make 272, with no data behind them. The
    // call still returns 1 because verification looks at the rewritten file, not at the empty one
    // that was sent.
    EXPECT_EQ(block_.size(), 272u);
}

TEST_F(Reencrypt, ArgumentOutcomes)
{
    std::string path = dir_.write("s.bin", storeFile());
    std::string readonly = dir_.write("ro.bin", storeFile());
    chmod(readonly.c_str(), 0444);
    // Root can open a 0444 file for writing, so under root the read-only case goes through and is
    // rewritten.
    bool root = geteuid() == 0;
    // 257 characters, one more than the path field holds.
    std::string path257 = "/" + std::string(256, 'p');
    // The first identifier has eleven characters, one more than the ten accepted elsewhere.
    // Identifier errors give 7, and path or open errors give 6.
    struct { const char *file; const char *id; int outcome; } cases[] = {
        {path.c_str(), "01234567890", 7},
        {path.c_str(), nullptr, 7},
        {path257.c_str(), "id", 6},
        {nullptr, "id", 6},
        {"/nonexistent/secbridge", "id", 6},
        {readonly.c_str(), "id", root ? 1 : 6},
    };
    teecDbgLevel = 1;
    for (auto &c : cases) {
        // Cleared in every round, so an empty block afterwards proves that this call sent nothing.
        block_.clear();
        Stdout out;
        EXPECT_EQ(ReEncrypt(session_, c.file, c.id, 15), c.outcome) << (c.file ? c.file : "null");
        std::string text = out.take();
        if (c.outcome != 1) {
            EXPECT_TRUE(block_.empty());
            EXPECT_NE(text.find("Reencrypt fail Ret =" + std::to_string(c.outcome) + "\n"), std::string::npos);
        }
    }
}

TEST_F(Reencrypt, WrongRewriteAndFailedCommand)
{
    std::string path = dir_.write("s.bin", storeFile());
    rewriteWith("short", 1);
    teecDbgLevel = 1;
    Stdout out;
    // The command itself succeeds, but the five bytes of "short" fail the check that follows it,
    // so the result is the verification code 11.
    EXPECT_EQ(TeecReEncrypt(session_, path.c_str(), "id"), 11);
    EXPECT_NE(out.take().find("Data in Storage is Wrong, filePath: " + path + " \n"), std::string::npos);
    rewriteWith("", 9);
    Stdout again;
    // The status 9 is returned as it is. The file still holds "short", which would give 11 if it
    // were verified after a failed command.
    EXPECT_EQ(TeecReEncrypt(session_, path.c_str(), "id"), 9);
    EXPECT_NE(again.take().find("Invoke Command failed Ret=9\n"), std::string::npos);
}

TEST_F(Reencrypt, CopyToTargetMovesAVerifiedFile)
{
    std::string tmp = dir_.write("tmp.bin", storeFile("moved"));
    // A mode unlike the usual default for new files, so finding 0640 on the target shows that it
    // was carried over from the temporary file.
    chmod(tmp.c_str(), 0640);
    std::string target = dir_.write("target.bin", "old contents");
    Stdout out;
    EXPECT_EQ(_CopytoTargetPath(tmp.c_str(), target.c_str()), 1);
    std::string text = out.take();
    EXPECT_NE(text.find("TempPathBuf: " + tmp + " \n"), std::string::npos);
    EXPECT_NE(text.find("oriFilePath: " + target + " \n"), std::string::npos);
    EXPECT_EQ(slurp(target), storeFile("moved"));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_NE(access(tmp.c_str(), F_OK), 0) << "the temporary file is gone";
}

TEST_F(Reencrypt, CopyToTargetKeepsTheTemporaryFileWhenTheCopyFails)
{
    std::string tmp = dir_.write("tmp.bin", storeFile());
    Stdout out;
    EXPECT_EQ(_CopytoTargetPath(tmp.c_str(), "/nonexistent/dir/target"), 6);
    // The source must survive a failed copy, as it may be the one good copy of the data.
    EXPECT_EQ(access(tmp.c_str(), F_OK), 0);
    std::string bad = dir_.write("bad.bin", "not a store file");
    // The 16-byte file fails verification with 11 before the target is created, so a bad source
    // leaves no target behind.
    EXPECT_EQ(_CopytoTargetPath(bad.c_str(), dir_.file("t").c_str()), 11);
    EXPECT_NE(access(dir_.file("t").c_str(), F_OK), 0);
}

}  // namespace

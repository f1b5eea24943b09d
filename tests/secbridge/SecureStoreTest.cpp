// Real round trips through the secure-store application, and the AV buffer lock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "secbridge.h"

namespace {

using securefixture::kSecureStoreTA;
using securefixture::SecureSim;

// Reads the file as raw bytes; one that cannot be opened gives an empty string.
std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Opens a store session around body and closes it whatever body returns. 90 and 91 mark a failed
// open and a failed close, apart from the small codes of the bodies; a failed close hides the
// body's own result.
int withStoreSession(const std::function<int(uint32_t)> &body)
{
    uint32_t n = 0;
    if (TEEC_OpenSession(&n, kSecureStoreTA) != 1)
        return 90;
    int rc = body(n);
    return TEEC_CloseSession(n) == 1 ? rc : 91;
}

TEST(SecureStore, WriteThenReadBackThePlaintext)
{
    SecureSim sim;
    const std::string path = sim.dir() + "/store.bin";
    const std::string secret = "the plaintext only the secure side may see";
    EXPECT_EQ(sbproc::run(sim, [&] {
        return withStoreSession([&](uint32_t n) {
            auto data = reinterpret_cast<const uint8_t *>(secret.data());
            if (TeecWriteSFile(n, path.c_str(), data, static_cast<uint32_t>(secret.size())) != 1)
                return 1;
            if (_VerifyTempFile(path.c_str()) != 1)
                return 2;
            // The buffer is larger than the secret, so got must come from the stored length and
            // not from the capacity.
            uint8_t out[256] = {0};
            uint32_t got = TeecReadSFile(n, path.c_str(), out, sizeof(out));
            return got == secret.size() && std::string(reinterpret_cast<char *>(out), got) == secret ? 0 : 3;
        });
    }), 0);
    EXPECT_EQ(slurp(path).find(secret), std::string::npos) << "the file does not hold the plaintext";
}

TEST(SecureStore, ReEncryptRewritesInPlaceAndStillReads)
{
    SecureSim sim;
    const std::string path = sim.dir() + "/delivered.bin";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is read back or re-encrypted.
    std::ofstream(path, std::ios::binary) << "delivered in the clear";
    std::string before = slurp(path);
    EXPECT_EQ(sbproc::run(sim, [&] {
        return withStoreSession([&](uint32_t n) {
            if (TeecReEncrypt(n, path.c_str(), "0123456789") != 1)
                return 1;
            uint8_t out[64] = {0};
            // Read back under the same ID it was encrypted with.
            uint32_t got = TeecReadSFilewithDrmID(n, path.c_str(), out, sizeof(out), "0123456789");
            return std::string(reinterpret_cast<char *>(out), got) == "delivered in the clear" ? 0 : 2;
        });
    }), 0);
    EXPECT_NE(slurp(path), before);
}

TEST(AvBuffers, LockAndUnlockChangeTheCommonState)
{
    SecureSim sim;
    // Lock and unlock run in separate processes, so the state has to outlive the one that set it;
    // the empty table at the end shows neither call left a session behind.
    EXPECT_EQ(sbproc::run(sim, [] { return LockAVBuffer() == 1 ? 0 : 1; }), 0);
    EXPECT_TRUE(sim.stats().avLocked);
    EXPECT_EQ(sbproc::run(sim, [] { return UnLockAVBuffer() == 1 ? 0 : 1; }), 0);
    EXPECT_FALSE(sim.stats().avLocked);
    EXPECT_EQ(sbproc::Table().used(), 0);
}

}  // namespace

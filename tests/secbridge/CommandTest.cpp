// Commands against the simulator's test application, whose answers a test scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ChildProcess.h"
#include "hwdrv.h"
#include "secbridge.h"

namespace {

using securefixture::Answer;
using securefixture::kTestTA;
using securefixture::SecureSim;
using securefixture::SimOptions;

constexpr uint32_t kWindowLen = 0x1000;

SimOptions smallWindow()
{
    SimOptions o;
    o.windowLen = kWindowLen;
    return o;
}

// Opens session 1 in a child of its own before each test. The session stays in the shared table
// after that child has gone, so the tests can name it as 1 from other processes. The log is
// cleared afterwards, so the requests a test counts start at its own first command.
class SimCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sbproc::run(sim_, [] {
            uint32_t n = 0;
            return TEEC_OpenSession(&n, kTestTA) == 1 ? 0 : 1;
        }), 0);
        sim_.clearRequests();
    }
    SecureSim sim_{smallWindow()};
};

TEST_F(SimCommand, StatusesOfTheApplicationPassUp)
{
    for (int status : {0, 1, 5, 7, 9}) {
        Answer a;
        a.ta = kTestTA;
        a.command = 0x30;
        a.status = static_cast<uint8_t>(status);
        sim_.setAnswer(a);
        // The status travels back as the child's exit code, so 0 to 9 pass unchanged and a failed
        // initialisation, 99, cannot be taken for one of them.
        EXPECT_EQ(sbproc::run(sim_, [] { return TEEC_InvokeCommand(1, 0x30, nullptr); }), status);
    }
}

TEST_F(SimCommand, OutputReplyOf0x40Bytes)
{
    Answer a;
    a.command = 0x31;
    a.status = 1;
    a.data = std::vector<uint8_t>(0x40, 0xC3);
    sim_.setAnswer(a);
    EXPECT_EQ(sbproc::run(sim_, [] {
        uint8_t out[0x80] = {0};
        TeecOperation op{};
        // The capacity of 0x80 goes in and the reply's length of 0x40 comes back in the same
        // field; byte 0x3F is the last one written and 0x40 keeps its zero.
        op.stDest = {reinterpret_cast<uintptr_t>(out), sizeof(out), E_TEEC_TEMP_MEM_OUTPUT};
        if (TEEC_InvokeCommand(1, 0x31, &op) != 1 || op.stDest.u32Len != 0x40)
            return 1;
        return out[0x3F] == 0xC3 && out[0x40] == 0 ? 0 : 2;
    }), 0);
}

TEST_F(SimCommand, ReplyNamingMoreThanCapacityIsCut)
{
    Answer a;
    a.command = 0x32;
    a.status = 1;
    a.data = std::vector<uint8_t>(0x40, 0xA5);
    sim_.setAnswer(a);
    EXPECT_EQ(sbproc::run(sim_, [] {
        uint8_t out[0x18];
        std::memset(out, 0x11, sizeof(out));
        TeecOperation op{};
        // Only 0x10 of the 0x18 bytes are offered, so the last eight are a guard: a copy of the
        // full 0x40-byte answer would overwrite the 0x11 at index 0x10.
        op.stDest = {reinterpret_cast<uintptr_t>(out), 0x10, E_TEEC_TEMP_MEM_OUTPUT};
        if (TEEC_InvokeCommand(1, 0x32, &op) != 1 || op.stDest.u32Len != 0x10)
            return 1;
        return out[0xF] == 0xA5 && out[0x10] == 0x11 ? 0 : 2;
    }), 0);
}

TEST_F(SimCommand, TemporaryInputOfWindowLengthAndOneByteMore)
{
    EXPECT_EQ(sbproc::run(sim_, [] {
        // The input has one byte to spare, so the second call can name 0x1001 bytes and still
        // point at memory that exists. No answer is scripted here, and the input comes back as the
        // output.
        std::vector<uint8_t> in(kWindowLen + 1, 0x5C), out(kWindowLen);
        TeecOperation op{};
        op.stSrc = {reinterpret_cast<uintptr_t>(in.data()), kWindowLen, E_TEEC_TEMP_MEM_INPUT};
        op.stDest = {reinterpret_cast<uintptr_t>(out.data()), kWindowLen, E_TEEC_TEMP_MEM_OUTPUT};
        if (TEEC_InvokeCommand(1, 0x33, &op) != 1 || op.stDest.u32Len != kWindowLen || out.back() != 0x5C)
            return 1;
        op.stSrc.u32Len = kWindowLen + 1;
        return TEEC_InvokeCommand(1, 0x34, &op) == 0 ? 0 : 2;
    }), 0);
    auto reqs = sim_.requests();
    ASSERT_EQ(reqs.size(), 1u) << "the longer input is refused before anything is sent";
    EXPECT_EQ(reqs[0].len, kWindowLen);
    EXPECT_EQ(reqs[0].addr, sim_.windowPhys());
}

TEST_F(SimCommand, EachInputMemoryType)
{
    const uint32_t pa = sim_.windowPhys() + 0x800;
    EXPECT_EQ(sbproc::run(sim_, [pa] {
        // A physical buffer of the caller's: written in place, never copied.
        uint8_t *buf = static_cast<uint8_t *>(HwOS_PA2KSEG0(pa));
        if (!buf)
            return 1;
        std::memcpy(buf, "physical", 8);
        HwOS_Dcache_Flush(buf, 8);
        uint8_t data[4] = {1, 2, 3, 4};
        struct { uint8_t flag; uintptr_t addr; int result; } cases[] = {
            {E_TEEC_MEM_INPUT, pa, 1},
            {E_TEEC_TEMP_MEM_INPUT, reinterpret_cast<uintptr_t>(data), 1},
            {E_TEEC_MEM_NONE, reinterpret_cast<uintptr_t>(data), 1},
            {E_TEEC_MEM_OUTPUT, reinterpret_cast<uintptr_t>(data), 0},
            {E_TEEC_TEMP_MEM_OUTPUT, reinterpret_cast<uintptr_t>(data), 0},
        };
        for (auto &c : cases) {
            TeecOperation op{};
            op.stSrc = {c.addr, c.flag == E_TEEC_MEM_INPUT ? 8u : 4u, c.flag};
            // Each type gets a command number of its own, and 10 plus the type as exit code tells
            // which case failed.
            if (TEEC_InvokeCommand(1, 0x40 + c.flag, &op) != c.result)
                return 10 + c.flag;
        }
        return 0;
    }), 0);
    auto reqs = sim_.requests();
    // Only the three accepted types leave a request, in table order. The physical buffer is passed
    // by its own address, while the input marked E_TEEC_MEM_NONE is sent from the start of the
    // window.
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].addr, pa);
    EXPECT_EQ(std::string(reqs[0].input.begin(), reqs[0].input.end()), "physical");
    EXPECT_EQ(reqs[1].input, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(reqs[2].addr, sim_.windowPhys());
}

TEST_F(SimCommand, EachOutputMemoryType)
{
    EXPECT_EQ(sbproc::run(sim_, [] {
        uint8_t in[3] = {7, 8, 9}, out[8] = {0};
        struct { uint8_t flag; int result; uint32_t len; } cases[] = {
            {E_TEEC_TEMP_MEM_OUTPUT, 1, 3}, {E_TEEC_MEM_OUTPUT, 1, 8}, {E_TEEC_MEM_NONE, 1, 8},
            {E_TEEC_MEM_INPUT, 0, 8}, {E_TEEC_TEMP_MEM_INPUT, 0, 8}};
        for (auto &c : cases) {
            TeecOperation op{};
            op.stSrc = {reinterpret_cast<uintptr_t>(in), 3, E_TEEC_TEMP_MEM_INPUT};
            op.stDest = {reinterpret_cast<uintptr_t>(out), 8, c.flag};
            // The three input bytes are echoed, and only the temporary output has its length set
            // to 3. In the other cases the 8 must still stand, whether the call succeeds or is
            // refused.
            if (TEEC_InvokeCommand(1, 0x50, &op) != c.result || op.stDest.u32Len != c.len)
                return 10 + c.flag;
        }
        return 0;
    }), 0);
}

TEST_F(SimCommand, ClassQueryIsCutToEightCharacters)
{
    EXPECT_EQ(sbproc::run(sim_, [] {
        // The names differ only from the ninth character on; both are cut to testABCD and reach
        // the same class.
        uint32_t a = 0, b = 0;
        return TEEC_OpenSession(&a, "testABCDone") == 1 && TEEC_OpenSession(&b, "testABCDtwo") == 1 ? 0 : 1;
    }), 0);
    auto reqs = sim_.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].msgClass, reqs[1].msgClass);
}

}  // namespace

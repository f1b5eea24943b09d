// Commands: the request that travels, the memory types, the window, the output copy-back.
#include "test_support.h"

#include <cstring>

namespace {

using sbtest::kWindowLen;
using sbtest::kWindowPa;
using sbtest::LibraryTest;
using sbtest::Stdout;

// Copies the four bytes out with memcpy because a position inside the parameter bytes need not be
// aligned for a uint32_t. The fake driver writes and reads these fields the same way, so both
// sides agree on the host's byte order.
uint32_t u32At(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Each test starts with one open session and an empty list of sent requests. The list is cleared
// after the session is opened, so sent[0] is the first request of the test itself and a count of 1
// means exactly one command travelled.
class Command : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        session_ = openSession();
        fake::driver().sent.clear();
    }
    // Runs a command whose reply carries the given status and result bytes.
    int invoke(TeecOperation *op, uint8_t status = 1, std::vector<uint8_t> data = {},
               uint32_t namedLen = UINT32_MAX)
    {
        // The handler stays installed in the fake driver after invoke returns, so it holds its own
        // copies of status, data and namedLen. seen_ is reached through the fixture and keeps its
        // old content when a request has no readable input.
        fake::driver().handler = [=](const TeecMbxMsg &, const uint8_t *input) {
            // Input is null when the request names length 0 or an address that was not mapped,
            // such as 0x12345678 in InputMemoryTypes. Otherwise four bytes are read, so a mapped
            // input has to have at least four behind it.
            if (input)
                seen_.assign(input, input + 4);
            fake::Reply r;
            r.status = status;
            r.data = data;
            r.namedLen = namedLen;
            return r;
        };
        Stdout quiet;
        // The command number is wider than a byte on purpose: 0x1A5 has to arrive as 0xA5 in the
        // request.
        return TEEC_InvokeCommand(session_, 0x1A5, op);
    }
    uint32_t session_ = 0;
    std::vector<uint8_t> seen_;
};

// With no operation the memory address and length travel as zero. The ten parameter bytes are four
// of address, four of length, the session number at index 8 and a zero at index 9.
TEST_F(Command, RequestCarriesPeerTypeClassCommandAndSession)
{
    ASSERT_EQ(invoke(nullptr), 1);
    ASSERT_EQ(fake::driver().sent.size(), 1u);
    const TeecMbxMsg &m = fake::driver().sent[0];
    EXPECT_EQ(m.u32Peer, 3u);
    EXPECT_EQ(m.u32MsgType, 1u);
    EXPECT_EQ(m.u8Spare, 0);
    EXPECT_EQ(m.u8MsgClass, fake::driver().classForQuery);
    EXPECT_EQ(m.u8Command, 0xA5) << "only the low byte of the command travels";
    EXPECT_EQ(m.u8ParamCount, 10);
    EXPECT_EQ(u32At(&m.u8Parameters[0]), 0u);
    EXPECT_EQ(u32At(&m.u8Parameters[4]), 0u);
    EXPECT_EQ(m.u8Parameters[8], session_);
    EXPECT_EQ(m.u8Parameters[9], 0);
    EXPECT_EQ(m.u16Spare, 0);
    EXPECT_TRUE(fake::driver().registered.empty()) << "the class is unregistered after the exchange";
}

TEST_F(Command, TemporaryInputIsCopiedToTheWindowAndFlushed)
{
    uint8_t data[] = {9, 8, 7, 6, 5};
    TeecOperation op{};
    op.stSrc = {reinterpret_cast<uintptr_t>(data), sizeof(data), E_TEEC_TEMP_MEM_INPUT};
    ASSERT_EQ(invoke(&op), 1);
    // The handler runs while the request is being sent and reads through the physical address in
    // it, so these bytes show that the copy into the window was complete before sending.
    EXPECT_EQ(seen_, (std::vector<uint8_t>{9, 8, 7, 6}));
    const TeecMbxMsg &m = fake::driver().sent[0];
    EXPECT_EQ(u32At(&m.u8Parameters[0]), kWindowPa);
    EXPECT_EQ(u32At(&m.u8Parameters[4]), sizeof(data));
    EXPECT_EQ(fake::driver().flushes, 1);
}

TEST_F(Command, TemporaryInputOfWindowLengthPassesOneMoreIsRefusedBeforeSending)
{
    // The buffer is one byte longer than the window, so the second call names memory that really
    // exists and can only be refused for its length.
    std::vector<uint8_t> data(kWindowLen + 1, 0x5A);
    TeecOperation op{};
    op.stSrc = {reinterpret_cast<uintptr_t>(data.data()), kWindowLen, E_TEEC_TEMP_MEM_INPUT};
    EXPECT_EQ(invoke(&op), 1);
    // The last byte of the window holds the pattern, which shows that the full window length is
    // usable and was copied to its end.
    EXPECT_EQ(fake::phys(kWindowPa + kWindowLen - 1)[0], 0x5A);
    fake::driver().sent.clear();
    op.stSrc.u32Len = kWindowLen + 1;
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(TEEC_InvokeCommand(session_, 5, &op), 0);
    std::string text = out.take();
    EXPECT_NE(text.find("The source length is greater than shared memory length! \n"), std::string::npos);
    EXPECT_NE(text.find("copy data to shm fail\n"), std::string::npos);
    EXPECT_TRUE(fake::driver().sent.empty());
    EXPECT_EQ(fake::driver().registered.size(), 1u) << "the class stays registered on this path";
}

TEST_F(Command, InputMemoryTypes)
{
    uint8_t data[4] = {1, 2, 3, 4};
    // With no memory type the request still names the window, while plain input passes the
    // caller's address on unchanged as a physical one. Output types, the unknown type 7 and
    // temporary input at address 0 are refused before anything is sent; for them paInRequest is
    // not compared.
    struct { uint8_t flag; uintptr_t addr; int result; uint32_t paInRequest; } cases[] = {
        {E_TEEC_MEM_NONE, reinterpret_cast<uintptr_t>(data), 1, kWindowPa},
        {E_TEEC_MEM_INPUT, 0x12345678, 1, 0x12345678},
        {E_TEEC_MEM_OUTPUT, reinterpret_cast<uintptr_t>(data), 0, 0},
        {E_TEEC_TEMP_MEM_OUTPUT, reinterpret_cast<uintptr_t>(data), 0, 0},
        {7, reinterpret_cast<uintptr_t>(data), 0, 0},
        {E_TEEC_TEMP_MEM_INPUT, 0, 0, 0},
    };
    for (auto c : cases) {
        // The counters belong to the driver and would add up over the rows, so both are cleared to
        // make the expected counts hold for one row alone.
        fake::driver().sent.clear();
        fake::driver().flushes = 0;
        TeecOperation op{};
        op.stSrc = {c.addr, sizeof(data), c.flag};
        EXPECT_EQ(invoke(&op), c.result) << int(c.flag);
        EXPECT_EQ(fake::driver().sent.size(), c.result ? 1u : 0u) << int(c.flag);
        EXPECT_EQ(fake::driver().flushes, 0) << "only temporary input is copied";
        if (c.result) {
            EXPECT_EQ(u32At(&fake::driver().sent[0].u8Parameters[0]), c.paInRequest);
        }
    }
}

TEST_F(Command, ZeroLengthTemporaryInputIsIllegal)
{
    uint8_t data[1] = {0};
    TeecOperation op{};
    op.stSrc = {reinterpret_cast<uintptr_t>(data), 0, E_TEEC_TEMP_MEM_INPUT};
    teecDbgLevel = 1;
    // This handler would answer with status 1, the default of a Reply, so a result of 0 can only
    // come from the library's own refusal of the length.
    fake::driver().handler = [](const TeecMbxMsg &, const uint8_t *) { return fake::Reply{}; };
    Stdout out;
    EXPECT_EQ(TEEC_InvokeCommand(session_, 5, &op), 0);
    EXPECT_NE(out.take().find("size is illegal \n"), std::string::npos);
}

TEST_F(Command, OutputOfTemporaryTypeTakesTheNamedLength)
{
    // The bytes run from 1 to 0x40 and none is zero. A zero at out[0x40] therefore marks the end
    // of the copy.
    std::vector<uint8_t> result(0x40);
    for (size_t i = 0; i < result.size(); i++)
        result[i] = static_cast<uint8_t>(i + 1);
    uint8_t out[0x80] = {0};
    TeecOperation op{};
    op.stDest = {reinterpret_cast<uintptr_t>(out), sizeof(out), E_TEEC_TEMP_MEM_OUTPUT};
    ASSERT_EQ(invoke(&op, 1, result), 1);
    // u32Len goes in as the capacity, 0x80, and comes back as the number of bytes copied, 0x40. A
    // caller that uses the operation again has to set the capacity anew.
    EXPECT_EQ(op.stDest.u32Len, 0x40u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 0x40), result);
    EXPECT_EQ(out[0x40], 0);
}

TEST_F(Command, OutputLongerThanCapacityIsCutToIt)
{
    std::vector<uint8_t> result(0x40, 0xEE);
    // Eight guard bytes follow the 0x20 that the operation declares. The reply names 0x40 bytes,
    // so an uncut copy would overwrite the 0x11 pattern.
    uint8_t out[0x20 + 8];
    std::memset(out, 0x11, sizeof(out));
    TeecOperation op{};
    op.stDest = {reinterpret_cast<uintptr_t>(out), 0x20, E_TEEC_TEMP_MEM_OUTPUT};
    ASSERT_EQ(invoke(&op, 1, result), 1);
    // The caller learns the cut length, 0x20, and not the 0x40 bytes the reply named; the status
    // is still 1.
    EXPECT_EQ(op.stDest.u32Len, 0x20u);
    EXPECT_EQ(out[0x1F], 0xEE);
    EXPECT_EQ(out[0x20], 0x11) << "nothing is written past the caller's capacity";
}

TEST_F(Command, OutputMemoryTypes)
{
    uint8_t out[8] = {0};
    // No memory type and plain output succeed without a copy, so u32Len stays 8 although the reply
    // carries three bytes. Input types, the unknown type 9, and temporary output with address 0 or
    // length 0 turn a status of 1 into a result of 0.
    struct { uint8_t flag; uintptr_t addr; uint32_t len; int result; } cases[] = {
        {E_TEEC_MEM_NONE, reinterpret_cast<uintptr_t>(out), 8, 1},
        {E_TEEC_MEM_OUTPUT, reinterpret_cast<uintptr_t>(out), 8, 1},
        {E_TEEC_MEM_INPUT, reinterpret_cast<uintptr_t>(out), 8, 0},
        {E_TEEC_TEMP_MEM_INPUT, reinterpret_cast<uintptr_t>(out), 8, 0},
        {9, reinterpret_cast<uintptr_t>(out), 8, 0},
        {E_TEEC_TEMP_MEM_OUTPUT, 0, 8, 0},
        {E_TEEC_TEMP_MEM_OUTPUT, reinterpret_cast<uintptr_t>(out), 0, 0},
    };
    for (auto c : cases) {
        // A failing row leaves its class in the list. Without this clearing, that leftover would
        // satisfy the check of the next failing row.
        fake::driver().registered.clear();
        TeecOperation op{};
        op.stDest = {c.addr, c.len, c.flag};
        EXPECT_EQ(invoke(&op, 1, {1, 2, 3}), c.result) << int(c.flag);
        EXPECT_EQ(op.stDest.u32Len, c.len) << "untouched unless copied";
        EXPECT_EQ(fake::driver().registered.empty(), c.result == 1) << "failure leaves the class registered";
    }
}

TEST_F(Command, OutputIsExaminedOnlyAfterStatusOne)
{
    uint8_t out[8] = {0};
    TeecOperation op{};
    // Type 9 makes the command return 0 in OutputMemoryTypes, where the status is 1. Here the
    // status 5 comes back instead, which fixes the order: status first, output type second.
    op.stDest = {reinterpret_cast<uintptr_t>(out), sizeof(out), 9};
    EXPECT_EQ(invoke(&op, 5, {1}), 5) << "a refused type is not looked at when the status is not 1";
}

// The status byte becomes the return value unchanged, and anything but 1 also writes the failure
// text. The clean-up does not depend on it: the class is unregistered and the lock has no holder
// after each row.
TEST_F(Command, StatusesPassUp)
{
    struct { uint8_t status; int result; } cases[] = {{0, 0}, {1, 1}, {5, 5}, {7, 7}, {9, 9}};
    for (auto c : cases) {
        fake::driver().registered.clear();
        teecDbgLevel = 1;
        fake::driver().handler = [c](const TeecMbxMsg &, const uint8_t *) {
            fake::Reply r;
            r.status = c.status;
            return r;
        };
        Stdout out;
        EXPECT_EQ(TEEC_InvokeCommand(session_, 0x30, nullptr), c.result);
        std::string text = out.take();
        EXPECT_EQ(text.find("invoke command fail\n") != std::string::npos, c.result != 1) << text;
        EXPECT_TRUE(fake::driver().registered.empty()) << "unregistered as for success";
        EXPECT_EQ(fake::lock().holders, 0);
    }
}

TEST_F(Command, LostLinkFailsTheCommandAndReleasesTheLock)
{
    fake::driver().recvLinkLost = true;
    // Opening the session may have received replies too, so the count restarts here. The expected
    // single receive shows that a lost link is final, whereas a timeout makes the library wait
    // again.
    fake::driver().recvCalls = 0;
    Stdout quiet;
    EXPECT_EQ(TEEC_InvokeCommand(session_, 0x30, nullptr), 0);
    EXPECT_EQ(fake::driver().recvCalls, 1);
    EXPECT_EQ(fake::lock().holders, 0);
    EXPECT_TRUE(fake::driver().registered.empty());
}

TEST_F(Command, ClaimedButUnpublishedSlotIsRefusedForItsMagic)
{
    TeecSession rec;
    // Takes a slot without completing the session, so the number leads to a record whose magic is
    // not set. The command must stop at that check and send nothing.
    ASSERT_NE(_AddSlot2Shm(&rec), nullptr);
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(TEEC_InvokeCommand(rec.SessionID, 5, nullptr), 0);
    EXPECT_EQ(TEEC_InvokeCommand(0x100, 5, nullptr), 0) << "low byte 0 finds a free slot, empty record";
    std::string text = out.take();
    EXPECT_NE(text.find("magic id is wrong: \n"), std::string::npos) << text;
    EXPECT_NE(text.find("wrong magic ID\n"), std::string::npos);
    EXPECT_TRUE(fake::driver().sent.empty());
}

// In the _get_mbx_shm and _copyfromShm calls just one argument is null at a time, so each guard
// has to refuse on its own. The results are 0 without a session being open, since these calls go
// straight to the helpers.
TEST_F(Command, InternalHelpersRefuseNullArguments)
{
    TeecOperation op{};
    uint32_t a, l;
    TeecMbxMsg msg{};
    TeecSession rec{};
    teecDbgLevel = 1;
    Stdout out;
    EXPECT_EQ(_get_mbx_shm(nullptr, &a, &l), 0);
    EXPECT_EQ(_get_mbx_shm(&op, nullptr, &l), 0);
    EXPECT_EQ(_get_mbx_shm(&op, &a, nullptr), 0);
    EXPECT_EQ(_fill_msg(nullptr, 1, &rec, nullptr), 0);
    EXPECT_EQ(_fill_msg(&msg, 1, nullptr, nullptr), 0);
    EXPECT_EQ(_copy2Shm(nullptr), 0);
    EXPECT_EQ(_copyfromShm(nullptr, &msg), 0);
    EXPECT_EQ(_copyfromShm(&op, nullptr), 0);
    EXPECT_EQ(_invoke_command(nullptr, 1, nullptr), 0);
    std::string text = out.take();
    EXPECT_NE(text.find("pu32ShmAddr is a null pointer\n"), std::string::npos);
    EXPECT_NE(text.find("pu32ShmLen is a null pointer\n"), std::string::npos);
    EXPECT_NE(text.find("u32SessionAddr is zero\n"), std::string::npos);
}

}  // namespace

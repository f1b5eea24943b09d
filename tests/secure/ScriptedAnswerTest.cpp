// Scripted answers: every status, result data, raw overrides, delays, silence,
// limited answers and precedence; and refusals of the control itself.
#include "SimTest.h"

#include "hwdrv.h"

#include <nlohmann/json.hpp>

using rawmbx::exchange;

namespace {

using ScriptedAnswer = SimTest;

TEST_F(ScriptedAnswer, StatusBytesPassThrough)
{
    const int testTA = cls("testTA");
    // The scripted status replaces the application's own, and with no data scripted the reply's
    // length is 0.
    for (std::uint8_t status : {0, 1, 5, 7, 9}) {
        sim.setAnswer(withStatus("testTA", 7, status));
        auto r = exchange(testTA, 7, 0, 0);
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.len, 0u);
    }
}

TEST_F(ScriptedAnswer, ResultDataLandsAtTheEndOfTheWindow)
{
    std::vector<std::uint8_t> data(0x40);
    // Runs from 0xC0 to 0xFF over the 64 bytes without wrapping, so each byte has a value of its
    // own.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(0xC0 + i);
    auto a = withStatus("testTA", 7, 1);
    a.data = data;
    sim.setAnswer(a);
    auto r = exchange(cls("testTA"), 7, 0, 0);
    ASSERT_EQ(r.len, 0x40u);
    EXPECT_EQ(r.addr, sim.windowPhys() + sim.windowLen() - 0x40);
    EXPECT_EQ(rawmbx::get(r.addr, r.len), data);
}

TEST_F(ScriptedAnswer, RawOverridesOfAddressAndLength)
{
    // No status or data is scripted, so the application still does its work and only the two reply
    // fields are replaced. Both are passed on although the length is one byte more than the window
    // holds.
    auto a = answerFor("testTA", 7);
    a.resultAddr = 0x12345678;
    a.resultLen = sim.windowLen() + 1;
    sim.setAnswer(a);
    auto r = exchange(cls("testTA"), 7, 0, 0);
    EXPECT_EQ(r.status, 1);  // the application itself answered
    EXPECT_EQ(r.addr, 0x12345678u);
    EXPECT_EQ(r.len, sim.windowLen() + 1);
}

TEST_F(ScriptedAnswer, SilenceRunsIntoTheReceiveTimeOut)
{
    const int testTA = cls("testTA");
    sim.setAnswer(silent("testTA", 9));
    // Waits 100 ms instead of the default 10 s. Giving up on the client's side doesn't end the
    // request, which the simulator still counts as in flight.
    auto r = exchange(testTA, 9, 0, 0, 1, 0, 100);
    EXPECT_EQ(r.rc, HWDRV_MBX_ERR_TIMEOUT);
    EXPECT_EQ(sim.stats().inFlight, 1u);
}

TEST_F(ScriptedAnswer, DelayedReplyArrives)
{
    sim.setAnswer(delayed("testTA", 9, 50));
    auto r = exchange(cls("testTA"), 9, 0, 0, 1, 0x77);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.marker, 0x77);
}

TEST_F(ScriptedAnswer, LimitedAnswerRunsOut)
{
    const int testTA = cls("testTA");
    auto a = withStatus("testTA", 7, 0);
    // The third exchange finds the script used up and gets the application's own status 1.
    a.times = 2;
    sim.setAnswer(a);
    EXPECT_EQ(exchange(testTA, 7, 0, 0).status, 0);
    EXPECT_EQ(exchange(testTA, 7, 0, 0).status, 0);
    EXPECT_EQ(exchange(testTA, 7, 0, 0).status, 1);
}

TEST_F(ScriptedAnswer, SpecificAnswersWinOverWildcards)
{
    const int testTA = cls("testTA");
    const int common = cls("commonTA");
    // "*" stands for any application and -1 for any command. With all four in place, testTA with
    // command 7 takes the exact match, 5; its command 3 falls back to 6; commonTA takes 8 for
    // command 7 and 9 for the rest.
    sim.setAnswer(withStatus("*", -1, 9));
    sim.setAnswer(withStatus("*", 7, 8));
    sim.setAnswer(withStatus("testTA", -1, 6));
    sim.setAnswer(withStatus("testTA", 7, 5));
    EXPECT_EQ(exchange(testTA, 7, 0, 0).status, 5);
    EXPECT_EQ(exchange(testTA, 3, 0, 0).status, 6);
    EXPECT_EQ(exchange(common, 7, 0, 0).status, 8);
    EXPECT_EQ(exchange(common, 3, 0, 0).status, 9);
    sim.setAnswer(withStatus("testTA", 7, 4));  // replaces, never stacks
    EXPECT_EQ(exchange(testTA, 7, 0, 0).status, 4);
    // Drops all four scripts at once, including the general one that answered commonTA so far.
    sim.clearAnswers();
    EXPECT_EQ(exchange(common, 3, 0, 0).status, 0);  // commonTA's own answer
}

TEST_F(ScriptedAnswer, RequestsAreRecorded)
{
    ASSERT_TRUE(rawmbx::put(sim.windowPhys(), {1, 2, 3}));
    // Starts from an empty log, so that the one entry expected below is the exchange that follows.
    // The class query inside that call leaves no entry.
    sim.clearRequests();
    exchange(cls("secstore"), 4, sim.windowPhys(), 3, 0x0102);
    auto reqs = sim.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].ta, "secstore");
    EXPECT_EQ(reqs[0].command, 4);
    EXPECT_EQ(reqs[0].session, 0x0102);
    EXPECT_EQ(reqs[0].addr, sim.windowPhys());
    EXPECT_EQ(reqs[0].input, (std::vector<std::uint8_t> {1, 2, 3}));
    EXPECT_EQ(reqs[0].pid, getpid());
}

TEST_F(ScriptedAnswer, BadControlRequestsAreRefused)
{
    // Bytes of 0x80 and above are no UTF-8 on their own: the error reply quotes them all the same.
    for (const char *bad : {"not json", R"({"op":"nonsense"})", R"({"op":"answer","data":"abc"})", R"({})",
                            "\x80", "{\"op\":\xff}", "{\"op\":\"\xc3\"}", "{\"op\":\"stats\"\xe2\x82}"}) {
        // The reply is checked twice: as text for the refusal, then by a strict parser. JSON must
        // be valid UTF-8, so a stray byte copied unchanged from the request into the error message
        // would fail the second check.
        std::string reply = sim.control(bad);
        EXPECT_NE(reply.find("\"ok\":false"), std::string::npos) << bad;
        EXPECT_TRUE(nlohmann::json::accept(reply)) << reply;
    }
    EXPECT_EQ(sim.stats().requests, 0u) << "the simulator still serves";
}

TEST_F(ScriptedAnswer, RequestLogOfANameThatIsNoUtf8)
{
    // The lookup is called directly because the fixture's helper would put the odd name into its
    // failure message.
    int cls = rawmbx::classOf("test\xff");
    ASSERT_GE(cls, 0);
    EXPECT_EQ(exchange(static_cast<std::uint8_t>(cls), 7, 0, 0).rc, 0);
    auto reqs = sim.requests();
    ASSERT_EQ(reqs.size(), 1u);
    // Only the readable start is compared, since the last byte can't appear in JSON as it stands.
    EXPECT_EQ(reqs[0].ta.rfind("test", 0), 0u);
}

TEST(ScriptedAnswerSmallWindow, DataLongerThanTheWindowFails)
{
    securefixture::SimOptions o;
    // The data below is 17 bytes, one more than fits. The scripted status 1 gives way to 0 and no
    // shortened result is delivered.
    o.windowLen = 16;
    securefixture::SecureSim small(o);
    auto a = withStatus("testTA", 7, 1);
    a.data = std::vector<std::uint8_t>(17);
    small.setAnswer(a);
    auto r = exchange(rawmbx::classOf("testTA"), 7, 0, 0);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.len, 0u);
}

}  // namespace

// Scenario files: the built-in TV, the documented example, and what a bad
// file is told.
#include <gtest/gtest.h>

#include <tvsim/Scenario.h>

using namespace tvsim;

namespace {

// Gives the scenario reader JSON texts and files, and checks the Scenario it fills or the message
// it returns. Texts that must be accepted go through read(), which reports a refusal and still
// returns the Scenario. Texts that must be refused are rows of a table, and BadScenarioTest runs
// once for each row. parseClockTime() is checked against fixed numbers of seconds in a test of its
// own, so the example file's test can use it to work out the start time it expects.
Scenario read(const std::string& text) {
    Scenario s;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns a Scenario.
    EXPECT_TRUE(readScenario(text, s, error)) << error;
    return s;
}

TEST(ScenarioReaderTest, DefaultTvIsSmallAndPlausible) {
    const Scenario s = defaultScenario();
    EXPECT_EQ(28, s.inputSource);
    EXPECT_EQ(0, s.dtvRoute);
    ASSERT_EQ(3u, s.atv.size());
    ASSERT_EQ(4u, s.dtv.size());
    int unstable = 0;
    // Adds 1 for a channel that is not stable. The count runs on through both lists, so the check
    // below asks for a single unstable channel in the whole TV, whichever list holds it.
    for (const ChannelSpec& c : s.atv) unstable += !c.stable;
    for (const ChannelSpec& c : s.dtv) unstable += !c.stable;
    EXPECT_EQ(1, unstable);
    EXPECT_FALSE(s.scan.atvFinds.empty());
    EXPECT_FALSE(s.scan.dtvFinds.empty());
    // Step time multiplied by steps is the length of an ATV scan in milliseconds, which must stay
    // within 5 seconds.
    EXPECT_LE(s.scan.stepMs * s.scan.atvSteps, 5000);
    for (const ServiceSpec& service : s.services) {
        EXPECT_TRUE(service.registers);
        EXPECT_EQ(0, service.dieOnRequest);
    }
}

// A key that is left out keeps the built-in value. One list and one number stand as samples here.
TEST(ScenarioReaderTest, EmptyObjectIsTheDefaultTv) {
    const Scenario s = read("{}");
    EXPECT_EQ(defaultScenario().dtv.size(), s.dtv.size());
    EXPECT_EQ(defaultScenario().clock.startSeconds, s.clock.startSeconds);
}

// The numbers below repeat what the file at EXAMPLE_SCENARIO says, so a change to one needs the
// same change to the other.
TEST(ScenarioReaderTest, ExampleFileReadsAsDocumented) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(readScenarioFile(EXAMPLE_SCENARIO, s, error)) << error;
    EXPECT_EQ(std::vector<int>{2}, s.refusedSources);
    ASSERT_EQ(3u, s.atv.size());
    EXPECT_FALSE(s.atv[2].stable);
    EXPECT_EQ(kServiceAtv, s.atv[0].serviceType);
    ASSERT_EQ(4u, s.dtv.size());
    EXPECT_EQ("ZDF HD", s.dtv[1].name);
    EXPECT_EQ(2, s.dtv[1].showAtPoll);
    // This channel carries the marker kInheritShows in place of a poll number, while dtv[1] above
    // has a 2 of its own.
    EXPECT_EQ(kInheritShows, s.dtv[0].showAtPoll);
    EXPECT_EQ(kServiceDtvRadio, s.dtv[2].serviceType);
    EXPECT_EQ(100, s.scan.stepMs);
    EXPECT_EQ(5u, s.scan.dtvFinds.size());
    // The start time is compared as seconds. The zone is held apart from it and checked on its own
    // below.
    int64_t expected = 0;
    ASSERT_TRUE(parseClockTime("2026-03-14 20:15:00", expected));
    EXPECT_EQ(expected, s.clock.startSeconds);
    EXPECT_EQ(1, s.clock.timeZone);
    ASSERT_EQ(1u, s.clock.epgTimers.size());
    EXPECT_EQ(4711, s.clock.epgTimers[0].eventId);
}

TEST(ScenarioReaderTest, FaultsAndEdgeValues) {
    // Accepted input at the edges: an empty list, two DTV channels that share number 1, "never" in
    // place of a poll number, and a restart time of -1.
    const Scenario s = read(R"({"channels": {"atv": [], "dtv": [{"number": 1, "frequency": 1, "showAtPoll": "never"},
                                  {"number": 1, "frequency": 1}]},
                                "changeShowsAtPoll": 6, "scan": {"endless": true},
                                "services": {"player": {"dieOnRequest": 3, "restartAfterMs": -1},
                                             "timerManager": {"register": false}, "tvManager": {"registerAfterMs": 500}}})");
    // An empty array replaces the built-in list of three channels, unlike a missing key, which
    // keeps it.
    EXPECT_TRUE(s.atv.empty());
    ASSERT_EQ(2u, s.dtv.size());
    EXPECT_EQ(kNeverShows, s.dtv[0].showAtPoll);
    // A channel listed under dtv without a serviceType is read as a DTV TV service.
    EXPECT_EQ(kServiceDtvTv, s.dtv[1].serviceType);
    EXPECT_EQ(6, s.changeShowsAtPoll);
    EXPECT_TRUE(s.scan.endless);
    EXPECT_EQ(3, s.services[kPlayer].dieOnRequest);
    // -1 is the lowest restart time the reader takes; the table below has -2 refused.
    EXPECT_EQ(-1, s.services[kPlayer].restartAfterMs);
    EXPECT_FALSE(s.services[kTimerManager].registers);
    EXPECT_EQ(500, s.services[kTvManager].registerAfterMs);
}

// A text that must be refused, and the start of the message it must get. The message may go on
// after that.
struct BadCase {
    const char* text;
    const char* message;
};

class BadScenarioTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadScenarioTest, IsRefusedNamingKeyAndExpectation) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(readScenario(GetParam().text, s, error));
    // Cuts the error to the length of the expected text, so what follows is free, such as the JSON
    // parser's own words after "(json): not JSON: ". An error shorter than the expected text stays
    // whole and fails the comparison. The full error is printed on failure.
    EXPECT_EQ(GetParam().message, error.substr(0, std::string(GetParam().message).size())) << error;
}

// Messages begin with the path of the faulty value: keys joined by dots, array positions counted
// from 0. In [1, 99] the second source is at fault, hence refusedSources[1]. A number too large
// for the parser, 66E6666666, counts as not being JSON, whereas 18446744073709551615, which is
// 2^64 - 1 and beyond int64_t, gets the ordinary range message. Many rows sit just outside a
// limit, such as 38 for a range up to 37 or 1001 for one up to 1000, so moving a limit in the
// reader means changing its row too.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenarioTest,
    testing::Values(
        BadCase{"", "(json): not JSON: "}, BadCase{"{\"dtvRoute\": 1", "(json): not JSON: "},
        BadCase{"{\"dtvRoute\": 66E6666666}", "(json): not JSON: "}, BadCase{"[]", "(top): an object"},
        BadCase{R"({"colour": 1})", "colour: unknown key"},
        BadCase{R"({"dtvRoute": 5})", "dtvRoute: an integer from 0 to 3"},
        BadCase{R"({"dtvRoute": -1})", "dtvRoute: an integer from 0 to 3"},
        BadCase{R"({"dtvRoute": 1.5})", "dtvRoute: an integer from 0 to 3"},
        BadCase{R"({"dtvRoute": "1"})", "dtvRoute: an integer from 0 to 3"},
        BadCase{R"({"inputSource": 38})", "inputSource: an integer from 0 to 37"},
        BadCase{R"({"country": 18446744073709551615})", "country: an integer from 0 to 42"},
        BadCase{R"({"refusedSources": [1, 99]})", "refusedSources[1]: an input source number from 0 to 37"},
        BadCase{R"({"refusedSources": 1})", "refusedSources: an array of input source numbers from 0 to 37"},
        BadCase{R"({"otherSourcesStable": 1})", "otherSourcesStable: true or false"},
        BadCase{R"({"changeShowsAtPoll": 0})", "changeShowsAtPoll: an integer from 1 to 1000 or \"never\""},
        BadCase{R"({"changeShowsAtPoll": "later"})", "changeShowsAtPoll: an integer from 1 to 1000 or \"never\""},
        BadCase{R"({"channels": []})", "channels: an object"},
        BadCase{R"({"channels": {"cable": []}})", "channels.cable: unknown key"},
        BadCase{R"({"channels": {"dtv": {}}})", "channels.dtv: an array of at most 1000 channels"},
        BadCase{R"({"channels": {"dtv": [{"frequency": 474000}]}})", "channels.dtv[0].number: a program number"},
        BadCase{R"({"channels": {"atv": [{"number": 1}]}})", "channels.atv[0].frequency: a frequency in kHz"},
        BadCase{R"({"channels": {"dtv": [{"number": 1, "frequency": 1}, {"number": 1, "frequency": 0}]}})",
                "channels.dtv[1].frequency: an integer from 1 to 2000000"},
        BadCase{R"({"channels": {"dtv": [{"number": 1, "frequency": 1, "serviceType": 4}]}})",
                "channels.dtv[0].serviceType: an integer from 0 to 3"},
        BadCase{R"({"channels": {"dtv": [{"number": 1, "frequency": 1, "name": 7}]}})",
                "channels.dtv[0].name: a string of at most 63 bytes"},
        BadCase{R"({"channels": {"dtv": [{"number": 1, "frequency": 1, "stable": "yes"}]}})",
                "channels.dtv[0].stable: true or false"},
        BadCase{R"({"channels": {"dtv": [{"number": 1, "frequency": 1, "lcn": 1}]}})",
                "channels.dtv[0].lcn: unknown key"},
        BadCase{R"({"scan": {"stepMs": 0}})", "scan.stepMs: an integer from 1 to 60000"},
        BadCase{R"({"scan": {"atvSteps": 1001}})", "scan.atvSteps: an integer from 1 to 1000"},
        BadCase{R"({"scan": {"dtvFinds": [{"number": 1}]}})", "scan.dtvFinds[0].frequency: a frequency in kHz"},
        BadCase{R"({"clock": {"time": "2026-02-30 00:00:00"}})", "clock.time: a time \"YYYY-MM-DD hh:mm:ss\""},
        BadCase{R"({"clock": {"time": "noon"}})", "clock.time: a time \"YYYY-MM-DD hh:mm:ss\""},
        BadCase{R"({"clock": {"timeZone": 15}})", "clock.timeZone: an integer from -12 to 14"},
        BadCase{R"({"clock": {"epgTimers": [{"eventId": 65536}]}})", "clock.epgTimers[0].eventId: an integer from 0"},
        BadCase{R"({"services": {"radio": {}}})", "services.radio: unknown key"},
        BadCase{R"({"services": {"player": {"dieOnRequest": -1}}})",
                "services.player.dieOnRequest: an integer from 0 to 1000000"},
        BadCase{R"({"services": {"player": {"restartAfterMs": -2}}})",
                "services.player.restartAfterMs: an integer from -1 to 600000"},
        BadCase{R"({"services": {"tvManager": {"register": 0}}})", "services.tvManager.register: true or false"},
        BadCase{R"({"scan": {"atvEvents": [{"percent": 128}]}})",
                "scan.atvEvents[0].percent: an integer from 0 to 127"},
        BadCase{R"({"scan": {"dtvEvents": [{"status": 10}]}})", "scan.dtvEvents[0].status: an integer from 0 to 9"},
        BadCase{R"({"scan": {"dtvEvents": [{"frequency": 2000001}]}})",
                "scan.dtvEvents[0].frequency: an integer from 0 to 2000000"},
        BadCase{R"({"timeline": [{"do": "quit"}]})", "timeline[0]: an object with atMs or after (one of them)"},
        BadCase{R"({"timeline": [{"atMs": 1, "after": {}, "do": "quit"}]})",
                "timeline[0]: an object with atMs or after (one of them)"},
        BadCase{R"({"timeline": [{"atMs": 1}]})", "timeline[0].do: a control line (required)"},
        BadCase{R"({"timeline": [{"after": {"service": "radio", "operation": "x"}, "do": "quit"}]})",
                "timeline[0].after.service: one of tvManager, player, scanManager, channelManager, timerManager "
                "(required)"},
        BadCase{R"({"timeline": [{"after": {"service": "player"}, "do": "quit"}]})",
                "timeline[0].after.operation: the name of a request, as --trace shows it (required)"},
        BadCase{R"({"timeline": [{"after": {"service": "player", "operation": "x", "count": 0},
                                  "do": "quit"}]})",
                "timeline[0].after.count: an integer from 1 to 1000000"}));

// Errors about the file itself have "(file)" where a key's path would stand, with the file's path
// in front.
TEST(ScenarioReaderTest, FileMessageStartsWithItsPath) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(readScenarioFile("/nonexistent/tv.json", s, error));
    EXPECT_EQ("/nonexistent/tv.json: (file): a readable file", error);
    // A folder opens like a file but cannot be read as one.
    EXPECT_FALSE(readScenarioFile(SCENARIO_FOLDER, s, error));
    // SCENARIO_FOLDER must be a string literal, since the compiler joins it to the text beside it.
    EXPECT_EQ(SCENARIO_FOLDER ": (file): a readable file", error);
}

// For a text that must be refused, seconds is a filler and is not compared.
struct ClockCase {
    const char* text;
    bool valid;
    int64_t seconds;
};

TEST(ScenarioReaderTest, ClockTimes) {
    // 2000 is a leap year, so its 29 February is valid, and 1999's is not. 951825600 is 11016 days
    // of 86400 seconds plus 43200 for noon. 2106-02-07 06:28:15 is second 2^32 - 1 and is refused,
    // while the last second of 2105 is accepted. The remaining rows have an hour of 24, a trailing
    // space and a month of one digit.
    const ClockCase cases[] = {
        {"1970-01-01 00:00:00", true, 0},   {"2000-02-29 12:00:00", true, 951825600},
        {"2106-02-07 06:28:15", false, 0},  {"2105-12-31 23:59:59", true, 4291747199},
        {"1999-02-29 00:00:00", false, 0},  {"2026-01-01 24:00:00", false, 0},
        {"2026-01-01 12:00:00 ", false, 0}, {"2026-1-01 12:00:00", false, 0},
    };
    for (const ClockCase& c : cases) {
        int64_t seconds = 0;
        EXPECT_EQ(c.valid, parseClockTime(c.text, seconds)) << c.text;
        // After a refusal the test makes no demand on what is left in seconds.
        if (c.valid) {
            EXPECT_EQ(c.seconds, seconds) << c.text;
        }
    }
}

}  // namespace

// The default TV as a file to copy and change: scenarios/default.json reads as
// the TV that tvsim builds in, field by field.
#include <gtest/gtest.h>

#include <sstream>

#include <tvsim/Scenario.h>

using namespace tvsim;

namespace {

// Turns a Scenario into text and checks that the file at DEFAULT_SCENARIO gives the same text as
// defaultScenario(). describe() writes the single values itself and passes the four channel lists
// to describeChannels(), which puts a heading before each list. A value takes part in the
// comparison through being printed, so a field added to Scenario has to be printed here as well to
// be checked.
void describeChannels(std::ostream& out, const char* list, const std::vector<ChannelSpec>& channels) {
    out << list << ":\n";
    for (const ChannelSpec& c : channels)
        out << "  " << c.number << " type " << c.serviceType << " \"" << c.name << "\" " << c.frequency << " kHz"
            << (c.stable ? " stable" : " unstable") << " shows at " << c.showAtPoll << "\n";
}

// Every field, one a line, so that a difference shows where it is.
std::string describe(const Scenario& s) {
    std::ostringstream out;
    out << "name " << s.name << "\ninputSource " << s.inputSource << "\nrefusedSources";
    for (int source : s.refusedSources) out << " " << source;
    out << "\notherSourcesStable " << s.otherSourcesStable << "\ndtvRoute " << s.dtvRoute << "\ncountry "
        << s.country << "\nchangeShowsAtPoll " << s.changeShowsAtPoll << "\n";
    describeChannels(out, "atv", s.atv);
    describeChannels(out, "dtv", s.dtv);
    out << "scan stepMs " << s.scan.stepMs << " atvSteps " << s.scan.atvSteps << " dtvSteps " << s.scan.dtvSteps
        << " endless " << s.scan.endless << "\n";
    describeChannels(out, "atvFinds", s.scan.atvFinds);
    describeChannels(out, "dtvFinds", s.scan.dtvFinds);
    out << "clock " << s.clock.startSeconds << " zone " << s.clock.timeZone << " 12h " << s.clock.format12Hrs
        << "\n";
    // The cast prints timerType as a number even if its type is character-sized, which a stream
    // would write as a character.
    for (const EpgTimerSpec& t : s.clock.epgTimers)
        out << "  epg " << t.startTime << " " << t.durationTime << " " << t.serviceNumber << " " << t.eventId << " "
            << int(t.timerType) << "\n";
    // The id indexes s.services and is also turned into the key, so both texts list the services
    // in the same order.
    for (int id = 0; id < kServiceCount; id++) {
        const ServiceSpec& service = s.services[id];
        out << serviceKey(ServiceId(id)) << " registers " << service.registers << " after "
            << service.registerAfterMs << " dies on " << service.dieOnRequest << " restarts after "
            << service.restartAfterMs << "\n";
    }
    return out.str();
}

TEST(DefaultScenarioFileTest, FileIsTheBuiltInTv) {
    Scenario fromFile;
    std::string error;
    // Stops here if the file is refused, since the comparison would then bury the reader's message
    // under differing lines.
    ASSERT_TRUE(readScenarioFile(DEFAULT_SCENARIO, fromFile, error)) << error;
    EXPECT_EQ(describe(defaultScenario()), describe(fromFile));
}

}  // namespace

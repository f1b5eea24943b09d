// Faults of the service processes: a death on the Nth request and the
// registration after it, a registration held back; clients that die.
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "TvSimTestSupport.h"

using android::PlayerImpl;
using android::sp;
using android::TvManager;

namespace koral::test {
namespace {

// The source the fault tests switch to. With it as the input isSignalStable answers true, which
// the split test relies on after the restart.
constexpr int kHdmi = 23;

// Looks only at the events recorded so far and does not wait. A caller first waits for as many
// events as it needs, as the split test does with waitFor(1); without that a late event would be
// read as a missing one.
bool hasEvent(const sp<PlayerListener>& listener, const std::string& operation) {
    for (const playertest::RecordedEvent& e : listener->events()) {
        if (e.operation == operation) return true;
    }
    return false;
}

TEST_F(TvSimTest, SplitServiceDiesOnItsNthRequestAndRegistersAgain) {
    // Requests are counted per service, so the player dies on its third one wherever that falls.
    // Another player call placed before isSignalStable would move the death to an earlier line.
    // Split mode keeps the other services out of it, which the setInputSource check below needs.
    ASSERT_TRUE(start(R"({"services": {"player": {"dieOnRequest": 3}}})", {.split = true}));
    const Player p = connectPlayer();  // request 1: connect
    ASSERT_NE(nullptr, p.player);
    EXPECT_TRUE(p.player->setCountry(9));  // 2
    // The result is left unchecked, because the process that should answer dies while it handles
    // the call.
    p.player->isSignalStable();            // 3: the process dies on it
    ASSERT_TRUE(tv->waitForLine("tvsim: process of koral.PlayerImpl ended (signal 9)\n"));
    ASSERT_TRUE(p.listener->waitFor(1));
    EXPECT_TRUE(hasEvent(p.listener, "PostEvent_QvServiceDeadth"));
    // The other services live on in their own processes.
    EXPECT_TRUE(TvManager::setInputSource(kHdmi));

    // The 2 counts the registration at the start and the one after the restart. Without this wait
    // the next connect could come before the new process has registered the name.
    ASSERT_TRUE(tv->waitRegistered("koral.PlayerImpl", 2));
    // A new client is made because the first one belongs to the process that died.
    const Player again = connectPlayer();
    ASSERT_NE(nullptr, again.player);
    EXPECT_TRUE(again.player->setCountry(9));
    EXPECT_TRUE(again.player->isSignalStable());           // the fault fired once; HDMI is stable
    EXPECT_EQ(kHdmi, TvManager::getCurrentInputSource());  // the TV's state outlived the process
}

TEST_F(TvSimTest, TwoPlannedDeathsAtOnceUnderSplitBothRestart) {
    ASSERT_TRUE(start("{}", {.split = true}));
    // A count of 1 puts the death on the next request to that service, here the connect.
    ASSERT_EQ("ok", tv->control("die player 1"));
    ASSERT_EQ("ok", tv->control("die channelManager 1"));
    // Each connect is the first request to its service: both processes die together.
    std::thread player([] { PlayerImpl::connect(); });
    android::ChannelManager::connect();
    // The join makes sure that both connects are over before the registrations are checked. Their
    // results are ignored, as either process may die before it answers.
    player.join();
    EXPECT_TRUE(tv->waitRegistered("koral.PlayerImpl", 2));
    EXPECT_TRUE(tv->waitRegistered("koral.channelManager", 2));
    // The planned death was used up by the first connect, so this one has to be served by the
    // restarted process.
    EXPECT_NE(nullptr, android::ChannelManager::connect());
}

TEST_F(TvSimTest, KillEndsTheProcessNowAsAPlannedDeath) {
    // A restartAfterMs of -1 keeps channelManager down after its death, which the "not running"
    // answers below depend on. The player has no such setting and comes back.
    ASSERT_TRUE(start(R"({"services": {"channelManager": {"restartAfterMs": -1}}})", {.split = true}));
    EXPECT_EQ("ok", tv->control("kill player"));
    EXPECT_TRUE(tv->waitForLine("tvsim: killing koral.PlayerImpl\n"));
    EXPECT_TRUE(tv->waitRegistered("koral.PlayerImpl", 2));
    EXPECT_EQ("ok", tv->control("kill channelManager"));
    // The kill is answered with ok before the end of the process is confirmed. Waiting for this
    // line makes sure that the next two commands meet a service that is really gone.
    EXPECT_TRUE(tv->waitForLine("tvsim: process of koral.channelManager ended (signal 9)\n"));
    EXPECT_EQ("error kill: channelManager is not running", tv->control("kill channelManager"));
    EXPECT_EQ("error event: channelManager is not running",
              tv->control("event channelManager EVENT_NOTIFY_TEMPLATE 1 2 3"));
    // The restarted player takes the event, although this test has connected no client to it. The
    // answer is then "ok 0" and not an error.
    EXPECT_EQ("ok 0", tv->control("event player 0x7"));
}

TEST_F(TvSimTest, PlannedDeathTakesAllFiveInOneProcess) {
    ASSERT_TRUE(start("{}"));
    // The first TvManager call makes two requests, the connect and the call itself, so 2 puts the
    // death on setInputSource. With 1 it would strike at the connect.
    ASSERT_EQ("ok", tv->control("die tvManager 2"));
    EXPECT_FALSE(TvManager::setInputSource(kHdmi));  // connect, then this one: no answer comes
    // One process holds all five services here, so its end is reported in a single line that joins
    // their names in this order. Under split the line holds one name, as in the first test.
    ASSERT_TRUE(
            tv->waitForLine("tvsim: process of koral.TvManager, koral.PlayerImpl, koral.ScanManagerImpl, "
                            "koral.channelManager, koral.TimerManager ended (signal 9)\n"));
    for (const char* name : {"koral.TvManager", "koral.PlayerImpl", "koral.ScanManagerImpl", "koral.channelManager",
                             "koral.TimerManager"}) {
        EXPECT_TRUE(tv->waitRegistered(name, 2)) << name;
    }
    // A result of 0 from find means that the answer begins with this text; what follows it is left
    // open.
    EXPECT_EQ(0u, tv->control("die radio").find("error die: unknown service radio"));
}

TEST_F(TvSimTest, ServiceRegistersLateOrWhenAsked) {
    // The start has to succeed even though scanManager is held back until the control command asks
    // for it.
    ASSERT_TRUE(
            start(R"({"services": {"timerManager": {"registerAfterMs": 200}, "scanManager": {"register": false}}})"));
    // This has to be checked before the register command, after which the same line is expected.
    EXPECT_EQ(std::string::npos, tv->output().find("registered koral.ScanManagerImpl"));
    EXPECT_TRUE(tv->waitRegistered("koral.TimerManager"));
    ASSERT_EQ("ok", tv->control("register scanManager"));
    EXPECT_TRUE(tv->waitRegistered("koral.ScanManagerImpl"));
    EXPECT_NE(nullptr, android::ScanManagerImpl::connect());
}

// The first child of a process, from the kernel's list of its children.
pid_t firstChild(pid_t pid) {
    // The kernel keeps this list per thread, and the main thread has the same number as its
    // process, hence the pid twice. Children forked by another thread would not be listed here.
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    FILE* f = fopen(path.c_str(), "r");
    int child = -1;
    if (f != nullptr) {
        // With no children the file is empty and fscanf returns EOF, so the caller gets -1, the
        // same as for a file that cannot be opened.
        if (fscanf(f, "%d", &child) != 1) child = -1;
        fclose(f);
    }
    return child;
}

TEST_F(TvSimTest, UnplannedDeathOfAServiceProcessEndsTheSimulatorWithOne) {
    ASSERT_TRUE(start("{}"));
    const pid_t worker = firstChild(tv->pid());
    // This check must come before kill: a pid of -1 would send the signal to every process the
    // test may signal.
    ASSERT_GT(worker, 0);
    // The signal goes straight to the process and not through the control commands, so the
    // simulator sees a death it did not plan. It must report it and exit with 1 instead of
    // restarting the services.
    ASSERT_EQ(0, kill(worker, SIGKILL));  // no plan asked for it
    EXPECT_TRUE(tv->waitForLine("ended (signal 9)\n"));
    // Stopping first means that the search below sees the output up to the simulator's end.
    EXPECT_EQ(1, tv->stop());
    EXPECT_EQ(std::string::npos, tv->output().find("restarting"));
}

// The connected clients of each service, as "state" reports them.
std::map<std::string, int> clients(TvSim& tv) {
    // The last argument turns parse exceptions off. Text that is not JSON gives a discarded value,
    // which is no object, so the map stays empty.
    const nlohmann::json state = nlohmann::json::parse(tv.stateJson(), nullptr, false);
    std::map<std::string, int> counts;
    if (state.is_object() && state.contains("clients")) counts = state["clients"].get<std::map<std::string, int>>();
    return counts;
}

// Waits until every service has `count` clients; false after 20 s.
bool waitClients(TvSim& tv, int count) {
    // The maps are equal only with exactly these five keys. An empty map from a failed query
    // therefore counts as "not yet", even when the wanted count is 0.
    const std::map<std::string, int> wanted = {{"tvManager", count},
                                               {"player", count},
                                               {"scanManager", count},
                                               {"channelManager", count},
                                               {"timerManager", count}};
    // 400 rounds of 50 ms make the 20 s, plus the time the state queries take.
    for (int i = 0; i < 400; ++i) {
        if (clients(tv) == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Starts the client program and waits until it has connected; its pid, or -1.
pid_t startClientProgram() {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // The client's standard output becomes the pipe, so the line it prints reaches the read in
        // the parent.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execl(CLIENT_PROGRAM, CLIENT_PROGRAM, nullptr);
        // Reached only if execl fails. _exit skips the exit handlers and buffered output inherited
        // from the test process; the pipe then closes, the parent reads 0 bytes and returns -1.
        _exit(127);
    }
    // The parent has to close its own write end before reading. Otherwise a client that dies
    // silently would leave the read waiting without end.
    close(fds[1]);
    char said[16] = {};
    // At most 15 of the 16 zeroed bytes are filled, so the text stays terminated. The expected
    // line has 10.
    const ssize_t n = read(fds[0], said, sizeof said - 1);
    close(fds[0]);
    return n > 0 && std::string(said) == "connected\n" ? pid : -1;
}

TEST_F(TvSimTest, ClientThatDiesWithoutDisconnectLeavesEveryService) {
    ASSERT_TRUE(start("{}"));
    EXPECT_TRUE(waitClients(*tv, 0));
    const pid_t client = startClientProgram();
    ASSERT_GT(client, 0);
    EXPECT_TRUE(waitClients(*tv, 1));
    ASSERT_EQ(0, kill(client, SIGKILL));
    // Once waitpid returns the client is gone, so the wait below measures only how the simulator
    // drops it.
    ASSERT_EQ(client, waitpid(client, nullptr, 0));
    EXPECT_TRUE(waitClients(*tv, 0)) << tv->stateJson();
}

TEST_F(TvSimTest, ControlRefusesWhatItDoesNotKnow) {
    ASSERT_TRUE(start("{}"));
    // Each pair holds a command and its whole answer, compared letter for letter. A changed range
    // or usage text has to be changed here as well.
    const std::pair<const char*, const char*> cases[] = {
            {"", "error empty command"},
            {"reboot", "error unknown verb reboot (tvsim ctl --help lists them)"},
            {"state now", "error state: too many arguments; usage: state"},
            {"quit now", "error quit: too many arguments; usage: quit"},
            {"refuse-source 38",
             "error refuse-source: SOURCE is an integer from 0 to 37, not 38; usage: refuse-source SOURCE"},
            {"accept-source", "error accept-source: missing arguments; usage: accept-source SOURCE"},
            {"change-shows-at 0",
             "error change-shows-at: N is 1 to 1000 or never, not 0; usage: change-shows-at N|never"},
            {"signal cable 0 stable",
             "error signal: the list is atv or dtv, not cable; usage: signal atv|dtv INDEX stable|unstable"},
            {"signal dtv 9 stable", "error signal: no channel 9 in the dtv list"},
            {"signal dtv 0 shaky",
             "error signal: the signal is stable or unstable, not shaky; usage: signal atv|dtv INDEX stable|unstable"},
            {"scan-endless maybe", "error scan-endless: on or off, not maybe; usage: scan-endless on|off"},
            {"die player 1 2", "error die: too many arguments; usage: die SERVICE [N]"},
            {"die player -1", "error die: N is an integer from 0 to 1000000, not -1; usage: die SERVICE [N]"},
            {"die", "error die: missing arguments; usage: die SERVICE [N]"},
            {"register", "error register: missing arguments; usage: register SERVICE"},
            {"die player $(reboot)",
             "error die: N is an integer from 0 to 1000000, not $(reboot); usage: die SERVICE [N]"},
    };
    // All cases go to the same simulator, so a refused command must also leave it running: after
    // "quit now" the later cases still need their answers.
    for (const auto& [line, answer] : cases) EXPECT_EQ(answer, tv->control(line)) << line;
}

}  // namespace
}  // namespace koral::test

// The report page in a real headless chromium, from a real SQLite history of
// two TVs: it loads without a console message, fetches nothing, and holds the
// tables, strips, charts and failures the history gives. The screenshot is
// left beside the test for a person to look at.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "HistoryCommands.h"
#include "Recorder.h"
#include "StoreCase.h"

namespace atctl::results::test {
namespace {

const char kChromium[] = "/usr/bin/chromium";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int occurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) count++;
    return count;
}

// The part of `dom` from the element with `id` to the end of its table or div.
std::string section(const std::string& dom, const std::string& id, const std::string& end) {
    const size_t from = dom.find("id=\"" + id + "\"");
    if (from == std::string::npos) return "";
    return dom.substr(from, dom.find(end, from) - from);
}

// Two TVs, three runs each: "flip" flips on tv1, "scan" breaks in the last
// run on both, "tune" always passes.
void recordHistory(const std::string& target) {
    for (const char* tv : {"tv1", "tv2"}) {
        for (int run = 0; run < 3; run++) {
            std::string error;
            Recorder recorder(ResultStore::open(target, &error), "0.1.0", stderr);
            RunStart start = runStart(tv);
            start.startEpochMs += run * 3600000LL;
            ASSERT_TRUE(recorder.runStarted(start, &error)) << error;
            const bool flipRun = std::string(tv) == "tv1" && run == 1;
            recorder.testFinished(record("flip", flipRun ? Outcome::Fail : Outcome::Pass, 1, 0.5 + run));
            recorder.testFinished(record("scan", run == 2 ? Outcome::Timeout : Outcome::Pass, 1, 20 + run));
            recorder.testFinished(record("tune</script>", Outcome::Pass, 1, 1));
            recorder.runEnded(run == 2 ? 1 : 0, start.startEpochMs + 60000);
        }
    }
}

TEST(ReportPage, OpensInChromiumWithEveryTableAndChart) {
    FreshDatabase db(Engine::Sqlite);
    ASSERT_NO_FATAL_FAILURE(recordHistory(db.target()));
    // tv1's flip: P F P over three runs is two flips; one more run makes it flip again.
    {
        std::string error;
        Recorder recorder(ResultStore::open(db.target(), &error), "0.1.0", stderr);
        ASSERT_TRUE(recorder.runStarted(runStart("tv1"), &error)) << error;
        recorder.testFinished(record("flip", Outcome::Fail, 1, 4));
        recorder.runEnded(1, 1);
    }
    const std::string page = db.folder() + "/report.html";
    const char* args[] = {"report", "--results", db.target().c_str(), "--html", page.c_str()};
    ASSERT_EQ(0, reportCommand(5, args, stdout));
    const std::string html = fileText(page);
    EXPECT_EQ(std::string::npos, html.find(" src=")) << "the page loads something";
    EXPECT_EQ(std::string::npos, html.find(" href=")) << "the page links something";

    const std::string screenshot = std::string(SCREENSHOT_DIR) + "/report-page.png";
    unlink(screenshot.c_str());
    std::string command =
            std::string(kChromium) +
            " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
            " --disable-component-update --disable-sync --user-data-dir=" +
            db.folder() + "/profile --host-resolver-rules='MAP * ~NOTFOUND'" + (geteuid() == 0 ? " --no-sandbox" : "") +
            " --enable-logging=stderr --v=0 --window-size=1280,2400 --screenshot=" + screenshot +
            " --dump-dom file://" + page + " >" + db.folder() + "/dom.html 2>" + db.folder() + "/browser.log";
    ASSERT_EQ(0, system(command.c_str())) << fileText(db.folder() + "/browser.log");
    const std::string dom = fileText(db.folder() + "/dom.html");
    const std::string log = fileText(db.folder() + "/browser.log");
    EXPECT_EQ(0, occurrences(log, ":CONSOLE")) << log;

    const std::string tvs = section(dom, "tvs", "</table>");
    const std::string tests = section(dom, "tests", "</table>");
    const std::string across = section(dom, "across", "</table>");
    const std::string failures = section(dom, "failures", "<script");
    EXPECT_EQ(2 + 1, occurrences(tvs, "<tr>")) << tvs;  // the head row and one per TV
    EXPECT_EQ(6, occurrences(tests, "<canvas class=\"duration\"")) << tests;
    EXPECT_NE(std::string::npos, dom.find("data-charts=\"6\"")) << "not every chart was drawn";
    // Flaky first, then the failing ones.
    EXPECT_NE(std::string::npos, tests.find("<tr class=\"flaky\"><td>tv1</td><td>nightly: flip</td>")) << tests;
    EXPECT_LT(tests.find("class=\"flaky\""), tests.find("class=\"failing\""));
    EXPECT_EQ(2, occurrences(tests, "class=\"failing\"")) << tests;
    EXPECT_EQ(3 + 1, occurrences(across, "<tr>")) << across;
    EXPECT_NE(std::string::npos, across.find("<th>tv1</th><th>tv2</th>")) << across;
    // tv1's flip twice, tv1's and tv2's scan once each.
    EXPECT_EQ(4, occurrences(failures, "class=\"failure\"")) << failures;
    EXPECT_EQ(4, occurrences(failures, "<pre class=\"console\">tuning\nlocked \\x1b[1m\n</pre>")) << failures;
    EXPECT_NE(std::string::npos, dom.find("tune&lt;/script&gt;"));
    EXPECT_EQ("\x89PNG", fileText(screenshot).substr(0, 4)) << "no screenshot at " << screenshot;
}

}  // namespace
}  // namespace atctl::results::test

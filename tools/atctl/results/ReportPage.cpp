/*
 * Builds the whole HTML page as one string from the stored runs and the per-test histories.
 * reportPage sorts pointers to the histories once and uses that order for the test table, the
 * failure list and the chart data, so that a canvas finds its series by position. The table
 * helpers append to one stream and keep no state between calls. Names, messages and console lines
 * go through escaped, while the chart data goes through scriptJson, because text inside a script
 * element is not decoded like text in a table cell.
 */
#include "ReportPage.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ChartLibrary.h"

namespace atctl::results {

namespace {

// The flaky and failing classes are the ones testTable puts on its rows, and canvas.duration is
// also the selector by which kCharts finds its canvases, so a rename has to reach all of these
// places.
const char kStyle[] =
        "body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse;margin-bottom:1.5em}"
        "td,th{border:1px solid #ccc;padding:.2em .5em;text-align:left;vertical-align:top}"
        ".strip{font-family:monospace;white-space:pre}.m-F,.m-M,.m-T,.m-L{color:#b00;font-weight:bold}"
        ".m-.{color:#080}.flaky{background:#fff3cd}.failing{background:#fde2e2}"
        "canvas.duration{width:260px;height:60px}pre{background:#f6f6f6;padding:.4em;white-space:pre-wrap}";

// Draws each duration chart from the data block; a chart that throws is an
// error in the browser's console, which the page's test looks for.
const char kCharts[] =
        "const durations = JSON.parse(document.getElementById('durations').textContent);\n"
        "let drawn = 0;\n"
        "document.querySelectorAll('canvas.duration').forEach((canvas) => {\n"
        "  const seconds = durations[Number(canvas.dataset.test)];\n"
        "  new Chart(canvas, {type: 'line', data: {labels: seconds.map((_, i) => i + 1),\n"
        "    datasets: [{label: 'seconds', data: seconds, borderColor: '#36c', pointRadius: 1}]},\n"
        "    options: {animation: false, responsive: false, plugins: {legend: {display: false}},\n"
        "      scales: {x: {display: false}, y: {beginAtZero: true}}}});\n"
        "});\n"
        "document.querySelectorAll('canvas.duration').forEach((canvas) => { if (Chart.getChart(canvas)) drawn++; });\n"
        "document.body.dataset.charts = String(drawn);\n";

// Works in one pass over the input, so the "&" of an entity it has just written is not escaped
// again: "a<b" becomes "a&lt;b". Text that is already escaped would be escaped twice, so call it
// once per text.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Wraps each mark in a span of its own, so that kStyle can colour single verdicts: "FF" gives two
// spans of class m-F inside the strip span.
std::string stripHtml(const std::string& strip) {
    std::string out = "<span class=\"strip\">";
    for (char mark : strip) out += std::string("<span class=\"m-") + mark + "\">" + mark + "</span>";
    return out + "</span>";
}

// Adding 0.5 before the cut to int rounds to the nearest whole percent: 2 of 3 passed is 66.67 +
// 0.5 = 67.17, shown as 67%. A rate of 0.996 therefore shows as 100%.
std::string percent(double rate) { return std::to_string(int(rate * 100 + 0.5)) + "%"; }

std::string seconds(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.2f s", value);
    return text;
}

// Has one row for each TV found in `runs`; a TV that occurs only in `tests` gets none.
void tvTable(std::ostream& out, const std::vector<StoredRun>& runs, const std::vector<TestHistory>& tests) {
    std::map<std::string, const StoredRun*> last;
    std::map<std::string, int> count;
    for (const StoredRun& run : runs) {
        // A later run overwrites an earlier one, so `runs` has to come oldest first, as
        // ResultStore::lastRuns returns them. The pointer refers into the caller's vector and is
        // used only during this call.
        last[run.tv] = &run;
        count[run.tv]++;
    }
    // Sums passed and ran over the tests of a TV, so that its pass rate weighs every test by how
    // often it ran: 9 of 10 and 0 of 2 make 9 of 12, which is 75%, not the 45% that a mean of the
    // two rates would give.
    std::map<std::string, std::pair<int, int>> passes;
    for (const TestHistory& test : tests) {
        passes[test.tv].first += test.passed;
        passes[test.tv].second += test.ran;
    }
    out << "<h2>TVs</h2><table id=\"tvs\"><thead><tr><th>TV</th><th>last run</th><th>started</th>"
           "<th>exit status</th><th>runs</th><th>pass rate</th></tr></thead><tbody>\n";
    for (const auto& [tv, run] : last) {
        // The lookup creates a pair of zeros for a TV that has runs but no tests; the check for
        // ran == 0 below then avoids dividing by zero and shows 0%.
        const auto& [passed, ran] = passes[tv];
        out << "<tr><td>" << escaped(tv) << "</td><td>" << run->id << "</td><td>" << dateText(run->startMs)
            << "</td><td>" << (run->exitStatus < 0 ? std::string("did not end") : std::to_string(run->exitStatus))
            << "</td><td>" << count[tv] << "</td><td>" << percent(ran == 0 ? 0 : double(passed) / ran)
            << "</td></tr>\n";
    }
    out << "</tbody></table>\n";
}

// Flaky first, then failing, then the rest; each group by TV and name.
std::vector<const TestHistory*> pageOrder(const std::vector<TestHistory>& tests) {
    // Pointers avoid copying the histories with their failures and console lines; they stay valid
    // as long as the caller's vector is left alone.
    std::vector<const TestHistory*> order;
    for (const TestHistory& test : tests) order.push_back(&test);
    // Compares the rank alone. The order by TV and name inside a group is the order of the input,
    // which a stable sort preserves, so `tests` has to arrive sorted that way.
    std::stable_sort(order.begin(), order.end(), [](const TestHistory* a, const TestHistory* b) {
        // Flaky is asked first, so a test that is both flaky and failing stands in the flaky
        // group.
        const int rankA = a->flaky ? 0 : a->failing ? 1 : 2;
        const int rankB = b->flaky ? 0 : b->failing ? 1 : 2;
        return rankA < rankB;
    });
    return order;
}

void testTable(std::ostream& out, const std::vector<const TestHistory*>& order) {
    out << "<h2>Tests</h2><table id=\"tests\"><thead><tr><th>TV</th><th>test</th><th>verdicts</th>"
           "<th>pass rate</th><th>median</th><th>last</th><th>durations</th><th>notes</th></tr></thead><tbody>\n";
    // The index goes into data-test, where kCharts reads it to pick the series from the durations
    // array. Leaving out a row here without leaving out its series would shift the charts below
    // it.
    for (size_t i = 0; i < order.size(); i++) {
        const TestHistory& test = *order[i];
        // A test that is both flaky and failing gets both notes, though its row takes only the
        // flaky class.
        std::string notes = test.flaky ? "flaky (" + std::to_string(test.flips) + " flips) " : "";
        if (test.failing)
            notes += "failing since run " + std::to_string(test.failingSinceRun) + " (" +
                     dateText(test.failingSinceMs) + ")";
        out << "<tr class=\""
            << (test.flaky     ? "flaky"
                : test.failing ? "failing"
                               : "")
            << "\"><td>" << escaped(test.tv) << "</td><td>" << escaped(test.plan + ": " + test.name) << "</td><td>"
            << stripHtml(test.strip) << "</td><td>" << percent(test.passRate) << "</td><td>"
            << seconds(test.medianSeconds) << "</td><td>" << seconds(test.lastSeconds)
            << "</td><td><canvas class=\"duration\" width=\"260\" height=\"60\" data-test=\"" << i
            << "\"></canvas></td><td>" << escaped(notes) << "</td></tr>\n";
    }
    out << "</tbody></table>\n";
}

// Turns the list of histories into a grid, tests down and TVs across. The set and the maps sort
// both directions by text, independent of the flaky-first order of the other sections.
void acrossTable(std::ostream& out, const std::vector<TestHistory>& tests) {
    std::set<std::string> tvs;
    std::map<std::string, std::map<std::string, const TestHistory*>> byTest;
    for (const TestHistory& test : tests) {
        tvs.insert(test.tv);
        // The plan is part of the key, so tests of the same name in two plans keep separate rows.
        byTest[test.plan + ": " + test.name][test.tv] = &test;
    }
    out << "<h2>Across TVs</h2><table id=\"across\"><thead><tr><th>test</th>";
    for (const std::string& tv : tvs) out << "<th>" << escaped(tv) << "</th>";
    out << "</tr></thead><tbody>\n";
    for (const auto& [name, perTv] : byTest) {
        out << "<tr><td>" << escaped(name) << "</td>";
        for (const std::string& tv : tvs) {
            // A test that has no history on this TV still gets an empty cell, otherwise the cells
            // after it would slide under the wrong TV.
            const auto test = perTv.find(tv);
            out << "<td>";
            if (test != perTv.end()) out << stripHtml(test->second->strip) << " " << percent(test->second->passRate);
            out << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody></table>\n";
}

// Follows the order of the test table, so the failures of flaky tests come first.
void failureList(std::ostream& out, const std::vector<const TestHistory*>& order) {
    out << "<h2>Failures</h2><div id=\"failures\">\n";
    for (const TestHistory* test : order) {
        for (const StoredResult& failure : test->failures) {
            // The lines are joined with newlines, which the pre element keeps; without console
            // lines the second pre is left out.
            std::string console;
            for (const std::string& line : failure.console) console += line + "\n";
            out << "<div class=\"failure\"><h3>" << escaped(failure.verdict + " " + test->name) << " on "
                << escaped(test->tv) << ", run " << failure.runId << " round " << failure.round << ", "
                << dateText(failure.startMs) << " (" << escaped(failure.command) << ")</h3><pre class=\"text\">"
                << escaped(failure.text) << "</pre>";
            if (!console.empty()) out << "<pre class=\"console\">" << escaped(console) << "</pre>";
            out << "</div>\n";
        }
    }
    out << "</div>\n";
}

// JSON inside a script element: "<" escaped so that no "</script>" in a
// test's text ends the element.
std::string scriptJson(const nlohmann::json& data) {
    // Written without indentation. The replace handler puts U+FFFD in place of invalid UTF-8,
    // where the default handler would throw and lose the page.
    std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    for (char c : text) out += c == '<' ? std::string("\\u003c") : std::string(1, c);
    return out;
}

}  // namespace

std::string reportPage(const std::vector<StoredRun>& runs, const std::vector<TestHistory>& tests,
                       const std::string& source) {
    const std::vector<const TestHistory*> order = pageOrder(tests);
    // One entry per test in the order of the table rows, so entry i belongs to the canvas whose
    // data-test is i.
    nlohmann::json durations = nlohmann::json::array();
    for (const TestHistory* test : order) durations.push_back(test->seconds);
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>atctl results</title><style>"
        << kStyle << "</style></head><body>\n<h1>atctl results</h1><p>" << runs.size() << " runs from "
        << escaped(source) << "</p>\n";
    tvTable(out, runs, tests);
    testTable(out, order);
    acrossTable(out, tests);
    failureList(out, order);
    // The order matters: kCharts runs as soon as the browser reaches it and needs the canvases,
    // the durations block and the Chart object to be there already.
    out << "<script type=\"application/json\" id=\"durations\">" << scriptJson(durations) << "</script>\n<script>"
        << chartLibrary() << "</script>\n<script>" << kCharts << "</script>\n</body></html>\n";
    return out.str();
}

}  // namespace atctl::results

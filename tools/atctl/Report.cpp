/*
 * Turns test records into text for people and for JUnit readers: printRecord gives one result,
 * printSummary the totals, writeJUnit the XML. Both sets of totals come from countOutcomes, so the
 * summary and the report agree. Names and test output bound for the XML go through xmlEscape, and
 * that through printableBytes, which leaves plain ASCII.
 */
#include "Report.h"

#include <errno.h>
#include <string.h>

#include <map>
#include <sstream>

namespace atctl {

namespace {

// A closing newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

const char* xmlEntity(char c) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return nullptr;
    }
}

// XML 1.0 takes no control characters but tab and line ends, and the report
// must stay valid whatever a test wrote.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (const char c : printableBytes(text)) {
        const char* entity = xmlEntity(c);
        out += entity != nullptr ? std::string(entity) : std::string(1, c);
    }
    return out;
}

// The JUnit element of a test that did not pass, empty for one that did.
std::string verdictElement(const TestRecord& record) {
    const std::string message = std::string(outcomeName(record.result.outcome)) + ": " + record.entry.command;
    switch (record.result.outcome) {
    case Outcome::Pass: return "";
    // The split into failure, error and skipped is the one countOutcomes makes; a change to one
    // without the other would set the elements against the counts in the attributes.
    case Outcome::Fail:
    case Outcome::Malformed:
        return "      <failure message=\"" + xmlEscape(message) + "\">" + xmlEscape(record.result.text) + "</failure>\n";
    case Outcome::Timeout:
    case Outcome::Lost:
        return "      <error message=\"" + xmlEscape(message) + "\">" + xmlEscape(record.result.text) + "</error>\n";
    case Outcome::AgentGone:
    case Outcome::NotRun: return "      <skipped message=\"" + xmlEscape(record.result.text) + "\"/>\n";
    }
    return "";
}

// What the test printed: the test-log text of a pass, then the console lines.
std::string systemOut(const TestRecord& record) {
    // For the other outcomes verdictElement already holds the text; adding it here would repeat
    // it.
    std::string text = record.result.outcome == Outcome::Pass ? record.result.text : "";
    for (const std::string& line : record.result.console) text += line + "\n";
    return text.empty() ? "" : "      <system-out>" + xmlEscape(text) + "</system-out>\n";
}

std::string testcaseElement(const TestRecord& record, bool soak) {
    std::ostringstream xml;
    xml << "    <testcase name=\"" << xmlEscape(runName(record, soak)) << "\" classname=\""
        << xmlEscape(record.entry.plan) << "\" time=\"" << record.result.seconds << "\">\n"
        << verdictElement(record) << systemOut(record) << "    </testcase>\n";
    return xml.str();
}

std::string countsAttributes(const Totals& totals) {
    std::ostringstream xml;
    xml << "tests=\"" << totals.tests << "\" failures=\"" << totals.failed << "\" errors=\"" << totals.errors
        << "\" skipped=\"" << totals.notRun << "\" time=\"" << totals.seconds << "\"";
    return xml.str();
}

std::string plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The sums of one test over the rounds of a soak run, for the table in printSummary.
struct PerTest {
    int runs = 0;
    int passed = 0;
    double seconds = 0;
};

}  // namespace

// Works byte by byte, so UTF-8 is spelled out: an e with an acute accent, bytes c3 a9, becomes
// \xc3\xa9. A backslash in the text is kept as it is, so the result cannot be turned back for
// certain.
std::string printableBytes(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A plain char may be signed: c3 would then print as ffffffc3 and not fit into hex.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 0x20 && u < 0x7f) || u == '\n' || u == '\t' || u == '\r') {
            out += c;
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
    return out;
}

// MALFORMED, the longest name, has 9 letters, the column width in printRecord.
const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Pass: return "PASS";
    case Outcome::Fail: return "FAIL";
    case Outcome::Malformed: return "MALFORMED";
    case Outcome::Timeout: return "TIMEOUT";
    case Outcome::Lost: return "LOST";
    case Outcome::AgentGone: return "NO AGENT";
    case Outcome::NotRun: return "NOT RUN";
    }
    return "?";
}

// A record counts once in tests and once in one of four groups: PASS, MALFORMED, TIMEOUT and NOT
// RUN give 1 passed, 1 failed, 1 error and 1 not run out of 4.
Totals countOutcomes(const std::vector<TestRecord>& records) {
    Totals totals;
    for (const TestRecord& record : records) {
        totals.tests++;
        totals.seconds += record.result.seconds;
        switch (record.result.outcome) {
        case Outcome::Pass: totals.passed++; break;
        case Outcome::Fail:
        case Outcome::Malformed: totals.failed++; break;
        case Outcome::Timeout:
        case Outcome::Lost: totals.errors++; break;
        case Outcome::AgentGone:
        case Outcome::NotRun: totals.notRun++; break;
        }
    }
    return totals;
}

// In a soak run the same test can come back each round; the suffix, as in "scan (run 3)", tells
// its records apart.
std::string runName(const TestRecord& record, bool soak) {
    return soak ? record.entry.name + " (run " + std::to_string(record.run) + ")" : record.entry.name;
}

void printRecord(FILE* out, const TestRecord& record, bool soak) {
    fprintf(out, "%-9s %s  (%s, %.1f s)\n", outcomeName(record.result.outcome), runName(record, soak).c_str(),
            record.entry.command.c_str(), record.result.seconds);
    for (const std::string& line : textLines(record.result.text)) fprintf(out, "          | %s\n", line.c_str());
    for (const std::string& line : record.result.console) fprintf(out, "          > %s\n", line.c_str());
    // Flushed so that a result shows at once even when out is a file or a pipe.
    fflush(out);
}

void printSummary(FILE* out, const std::vector<TestRecord>& records, bool soak) {
    const Totals totals = countOutcomes(records);
    if (soak) {
        std::vector<std::string> order;
        std::map<std::string, PerTest> perTest;
        for (const TestRecord& record : records) {
            // The plan is part of the key so that tests of one name in two plans stay apart; the
            // newline marks where the name starts when the row is printed.
            const std::string key = record.entry.plan + "\n" + record.entry.name;
            // Looked up before perTest[key] creates the entry; order keeps the first-seen
            // sequence, which the map would sort away.
            if (perTest.find(key) == perTest.end()) order.push_back(key);
            PerTest& test = perTest[key];
            test.runs++;
            test.passed += record.result.outcome == Outcome::Pass ? 1 : 0;
            test.seconds += record.result.seconds;
        }
        fprintf(out, "%6s %6s %6s %9s  %s\n", "runs", "passed", "failed", "seconds", "test");
        for (const std::string& key : order) {
            const PerTest& test = perTest[key];
            // The failed column holds all runs that did not pass, time-outs and tests not run
            // included, while the last line counts those apart.
            fprintf(out, "%6d %6d %6d %9.1f  %s\n", test.runs, test.passed, test.runs - test.passed, test.seconds,
                    key.substr(key.find('\n') + 1).c_str());
        }
    }
    fprintf(out, "%s: %d passed, %d failed, %d timed out or lost, %d not run, %.1f s\n",
            plural(totals.tests, soak ? "test run" : "test", soak ? "test runs" : "tests").c_str(), totals.passed,
            totals.failed, totals.errors, totals.notRun, totals.seconds);
    fflush(out);
}

// The suites follow the order in which their plans first appear in records. file is flushed but
// not closed.
bool writeJUnit(FILE* file, const std::vector<TestRecord>& records, bool soak, std::string* error) {
    std::vector<std::string> plans;
    std::map<std::string, std::vector<TestRecord>> byPlan;
    for (const TestRecord& record : records) {
        if (byPlan.find(record.entry.plan) == byPlan.end()) plans.push_back(record.entry.plan);
        byPlan[record.entry.plan].push_back(record);
    }
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites " << countsAttributes(countOutcomes(records)) << ">\n";
    for (const std::string& plan : plans) {
        xml << "  <testsuite name=\"" << xmlEscape(plan) << "\" " << countsAttributes(countOutcomes(byPlan[plan]))
            << ">\n";
        for (const TestRecord& record : byPlan[plan]) xml << testcaseElement(record, soak);
        xml << "  </testsuite>\n";
    }
    xml << "</testsuites>\n";
    const std::string text = xml.str();
    // fwrite may only fill a buffer, and a full disk can show first in fflush, so both are
    // checked.
    if (fwrite(text.data(), 1, text.size(), file) != text.size() || fflush(file) != 0) {
        *error = std::string("cannot write the JUnit report: ") + strerror(errno);
        return false;
    }
    return true;
}

}  // namespace atctl

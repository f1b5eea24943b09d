/*
 * Turns test records and totals into text for a terminal and into the pieces of a JUnit report.
 * The caller puts the pieces together: a head carries counts, so it can be made only when the
 * totals under it are known, while a testcase depends on its own record alone. Text from tests and
 * plans goes through xmlEscape on its way into the XML. Totals::add and verdictElement group the
 * outcomes alike, and have to, or the counts in a head would contradict the cases below it.
 */
#include "Report.h"

#include <sstream>

namespace atctl {

namespace {

// A final line end adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Null means the character stands for itself. Both quotes are covered because xmlEscape serves
// attribute values as well as element text.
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
    // Bytes from 0x7f up are already \xHH here, so the report is pure ASCII and true to the UTF-8
    // its head declares.
    for (const char c : printableBytes(text)) {
        const char* entity = xmlEntity(c);
        out += entity != nullptr ? std::string(entity) : std::string(1, c);
    }
    return out;
}

// The JUnit element of a test that did not pass, empty for one that did.
std::string verdictElement(const TestRecord& record) {
    // For example "FAIL: 17 8". Skipped tests do not use it: their message is the result's text.
    const std::string message = std::string(outcomeName(record.result.outcome)) + ": " + record.entry.command;
    switch (record.result.outcome) {
    case Outcome::Pass: return "";
    case Outcome::Fail:
    case Outcome::Malformed:
        return "      <failure message=\"" + xmlEscape(message) + "\">" + xmlEscape(record.result.text) + "</failure>\n";
    case Outcome::Timeout:
    case Outcome::Lost:
        return "      <error message=\"" + xmlEscape(message) + "\">" + xmlEscape(record.result.text) + "</error>\n";
    case Outcome::AgentGone:
    case Outcome::NotRun: return "      <skipped message=\"" + xmlEscape(record.result.text) + "\"/>\n";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new outcome is not handled.
    return "";
}

// What the test printed: the test-log text of a pass, then the console lines.
std::string systemOut(const TestRecord& record) {
    // For other outcomes verdictElement already carries the text, and it would appear twice.
    std::string text = record.result.outcome == Outcome::Pass ? record.result.text : "";
    for (const std::string& line : record.result.console) text += line + "\n";
    return text.empty() ? "" : "      <system-out>" + xmlEscape(text) + "</system-out>\n";
}

// Passes have no attribute; a reader gets them by subtraction: 8 tests with 1 failure, 1 error and
// 2 skipped leave 4.
std::string countsAttributes(const Totals& totals) {
    std::ostringstream xml;
    xml << "tests=\"" << totals.tests << "\" failures=\"" << totals.failed << "\" errors=\"" << totals.errors
        << "\" skipped=\"" << totals.notRun << "\" time=\"" << totals.seconds << "\"";
    return xml.str();
}

}  // namespace

std::string junitTestcase(const TestRecord& record, bool soak) {
    std::ostringstream xml;
    xml << "    <testcase name=\"" << xmlEscape(runName(record, soak)) << "\" classname=\""
        << xmlEscape(record.entry.plan) << "\" time=\"" << record.result.seconds << "\">\n"
        << verdictElement(record) << systemOut(record) << "    </testcase>\n";
    return xml.str();
}

std::string printableBytes(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Through a signed char, byte 0xe9 would be negative and print as ffffffe9; unsigned it
        // gives \xe9.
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

// Each outcome raises exactly one counter besides tests, so passed, failed, errors and notRun add
// up to tests.
void Totals::add(const CommandResult& result) {
    tests++;
    seconds += result.seconds;
    switch (result.outcome) {
    case Outcome::Pass: passed++; break;
    case Outcome::Fail:
    case Outcome::Malformed: failed++; break;
    case Outcome::Timeout:
    case Outcome::Lost: errors++; break;
    case Outcome::AgentGone:
    case Outcome::NotRun: notRun++; break;
    }
}

std::string runName(const TestRecord& record, bool soak) {
    // The round keeps the same test apart from one round to the next.
    return soak ? record.entry.name + " (run " + std::to_string(record.run) + ")" : record.entry.name;
}

void printRecord(FILE* out, const TestRecord& record, bool soak) {
    // Nine columns fit the longest outcome name, MALFORMED, so the test names line up.
    fprintf(out, "%-9s %s  (%s, %.1f s)\n", outcomeName(record.result.outcome), runName(record, soak).c_str(),
            record.entry.command.c_str(), record.result.seconds);
    for (const std::string& line : textLines(record.result.text)) fprintf(out, "          | %s\n", line.c_str());
    for (const std::string& line : record.result.console) fprintf(out, "          > %s\n", line.c_str());
    // Flushed per record, so that a run sent to a pipe or file can be followed as it goes.
    fflush(out);
}

// Const arrays are local to their file by default; the extern declarations in the header make
// these two visible to other files.
const char kJUnitSuiteTail[] = "  </testsuite>\n";
const char kJUnitTail[] = "</testsuites>\n";

std::string junitHead(const Totals& totals) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites " + countsAttributes(totals) + ">\n";
}

std::string junitSuiteHead(const std::string& plan, const Totals& totals) {
    return "  <testsuite name=\"" + xmlEscape(plan) + "\" " + countsAttributes(totals) + ">\n";
}

}  // namespace atctl

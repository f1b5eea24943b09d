#include "Report.h"

#include <errno.h>
#include <string.h>

#include <sstream>

namespace atctl {

namespace {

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
// must stay valid whatever a test wrote: other bytes go in as \xHH text.
bool xmlAllows(unsigned char u) { return (u >= 0x20 && u < 0x7f) || u == '\n' || u == '\t' || u == '\r'; }

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (const char* entity = xmlEntity(c)) {
            out += entity;
        } else if (xmlAllows(u)) {
            out += c;
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
    return out;
}

// The JUnit element of a test that did not pass, empty for one that did.
std::string verdictElement(const TestRecord& record) {
    const std::string message = std::string(outcomeName(record.result.outcome)) + ": " + record.entry.command;
    switch (record.result.outcome) {
    case Outcome::Pass: return "";
    case Outcome::Fail:
    case Outcome::Malformed:
        return "      <failure message=\"" + xmlEscape(message) + "\">" + xmlEscape(record.result.text) + "</failure>\n";
    case Outcome::Timeout:
    case Outcome::AgentGone:
        return "      <error message=\"" + xmlEscape(message) + "\">" + xmlEscape(record.result.text) + "</error>\n";
    case Outcome::NotRun: return "      <skipped message=\"" + xmlEscape(record.result.text) + "\"/>\n";
    }
    return "";
}

std::string testcaseElement(const std::string& suiteName, const TestRecord& record) {
    std::ostringstream xml;
    xml << "    <testcase name=\"" << xmlEscape(record.entry.name) << "\" classname=\"" << xmlEscape(suiteName)
        << "\" time=\"" << record.result.seconds << "\">\n"
        << verdictElement(record);
    if (!record.result.text.empty() && record.result.outcome == Outcome::Pass) {
        xml << "      <system-out>" << xmlEscape(record.result.text) << "</system-out>\n";
    }
    xml << "    </testcase>\n";
    return xml.str();
}

}  // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Pass: return "PASS";
    case Outcome::Fail: return "FAIL";
    case Outcome::Malformed: return "MALFORMED";
    case Outcome::Timeout: return "TIMEOUT";
    case Outcome::AgentGone: return "NO AGENT";
    case Outcome::NotRun: return "NOT RUN";
    }
    return "?";
}

Totals countOutcomes(const std::vector<TestRecord>& records) {
    Totals totals;
    for (const TestRecord& record : records) {
        totals.tests++;
        switch (record.result.outcome) {
        case Outcome::Pass: totals.passed++; break;
        case Outcome::Fail:
        case Outcome::Malformed: totals.failed++; break;
        case Outcome::Timeout:
        case Outcome::AgentGone: totals.errors++; break;
        case Outcome::NotRun: totals.notRun++; break;
        }
    }
    return totals;
}

void printRecord(FILE* out, const TestRecord& record) {
    fprintf(out, "%-9s %s  (%s, %.1f s)\n", outcomeName(record.result.outcome), record.entry.name.c_str(),
            record.entry.command.c_str(), record.result.seconds);
    for (const std::string& line : textLines(record.result.text)) fprintf(out, "          | %s\n", line.c_str());
    fflush(out);
}

void printSummary(FILE* out, const Totals& totals) {
    fprintf(out, "%d tests: %d passed, %d failed, %d timed out or lost, %d not run\n", totals.tests, totals.passed,
            totals.failed, totals.errors, totals.notRun);
}

bool writeJUnit(const std::string& path, const std::string& suiteName, const std::vector<TestRecord>& records,
                std::string* error) {
    const Totals totals = countOutcomes(records);
    double seconds = 0;
    for (const TestRecord& record : records) seconds += record.result.seconds;
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites tests=\"" << totals.tests << "\" failures=\"" << totals.failed << "\" errors=\""
        << totals.errors << "\" skipped=\"" << totals.notRun << "\" time=\"" << seconds << "\">\n"
        << "  <testsuite name=\"" << xmlEscape(suiteName) << "\" tests=\"" << totals.tests << "\" failures=\""
        << totals.failed << "\" errors=\"" << totals.errors << "\" skipped=\"" << totals.notRun << "\" time=\""
        << seconds << "\">\n";
    for (const TestRecord& record : records) xml << testcaseElement(suiteName, record);
    xml << "  </testsuite>\n</testsuites>\n";
    FILE* file = fopen(path.c_str(), "we");
    if (file == nullptr) {
        *error = path + ": " + strerror(errno);
        return false;
    }
    const std::string text = xml.str();
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    if (fclose(file) != 0 || !written) {
        *error = path + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace atctl

// The command table against the agent's own enumerations and against the
// table in docs/agent.md, so that the three cannot drift apart.
#include "Commands.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace atctl {
namespace {

// A file that cannot be read gives an empty string, not an error, so callers have to notice that:
// enumerators() checks for it, and the document test then finds too few rows.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// name -> number of every "PREFIXname[SUFFIX] = number" in a header.
std::map<std::string, int> enumerators(const std::string& path, const std::string& prefix, const std::string& suffix) {
    const std::string text = readFile(path);
    EXPECT_FALSE(text.empty()) << path;
    std::map<std::string, int> found;
    // With the suffix `_CMD`, a line `EN_AUTO_TEST_CMD_TYPE_DIRECT_CMD = 17,` would give DIRECT ->
    // 17. Enumerators without a written decimal number are not matched.
    const std::regex line(prefix + "([A-Z0-9_]+?)" + suffix + " = ([0-9]+),?");
    // The iterator refers to `text` and does not copy it, so the string has to outlive the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        found[(*it)[1]] = std::stoi((*it)[2]);
    }
    return found;
}

TEST(CommandsTest, DirectCommandsAreTheAgentsEnumeration) {
    const auto agent = enumerators(SOURCE_DIR "/autotest/src/AT_DirectCmdTypes.h", "EN_AUTO_TEST_DIRECT_CMD_", "");
    // A fixed count shows when the pattern misses enumerators; it has to be raised together with
    // the agent's header.
    ASSERT_EQ(36u, agent.size());
    size_t count = 0;
    const DirectCommand* commands = directCommands(&count);
    std::map<std::string, int> ours;
    for (size_t i = 0; i < count; i++) ours[commands[i].name] = commands[i].number;
    EXPECT_EQ(agent, ours);
}

TEST(CommandsTest, TypesAreTheFrameworksEnumeration) {
    const auto framework =
            enumerators(SOURCE_DIR "/platform/harness/include/harness/AT_Cmd.h", "EN_AUTO_TEST_CMD_TYPE_", "_CMD");
    ASSERT_FALSE(framework.empty());
    size_t count = 0;
    const CommandType* types = commandTypes(&count);
    std::map<std::string, int> ours;
    for (size_t i = 0; i < count; i++) ours[types[i].name] = types[i].number;
    // Comparing whole maps catches a name missing on either side as well as a differing number.
    EXPECT_EQ(framework, ours);
}

// docs/agent.md: "| 17 | 4 | `ATV_SCAN` | COUNTRY ... | checks |", one row a command, in the table's order.
TEST(CommandsTest, TheDocumentedTableIsThisTable) {
    const std::string doc = readFile(SOURCE_DIR "/docs/agent.md");
    std::vector<std::string> rows;
    // A match starts with the line break before its row and stops at the closing bar, leaving the
    // next line break for the row below. The last column may itself contain bars, the parameters
    // may not.
    const std::regex row(R"(\n\| 17 \| ([0-9]+) \| `([A-Z0-9_]+)` \| ([^|]*) \| ([^\n]*) \|)");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), row); it != std::sregex_iterator(); ++it) {
        rows.push_back(std::string((*it)[1]) + " " + std::string((*it)[2]) + " | " + std::string((*it)[3]) + " | " +
                       std::string((*it)[4]));
    }
    size_t count = 0;
    const DirectCommand* commands = directCommands(&count);
    // ASSERT, because the loop indexes `rows` by the table's count.
    ASSERT_EQ(count, rows.size());
    for (size_t i = 0; i < count; i++) {
        // An empty `checks` marks a command that is not served, which the document spells out in
        // words.
        const std::string checks = *commands[i].checks ? commands[i].checks : "not served: always fails";
        EXPECT_EQ(std::to_string(commands[i].number) + " " + commands[i].name + " | " + commands[i].parameters + " | " +
                          checks,
                  rows[i]);
    }
}

TEST(CommandsTest, NamesLookUp) {
    int number = 0;
    EXPECT_TRUE(typeNumber("DIRECT", &number));
    EXPECT_EQ(17, number);
    EXPECT_TRUE(directCommandNumber("SELECT_DTV_CHANNEL", &number));
    EXPECT_EQ(92, number);
    // Lookup is case-sensitive and takes the short name, without the enumeration's prefix.
    EXPECT_FALSE(typeNumber("direct", &number));
    EXPECT_FALSE(directCommandNumber("EN_AUTO_TEST_DIRECT_CMD_ATV_SCAN", &number));
}

}  // namespace
}  // namespace atctl

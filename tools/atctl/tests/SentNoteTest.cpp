/*
 * Checks the one-line note kept about a sent command: its send time, timeout, log offset and text.
 * The note is formatted and parsed back, then compared with what the log has gained since, to tell
 * whether that command is still running.
 */
#include "SentNote.h"

#include <gtest/gtest.h>

namespace atctl {
namespace {

TEST(SentNoteTest, FormatsAndParsesOneLine) {
    const SentNote note{1766318584, 60, 4096, "17 4 9"};
    EXPECT_EQ("1766318584 60 4096 17 4 9\n", formatNote(note));
    SentNote parsed;
    ASSERT_TRUE(parseNote("1766318584 60 4096 17 4 9", &parsed));
    EXPECT_EQ(note.sentEpochSeconds, parsed.sentEpochSeconds);
    EXPECT_EQ(60, parsed.timeoutSeconds);
    EXPECT_EQ(4096, parsed.logOffset);
    EXPECT_EQ("17 4 9", parsed.command);
    // A remote wc may pad the size with blanks.
    ASSERT_TRUE(parseNote("1766318584 60     4096 17 8", &parsed));
    EXPECT_EQ("17 8", parsed.command);
    // Refused are missing fields, a note without a command, a time that is no number and a
    // negative offset.
    for (const char* damaged : {"", "1766318584", "1766318584 60 4096", "x 60 4096 17 8", "1 2 -3 17 8"}) {
        EXPECT_FALSE(parseNote(damaged, &parsed)) << damaged;
    }
    EXPECT_EQ("/r/Customer/autotest.log.sent", notePath("/r/Customer/autotest.log"));
}

// The offset is 100, so size 100 means nothing was added, while size 50 can only be a different
// log. An echo must match in full: 17 4 90 does not end 17 4 9.
TEST(SentNoteTest, RunningUntilItsResultOrAFreshStart) {
    const SentNote note{1766318584, 60, 100, "17 4 9"};
    const struct {
        long long size;
        std::vector<std::string> since;
        bool running;
    } cases[] = {
            {100, {}, true},
            {180, {"AT_RESULT PASS \"17 8\" \"\""}, true},         // another command's result
            {180, {"AT_RESULT PASS \"17 4 90\" \"\""}, true},      // not the same command
            {180, {"AT_RESULT PASS \"17 4 9\" \"\""}, false},      // its own
            {180, {"AT_RESULT FAIL \"17 4 9\" \"x\\n\""}, false},  // whatever the verdict
            {180, {"", "*KR*", "KRSTART", "%%KR%%"}, false},       // the agent started afresh
            {50, {}, false},                                       // a new, shorter log
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.running, stillRunning(note, c.size, c.since)) << c.size << " " << c.since.size();
    }
}

}  // namespace
}  // namespace atctl

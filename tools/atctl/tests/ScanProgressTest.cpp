/*
 * Feeds console lines of a running scan to ScanProgress and checks the short status text made from
 * them, then the progress line that puts the test's name and place in front.
 */
#include "ScanProgress.h"

#include <gtest/gtest.h>

#include "ProgressLine.h"

namespace atctl {
namespace {

TEST(ScanProgressTest, DescribesTheLatestValues) {
    ScanProgress progress;
    EXPECT_EQ("running, 3 s", progress.describe(3));
    // Later values replace earlier ones, so 40% wins over 10%, and 345250 kHz is shown as 345.25
    // MHz. Lines of no use to the text must do no harm.
    for (const char* line : {"ATV Scan Waiting Event...", "u8Percent = 10", "u32FrequencyKHz = 45200", "u8Percent = 40",
                             "u32FrequencyKHz = 345250", "bIsScaningEnable = 1"}) {
        progress.take(line);
    }
    EXPECT_EQ("ATV scan 40%, 345.25 MHz, 6 s", progress.describe(6));
    progress.reset();
    for (const char* line :
         {"enScanStatus = 1", "u8CurrRFCh = 21", "u8ScanPercentageNum = 30", "u32CurrFrequency = 474000"}) {
        progress.take(line);
    }
    EXPECT_EQ("DTV scan 30%, 474.00 MHz, STATUS_AUTOTUNING_PROGRESS, 2 s", progress.describe(2));
}

// Numbers outside the known statuses, such as 10 and -1, fall back to "status" and the number as
// given.
TEST(ScanProgressTest, StatusWordsAreTheScanStatusEnumeration) {
    const struct {
        const char* number;
        const char* word;
    } cases[] = {{"0", "STATUS_NONE"},     {"3", "STATUS_GET_PROGRAMS"},
                 {"8", "STATUS_SCAN_END"}, {"9", "STATUS_SCAN_SETFIRSTPROG_DONE"},
                 {"10", "status 10"},      {"-1", "status -1"}};
    for (const auto& c : cases) EXPECT_EQ(c.word, scanStatusName(c.number)) << c.number;
}

TEST(ScanProgressTest, TheProgressLineNamesTheTestAndItsPlace) {
    EXPECT_EQ("[7/8] atv-scan-de  ATV scan 40%, 345.25 MHz, 6 s",
              progressText({7, 8, 1, false}, "atv-scan-de", "ATV scan 40%, 345.25 MHz, 6 s"));
    EXPECT_EQ("[1/3, run 12] hdmi  running, 1 s", progressText({1, 3, 12, true}, "hdmi", "running, 1 s"));
}

}  // namespace
}  // namespace atctl

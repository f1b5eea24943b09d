#include "ScanProgress.h"

#include <gtest/gtest.h>

namespace atctl {
namespace {

TEST(ScanProgressTest, DescribesTheLatestValues) {
    ScanProgress progress;
    EXPECT_EQ("running, 3 s", progress.describe(3));
    for (const char* line : {"ATV Scan Waiting Event...", "u8Percent = 10", "u32FrequencyKHz = 45200",
                             "u8Percent = 45", "u32FrequencyKHz = 471250", "bIsScaningEnable = 1"}) {
        progress.take(line);
    }
    EXPECT_EQ("ATV scan 45%, 471250 kHz, 12 s", progress.describe(12));
    progress.reset();
    for (const char* line : {"enScanStatus = 1", "u8CurrRFCh = 21", "u8ScanPercentageNum = 30",
                             "u32CurrFrequency = 474000"}) {
        progress.take(line);
    }
    EXPECT_EQ("DTV scan 30%, frequency 474000, status 1, 2 s", progress.describe(2));
}

}  // namespace
}  // namespace atctl

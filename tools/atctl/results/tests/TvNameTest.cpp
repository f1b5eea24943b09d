/*
 * Checks where the name of a TV comes from.
 */
#include <gtest/gtest.h>

#include "TvName.h"

namespace atctl::results {
namespace {

// The host is what follows the last @ in the last word, so user@jump@tv3 gives tv3; a link of
// blanks alone counts as none.
TEST(TvName, GivenElseTheViaHostElseLocal) {
    const struct {
        std::string given;
        std::string via;
        std::string name;
    } cases[] = {
            {"lab-7", "ssh root@tv1", "lab-7"},
            {"", "ssh root@tv1", "tv1"},
            {"", "ssh -p 2222 -o BatchMode=yes tv2.lab", "tv2.lab"},
            {"", "ssh user@jump@tv3", "tv3"},
            {"", "", "local"},
            {"", "   ", "local"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, tvName(c.given, c.via)) << c.via;
}

}  // namespace
}  // namespace atctl::results

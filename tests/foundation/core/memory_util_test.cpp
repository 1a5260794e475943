/*
 * Feeds MemoryUtil made-up heap totals and pins both when it collects and which total it
 * remembers.
 */
#include "foundation/core/memory_util.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

TEST(MemoryUtilTest, ReleasesOnlyWhenTheHeapGrewByMoreThanTheThreshold) {
    struct Case {
        std::int64_t current;
        bool releases;
        std::int64_t remembered;
    };
    for (const Case& test : {Case{9 * kMiB, false, 9 * kMiB}, Case{12 * kMiB, false, 10 * kMiB},
                             Case{13 * kMiB, false, 10 * kMiB}, Case{13 * kMiB + 1, true, 13 * kMiB + 1}}) {
        // Passing 0 lowers the remembered total, so the 10 MiB call must collect and each case
        // starts from 10 MiB. Growth of exactly 3 MiB is still quiet.
        MemoryUtil::CollectIfGrown(0);
        ASSERT_TRUE(MemoryUtil::CollectIfGrown(10 * kMiB));
        EXPECT_EQ(MemoryUtil::CollectIfGrown(test.current), test.releases) << test.current;
        EXPECT_EQ(MemoryUtil::LastTotal(), test.remembered) << test.current;
    }
}

} // namespace
} // namespace sitework

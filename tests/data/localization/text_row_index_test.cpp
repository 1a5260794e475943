#include "data/localization/text_row_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace sitework {
namespace {

TEST(TextRowIndex, FindsEachIdsFirstRowAndNothingForAnIdWithoutOne) {
    TextRowIndex index;
    EXPECT_FALSE(index.Find(TextId{139})) << "an index never built holds nothing";

    const std::vector<TextId> ids = {TextId{139}, TextId{2840}, TextId{139}, TextId::None, TextId{-7}, TextId{2840}};
    index.Build(ids);
    const struct {
        TextId id;
        std::optional<std::size_t> row;
    } cases[] = {
        {TextId{139}, 0}, {TextId{2840}, 1},           {TextId::None, 3},
        {TextId{-7}, 4},  {TextId{140}, std::nullopt}, {TextId{7}, std::nullopt},
    };
    for (const auto& [id, row] : cases) {
        EXPECT_EQ(index.Find(id), row) << static_cast<int>(id);
    }

    index.Build({});
    EXPECT_FALSE(index.Find(TextId{139})) << "a new build replaces the old rows";
}

TEST(TextRowIndex, KeepsEveryRowOfManyIdsThatShareTheirLowBits) {
    // Ids a power of two apart, whose low bits are all the same, beside a run of neighbours, each given twice.
    std::vector<TextId> ids;
    for (int i = 0; i < 5000; ++i) {
        ids.push_back(TextId{i % 2 == 0 ? i / 2 : (i / 2) << 12});
    }
    const std::size_t firstHalf = ids.size();
    ids.insert(ids.end(), ids.begin(), ids.end());
    TextRowIndex index;
    index.Build(ids);
    for (std::size_t row = 0; row < firstHalf; ++row) {
        const std::optional<std::size_t> found = index.Find(ids[row]);
        // 0 is both the first of the neighbours and 0 << 12.
        ASSERT_EQ(found, ids[row] == TextId{0} ? 0 : row) << static_cast<int>(ids[row]);
    }
    EXPECT_FALSE(index.Find(TextId{2500}));
    EXPECT_FALSE(index.Find(TextId{2501 << 12}));
}

} // namespace
} // namespace sitework

#include "screens/options_screen.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

using OptionsRowsTest = test::EngineTest;

/// Every row reads back what it stores, so that no row is wired to another option's getter.
TEST_F(OptionsRowsTest, EveryRowReadsBackWhatItStores) {
    for (const OptionRowSpec& row : OptionsScreen::Rows()) {
        if (row.kind == OptionRowKind::Language) {
            continue;
        }
        ASSERT_TRUE(row.get && row.set) << row.name;
        const std::int32_t count = row.kind == OptionRowKind::Level ? OptionsScreen::kMaxLevel + 1
                                                                    : static_cast<std::int32_t>(row.valueTexts.size());
        for (std::int32_t value = count - 1; value >= 0; --value) {
            row.set(value);
            EXPECT_EQ(row.get(), value) << row.name;
        }
    }
}

} // namespace
} // namespace sitework

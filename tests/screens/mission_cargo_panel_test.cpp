/*
 * Checks the price of a mission's missing cargo on a table of plain numbers, without a scene.
 */
#include "screens/missions/mission_cargo_panel.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(MissionCargoPanelRules, OnlyMissingPiecesCostAndSurplusMakesNothingCheaper) {
    struct Case {
        std::int32_t required, present, price;
        std::int64_t cost;
    };
    // 5 needed with 2 there leaves 3 at 12, so 36; 9 there for 4 must give 0, not -50.
    for (const Case& c : {Case{4, 4, 10, 0}, Case{4, 9, 10, 0}, Case{5, 2, 12, 36}, Case{3, 0, 250, 750}}) {
        EXPECT_EQ(MissionCargoPanel::MissingCost(c.required, c.present, c.price), c.cost)
            << c.required << " needed, " << c.present << " there";
    }
}

} // namespace
} // namespace sitework

/*
 * Orders requirements by three fields in turn, and looks strings up with a hash that ignores their
 * middle, so that equality has to part the keys that collide.
 */
#include "foundation/containers/machine_requirement.h"
#include "foundation/containers/string_key_comparer.h"

#include <gmock/gmock.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace sitework {
namespace {

TEST(MachineRequirementTest, SortsByKeyThenOrderThenAmount) {
    struct Case {
        MachineRequirement x;
        MachineRequirement y;
        int result;
    };
    // An earlier field outranks the later ones: {1, 2, 5} comes before {3, 0, 0} although its
    // order and amount are larger.
    for (const Case& test :
         {Case{{1, 2, 5}, {3, 0, 0}, -1}, Case{{3, 0, 0}, {1, 2, 5}, 1}, Case{{1, 2, 5}, {1, 3, 0}, -1},
          Case{{1, 3, 0}, {1, 2, 5}, 1}, Case{{1, 2, 5}, {1, 2, 5}, 0}, Case{{1, 2, 6}, {1, 2, 5}, 1}}) {
        EXPECT_EQ(MachineRequirementComparer::Compare(test.x, test.y), test.result)
            << test.x.key << test.x.order << test.x.amount;
    }

    // Enough elements that an unsound ordering would take the sort out of the list.
    std::vector<MachineRequirement> requirements;
    for (int i = 0; i < 200; ++i) {
        // Keys repeat every 5 elements, orders every 4 and amounts every 3, so each of the 60
        // combinations occurs at least three times and the sort meets plenty of equal elements.
        requirements.push_back({(i * 7) % 5, (i * 3) % 4, static_cast<float>(i % 3)});
    }
    MachineRequirementComparer::Sort(requirements);
    EXPECT_TRUE(std::is_sorted(requirements.begin(), requirements.end(), MachineRequirementComparer()));
    EXPECT_EQ(requirements.size(), 200u);
}

TEST(StringKeyComparerTest, HashesByTheEndsAndTheLength) {
    EXPECT_EQ(StringKeyComparer::Hash("a"), 8820);
    EXPECT_EQ(StringKeyComparer::Hash(""), 0);
    EXPECT_EQ(StringKeyComparer::Hash("abc"), StringKeyComparer::Hash("axc"));
    std::unordered_map<std::string, int, StringKeyComparer, StringKeyComparer> stages{{"abc", 1}, {"axc", 2}};
    // Both keys have the same hash, and equality finds the right one. Lookup by string_view works
    // because the comparer, used as both hash and equality, accepts views.
    EXPECT_EQ(stages.find(std::string_view("axc"))->second, 2);
}

} // namespace
} // namespace sitework

// The order of the jobs for owned machines among the offers: by the machine's first requirement, its level, its group
// (1, 4, 2, then the rest) and its price.
#include "missions/offers/mission_offer_comparer.h"

#include "missions/offers/offer_candidate.h"

#include <array>
#include <tuple>

namespace sitework {

namespace {
constexpr std::array<std::int32_t, 3> kGroupOrder{1, 4, 2};
} // namespace

int MissionOfferComparer::GroupRank(std::int32_t group) {
    for (std::size_t i = 0; i < kGroupOrder.size(); ++i) {
        if (kGroupOrder[i] == group) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(kGroupOrder.size());
}

bool MissionOfferComparer::operator()(const JobSortKeys& a, const JobSortKeys& b) const {
    return std::tuple(a.first, a.level, GroupRank(a.group), a.price) <
           std::tuple(b.first, b.level, GroupRank(b.group), b.price);
}

} // namespace sitework

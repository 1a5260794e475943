/// How many missions are offered from an expansion stage on: random offers for each of the four world areas, and
/// caps on the site categories that would otherwise crowd the list.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

struct MissionOfferConfig {
    static constexpr std::size_t kAreaCount = 4;

    /// The expansion stage from which this configuration applies.
    std::int32_t minStage = 1;
    std::int32_t offersArea1 = 2;
    std::int32_t offersArea2 = 0;
    std::int32_t offersArea3 = 0;
    std::int32_t offersArea4 = 0;
    /// At most this many offers of site category 14 in one draw.
    std::int32_t maxSiteType14 = 1;
    /// At most this many offers of site categories 1 and 7 together in one draw.
    std::int32_t maxSiteType1or7 = 1;

    std::int32_t GetTotalOffers() const { return offersArea1 + offersArea2 + offersArea3 + offersArea4; }
    /// Area 1 to 4; 0 for any other.
    std::int32_t GetOffersInArea(std::int32_t area) const;

    /// From a list ascending by `minStage`: the last whose stage has been reached, else the first; a default
    /// configuration for an empty list.
    static MissionOfferConfig Pick(const std::vector<MissionOfferConfig>& configs, std::int32_t stage);

    static void DescribeFields(FieldTable<MissionOfferConfig>& fields);
};

} // namespace sitework

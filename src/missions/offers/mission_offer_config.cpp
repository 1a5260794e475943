// How many missions are offered from an expansion stage on: random offers for each of the four world areas, and caps on
// the site categories that would otherwise crowd the list.
#include "missions/offers/mission_offer_config.h"

#include "engine_api/resources/field_table.h"

namespace sitework {

std::int32_t MissionOfferConfig::GetOffersInArea(std::int32_t area) const {
    switch (area) {
    case 1: return offersArea1;
    case 2: return offersArea2;
    case 3: return offersArea3;
    case 4: return offersArea4;
    default: return 0;
    }
}

MissionOfferConfig MissionOfferConfig::Pick(const std::vector<MissionOfferConfig>& configs, std::int32_t stage) {
    if (configs.empty()) {
        return {};
    }
    MissionOfferConfig picked = configs.front();
    for (std::size_t i = 1; i < configs.size() && stage >= configs[i].minStage; ++i) {
        picked = configs[i];
    }
    return picked;
}

void MissionOfferConfig::DescribeFields(FieldTable<MissionOfferConfig>& fields) {
    fields.Add("minStage", &MissionOfferConfig::minStage);
    fields.Add("offersArea1", &MissionOfferConfig::offersArea1);
    fields.Add("offersArea2", &MissionOfferConfig::offersArea2);
    fields.Add("offersArea3", &MissionOfferConfig::offersArea3);
    fields.Add("offersArea4", &MissionOfferConfig::offersArea4);
    fields.Add("maxSiteType14", &MissionOfferConfig::maxSiteType14);
    fields.Add("maxSiteType1or7", &MissionOfferConfig::maxSiteType1or7);
}

} // namespace sitework

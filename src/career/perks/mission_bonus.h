/// The extra money and experience that the reward perk adds to a finished mission, paid when the player closes the
/// mission's result.
#pragma once

#include <cstdint>
#include <string_view>

namespace sitework {

class GameState;

class MissionBonus {
public:
    /// What the perks add to what the mission paid, to the nearest whole, halves to even.
    static std::int32_t Money(std::int32_t paid);
    static std::int32_t Experience(std::int32_t paid);
    /// Pays the bonus on what the mission's stages paid, books it as mission income and reports the reward score.
    static void Claim(GameState& profile, std::string_view missionName, std::int32_t paidMoney,
                      std::int32_t paidExperience);
};

} // namespace sitework

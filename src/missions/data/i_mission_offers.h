/// What the mission manager asks of the generator of offered missions: a fresh set, and its countdown each frame.
/// The generator puts itself in with `MissionManager::SetOfferGenerator`; without one, no missions are offered.
#pragma once

#include <string>

namespace sitework {

class IMissionOffers {
public:
    /// Draws a new set of offers into the manager's list.
    virtual void Generate() = 0;
    /// Once a frame while a game is played: counts down and draws anew when the time is up.
    virtual void Tick() = 0;
    /// The time until the offers change, as minutes and seconds; empty when the offers do not change by time.
    virtual std::string GetCountdownText() const { return {}; }

protected:
    ~IMissionOffers() = default;
};

} // namespace sitework

/// One workshop or gas station that the player can buy: its price, running cost and whether it is open or owned.
#pragma once

#include <cstdint>

namespace sitework {

class GameState;

enum class SiteKind { Workshop, GasStation };

enum class SiteState : std::int32_t { Locked = 0, Available = 1, Owned = 2 };

/// The price is asked of the economy every time, so that the card, the purchase, the running cost and the sale value
/// agree on one price, also after the perks have been replayed.
class SiteRecord {
public:
    virtual ~SiteRecord() = default;

    virtual SiteKind GetKind() const = 0;

    /// Site n opens at expansion stage n.
    std::int32_t GetRequiredStage() const { return requiredStage; }
    /// The price after perks, to the nearest whole money.
    std::int32_t GetPrice() const;
    /// A tenth of the price a period.
    std::int32_t GetRunningCost() const;
    /// Half the price.
    std::int32_t GetSaleValue() const;
    SiteState GetState() const { return state; }
    bool IsOwned() const { return state == SiteState::Owned; }

    /// Before `evoStage` reaches the site only a site never opened is locked; from there on a site not owned becomes
    /// available, the first time it is looked at.
    bool IsLocked(std::int32_t evoStage);
    virtual void SetState(SiteState value) { state = value; }

    /// Charges the price, books it and takes ownership.
    void Buy(GameState& profile);
    /// Pays half the price, books it and gives up ownership; the site stays available.
    void Sell(GameState& profile);

protected:
    explicit SiteRecord(std::int32_t siteNumber) : requiredStage(siteNumber) {}

    /// Before rounding.
    virtual float GetLivePrice() const = 0;
    virtual void SetOwned(GameState& profile, bool owned) const = 0;

private:
    SiteState state = SiteState::Locked;
    std::int32_t requiredStage;
};

} // namespace sitework

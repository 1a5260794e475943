/// Decides which missions the player is offered: every ten minutes of real time, at a level-up, when an expansion
/// stage opens and after a mission's end it draws a new set from the mission definitions (random missions for each
/// open world area, the special missions and the jobs for owned machines), gives the random ones their sites, tells
/// the rest of the game and the player. It plugs into the mission manager as its offer generator.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/subscription.h"
#include "missions/data/i_mission_offers.h"
#include "missions/offers/mission_offer_config.h"
#include "missions/offers/offer_candidate.h"

#include <memory>
#include <string>
#include <vector>

namespace sitework {

class MissionData;
class PlayerStatistics;
struct EvoStageChangedArgs;

class MissionOfferGenerator final : public Behaviour, public IMissionOffers {
public:
    static constexpr float kDefaultInterval = 600.0f;
    static constexpr std::int32_t kOffersRenewedText = 3425;
    static constexpr std::int32_t kSpecialOfferText = 3364;
    static constexpr std::int32_t kMachineJobText = 3427;
    // Negative toast ids: a notice is not queued again while one of its kind waits.
    static constexpr std::int32_t kOffersRenewedToast = -613;
    static constexpr std::int32_t kSpecialOfferToast = -614;
    static constexpr std::int32_t kMachineJobToast = -615;

    /// Ascending by `minStage`.
    std::vector<MissionOfferConfig> offerConfigs;
    /// Seconds of real time between two draws.
    float interval = kDefaultInterval;

    static void DescribeFields(FieldTable<MissionOfferGenerator>& fields);
    static Ref<MissionOfferGenerator> Instance();

    void Generate() override;
    /// Counts down in real time and draws when the time is up; level-ups and mission ends do not reset it.
    void Tick() override;
    /// Replaces only the jobs for owned machines; for the fleet, when a machine comes or goes.
    void RefreshMachineJobs();

    float GetCountdown() const { return countdown; }
    void SetCountdown(float seconds) { countdown = seconds; }
    /// Whole minutes and seconds until the next draw, "mm:ss min".
    std::string GetCountdownText() const override;
    /// The configuration for the current expansion stage.
    MissionOfferConfig GetOfferConfig() const;

    /// What the draw knows of a definition.
    static OfferCandidate MakeCandidate(MissionData& definition);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStageChanged(const EvoStageChangedArgs& args);
    /// One candidate for each definition, in the definitions' order.
    static std::vector<OfferCandidate> MakeCandidates(const std::vector<std::shared_ptr<MissionData>>& definitions);
    static OfferSituation ReadSituation();
    /// Tells the player that the offers are new, and whether a special job or a machine's job not seen before is
    /// among them.
    static void AnnounceOffers(const std::vector<std::shared_ptr<MissionData>>& offers,
                               const PlayerStatistics& statistics);

    float countdown = kDefaultInterval;
    Subscription levelsGained;
};

} // namespace sitework

// Decides which missions the player is offered: every ten minutes of real time, at a level-up, when an expansion stage
// opens and after a mission's end it draws a new set from the mission definitions (random missions for each open world
// area, the special missions and the jobs for owned machines), gives the random ones their sites, tells the rest of the
// game and the player.
#include "missions/offers/mission_offer_generator.h"

#include "career/profile/game_state.h"
#include "career/profile/profile_events.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "engine_api/math/random.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/events/event_channel_registry.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/offers/mission_offer_draw.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

EngineStatic<Ref<MissionOfferGenerator>> instance;

constexpr float kRenewedSeconds = 2.0f;
constexpr float kSpecialSeconds = 3.0f;
constexpr float kJobSeconds = 2.0f;
constexpr std::int32_t kSecondsPerMinute = 60;

bool IsKind(const MissionData& definition, OfferKind kind) {
    return definition.missionKind == static_cast<std::int32_t>(kind);
}

/// The machine ids of the records in the world and at the depot; rented ones count for jobs too. A job for a machine
/// names it by its id, as the dealer's card finds its training, not by the class that it is listed under.
std::set<std::int32_t> OwnedMachineTypes() {
    std::set<std::int32_t> types;
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        FleetList& list = fleet->GetFleetList();
        for (const auto* records : {&list.inWorld, &list.atDepot}) {
            for (const Ref<MachineRecord>& record : *records) {
                if (record && record->state != MachineRecord::kNotOwned) {
                    types.insert(record->id);
                }
            }
        }
    }
    return types;
}

/// The record of the machine that a job is for, for the order of the jobs.
JobSortKeys MachineKeys(std::int32_t machineId) {
    JobSortKeys keys;
    if (const Ref<FleetManager> fleet = FleetManager::Instance()) {
        for (const MachineRecord& record : fleet->records) {
            if (record.id == machineId) {
                keys = {record.GetRequiredStage(), record.GetRequiredLevel(), record.kindFlags, record.price};
                break;
            }
        }
    }
    return keys;
}

/// A fixed site by its name; otherwise a free job site of the mission's kind in the area, else a free place of its kind
/// there that no other offer of the draw names.
std::optional<std::string> FindSite(const MissionData& definition, std::int32_t area,
                                    const std::vector<std::string>& taken) {
    // The job sites first: by the mission's fixed name, or a free plot of its kind and size in the area.
    if (JobSiteRegistry::Instance()) {
        if (definition.useFixedLocation) {
            if (const Ref<JobSite> site = JobSiteRegistry::FindSite(definition.fixedLocationName, false)) {
                return site->name;
            }
        } else if (definition.needsArea && definition.areaKind != 0) {
            const auto cell = static_cast<std::int32_t>(LocationManager::kRectCellSize);
            const std::vector<std::int32_t> areas{area};
            // One job runs at a time, so two offers may name the same plot: whichever is taken first has it, and
            // the other's draw comes after that job's end.
            if (const Ref<JobSite> site = JobSiteRegistry::FindRandomFreeSite(
                    definition.areaKind, {definition.areaWidth * cell, definition.areaDepth * cell}, &areas, true)) {
                return site->name;
            }
        }
    }
    const Ref<LocationManager> locations = LocationManager::Instance();
    if (!locations) {
        return std::nullopt;
    }
    if (definition.useFixedLocation) {
        if (locations->HasLocation(definition.fixedLocationName)) {
            return definition.fixedLocationName;
        }
        Log::Warning("The mission {} names the site {}, which does not exist", definition.name,
                     definition.fixedLocationName);
        return std::nullopt;
    }
    if (!definition.needsArea) {
        return std::nullopt;
    }
    for (const auto* table : {&locations->GetMainLocations(), &locations->GetQuietLocations()}) {
        for (const auto& location : table->Values()) {
            if (static_cast<std::int32_t>(location->kind) == definition.areaKind && location->IsAvailable() &&
                locations->GetStageIdAt(location->position) == area &&
                std::ranges::find(taken, location->name) == taken.end()) {
                return location->name;
            }
        }
    }
    Log::Warning("No free site for the mission {} in area {}", definition.name, area);
    return std::nullopt;
}

void ShowNotice(std::int32_t text, std::int32_t id, float seconds) {
    PopupManager::ShowToastById(TextId{text}, id, true, seconds, 0.0f);
}

} // namespace

void MissionOfferGenerator::DescribeFields(FieldTable<MissionOfferGenerator>& fields) {
    fields.Add("offerConfigs", &MissionOfferGenerator::offerConfigs);
    fields.Add("interval", &MissionOfferGenerator::interval);
}

Ref<MissionOfferGenerator> MissionOfferGenerator::Instance() {
    return *instance;
}

void MissionOfferGenerator::Awake() {
    *instance = this;
    countdown = interval;
    MissionManager::SetOfferGenerator(Ref<IMissionOffers>(this));
    *FleetList::machineJobsRefresh = {this, &MissionOfferGenerator::RefreshMachineJobs};
    // Once for one or more levels gained at a time.
    levelsGained = ProfileEvents::Get().levelsGained.Subscribe({this, [this] { Generate(); }});
    EventChannelRegistry::EvoStageChanged.Add({this, &MissionOfferGenerator::OnStageChanged});
}

void MissionOfferGenerator::OnDestroy() {
    levelsGained = {};
    EventChannelRegistry::EvoStageChanged.Remove({this, &MissionOfferGenerator::OnStageChanged});
    if (instance->Get() == this) {
        *instance = {};
        MissionManager::SetOfferGenerator({});
        *FleetList::machineJobsRefresh = nullptr;
    }
}

void MissionOfferGenerator::OnStageChanged(const EvoStageChangedArgs&) {
    Generate();
}

void MissionOfferGenerator::Tick() {
    if (countdown <= 0.0f) {
        Generate();
        countdown = interval;
    } else {
        countdown -= Time::UnscaledDeltaTime();
    }
}

std::string MissionOfferGenerator::GetCountdownText() const {
    const auto seconds = static_cast<std::int32_t>(std::nearbyint(std::max(countdown, 0.0f)));
    return fmt::format("{:02}:{:02} min", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

MissionOfferConfig MissionOfferGenerator::GetOfferConfig() const {
    return MissionOfferConfig::Pick(offerConfigs, SaveSlotManager::GetCurrentGameState().GetEvoStage());
}

OfferCandidate MissionOfferGenerator::MakeCandidate(MissionData& definition) {
    OfferCandidate candidate;
    candidate.name = definition.name;
    candidate.siteCategory = definition.areaKind;
    candidate.offerKind = definition.missionKind;
    candidate.areas = definition.evoStages;
    candidate.requiredLevel = definition.requiredLevel;
    candidate.exactStage = definition.exactEvoStage;
    candidate.oneTime = definition.oneTime;
    candidate.oneTimeFromStage = definition.oneTimeFromEvoStage;
    // The definition's two stored flags that the mission itself leaves alone.
    candidate.hidden = definition.extraFlag1;
    candidate.alwaysOffered = definition.extraFlag3;
    candidate.unlockOnly = definition.needsUnlock;
    if (IsKind(definition, OfferKind::MachineJob)) {
        candidate.requiredMachineType = definition.machineType;
    }
    candidate.startCost = definition.GetTotalCosts();
    candidate.missingMachineTypes = static_cast<std::int32_t>(definition.GetAvailability().missingMachineTypes.size());
    if (candidate.requiredMachineType != 0) {
        candidate.sortKeys = MachineKeys(candidate.requiredMachineType);
    } else {
        candidate.sortKeys = {definition.evoStages.empty() ? 0 : definition.evoStages.front(), definition.requiredLevel,
                              0, 0};
    }
    return candidate;
}

std::vector<OfferCandidate>
MissionOfferGenerator::MakeCandidates(const std::vector<std::shared_ptr<MissionData>>& definitions) {
    std::vector<OfferCandidate> candidates;
    candidates.reserve(definitions.size());
    for (const std::shared_ptr<MissionData>& definition : definitions) {
        candidates.push_back(MakeCandidate(*definition));
    }
    return candidates;
}

OfferSituation MissionOfferGenerator::ReadSituation() {
    const GameState& profile = SaveSlotManager::GetCurrentGameState();
    OfferSituation situation;
    situation.level = profile.GetLevel();
    situation.money = profile.GetMoney();
    situation.stage = profile.GetEvoStage();
    for (const std::string& name : profile.GetCompletedMissions()) {
        situation.completed.insert(name);
        if (const std::shared_ptr<MissionData> definition = MissionManager::GetMissionInfo(name)) {
            situation.unlocked.insert(definition->unlocks.begin(), definition->unlocks.end());
        }
    }
    if (const Ref<MissionManager> manager = MissionManager::Instance()) {
        situation.lastPlayed = manager->GetLastCompletedMission();
    }
    situation.ownedMachineTypes = OwnedMachineTypes();
    return situation;
}

void MissionOfferGenerator::Generate() {
    const Ref<MissionManager> manager = MissionManager::Instance();
    if (!manager) {
        return;
    }
    GameState& profile = SaveSlotManager::GetCurrentGameState();
    std::vector<std::shared_ptr<MissionData>>& offers = manager->GetOffers();
    if (profile.GetLevel() == 0) {
        offers.clear();
        return;
    }
    const OfferSituation situation = ReadSituation();
    const std::int32_t featured = Random::Range(1, situation.stage + 1);

    const std::vector<std::shared_ptr<MissionData>>& definitions = manager->GetMissionInfos();
    const std::vector<OfferCandidate> candidates = MakeCandidates(definitions);
    const MissionOfferConfig config = GetOfferConfig();
    std::vector<std::string> taken;
    const OfferDrawResult draw = MissionOfferDraw::Draw(
        candidates, situation, config, featured, Random::Generator(), [&](std::size_t index, std::int32_t area) {
            std::optional<std::string> site = FindSite(*definitions[index], area, taken);
            if (site) {
                taken.push_back(*site);
            }
            return site;
        });

    PlayerStatistics& statistics = profile.GetStatistics();
    for (std::size_t i = 0; i < draw.randomCount; ++i) {
        // Drawn again: it counts as new on the mission screens.
        statistics.RemoveFlagName(definitions[draw.offered[i]]->name);
    }
    offers.clear();
    for (const std::size_t index : draw.offered) {
        offers.push_back(definitions[index]);
    }
    // A site belongs to the offer of this draw only: a mission drawn again without one does not keep an old one.
    for (const std::shared_ptr<MissionData>& definition : definitions) {
        definition->offeredLocationName.clear();
    }
    for (const auto& [index, site] : draw.sites) {
        definitions[index]->offeredLocationName = site;
    }
    Log::Info("Offers drawn at level {}: {}, of them {} jobs for machines", situation.level, offers.size(),
              draw.jobCount);
    EventChannelRegistry::MissionOffersChanged.Raise({}, MissionOffersChangedArgs{});

    if (!MissionManager::IsMissionRunning() && (GameFlags::IsInGameOnly() || GameFlags::IsMapViewActive())) {
        AnnounceOffers(offers, statistics);
    }
    manager->SetLastCompletedMission({});
}

void MissionOfferGenerator::AnnounceOffers(const std::vector<std::shared_ptr<MissionData>>& offers,
                                           const PlayerStatistics& statistics) {
    ShowNotice(kOffersRenewedText, kOffersRenewedToast, kRenewedSeconds);
    const auto isNew = [&](OfferKind kind) {
        return std::ranges::any_of(offers, [&](const std::shared_ptr<MissionData>& offer) {
            return IsKind(*offer, kind) && !statistics.HasFlagName(offer->name);
        });
    };
    if (isNew(OfferKind::Special)) {
        ShowNotice(kSpecialOfferText, kSpecialOfferToast, kSpecialSeconds);
    }
    if (isNew(OfferKind::MachineJob)) {
        ShowNotice(kMachineJobText, kMachineJobToast, kJobSeconds);
    }
}

void MissionOfferGenerator::RefreshMachineJobs() {
    const Ref<MissionManager> manager = MissionManager::Instance();
    if (!manager || SaveSlotManager::GetCurrentGameState().GetLevel() == 0) {
        return;
    }
    std::vector<std::shared_ptr<MissionData>>& offers = manager->GetOffers();
    const auto removed = static_cast<std::size_t>(std::erase_if(
        offers, [](const std::shared_ptr<MissionData>& offer) { return IsKind(*offer, OfferKind::MachineJob); }));
    const std::vector<std::shared_ptr<MissionData>>& definitions = manager->GetMissionInfos();
    const std::vector<std::size_t> jobs = MissionOfferDraw::DrawJobs(MakeCandidates(definitions), ReadSituation());
    for (const std::size_t index : jobs) {
        offers.push_back(definitions[index]);
    }
    if (jobs.size() > removed) {
        ShowNotice(kMachineJobText, kMachineJobToast, kJobSeconds);
    }
    if (jobs.size() != removed) {
        Log::Info("Jobs for machines: {} before, {} now", removed, jobs.size());
    }
}

SITEWORK_COMPONENT(MissionOfferGenerator);

} // namespace sitework

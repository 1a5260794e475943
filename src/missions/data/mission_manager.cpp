// The game scene's keeper of missions: the definitions, loaded once by name; the one current mission and its start
// behind the loading overlay, with the site it is played on; its saved state in the save's mission section and its
// restoration when a game is loaded; the offered missions; the introductory mission of a new career; the tutorial flag;
// and the few services the interface and the game load ask of missions.
#include "missions/data/mission_manager.h"

#include "audio/core/music_player.h"
#include "career/hints/tick_scheduler.h"
#include "career/profile/game_state.h"
#include "career/save/save_file_store.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/datafile/data_file_section.h"
#include "data/localization/localization.h"
#include "data/save/save_section_writers.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/io/bytes.h"
#include "foundation/math/flat_vector.h"
#include "foundation/math/math_util.h"
#include "ground/tiles/ground_tile.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/i_mission_offers.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_document.h"
#include "missions/objectives/mission_objective.h"
#include "missions/objectives/surface_cover_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_interface.h"
#include "missions/runtime/mission_stage.h"
#include "missions/steps/mission_action.h"
#include "texts/common.h"
#include "texts/mission_basics.h"
#include "ui/loading/loading_screen.h"
#include "ui/popups/popup_manager.h"
#include "ui/sound/ui_sound_player.h"
#include "world/area_textures/area_baker.h"
#include "world/highlight/highlight_view.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {
/// Whether the intro mission or the tutorial runs, and what offers the missions.
struct IntroAndOffers {
    bool introMissionActive = false;
    bool tutorialRunning = false;
    Ref<IMissionOffers> offers;
};
// One shared instance backs the static accessors below, so the intro and tutorial flags and the
// offer generator can be read and set without a manager being there.
EngineStatic<IntroAndOffers> shared;

/// Notices refusing a start stay this long.
constexpr float kNoticeSeconds = 2.0f;
/// The notice that tells the tasks at hand when none of them shows its information again.
constexpr std::int32_t kTaskToastId = -79;
constexpr float kTaskToastSeconds = 4.0f;
/// The loading overlay's element flags while a mission loads behind it.
constexpr std::int32_t kLoadingElements = kLoadingPlainBackground;
/// The hint option's value at which the tutorial offer neither nags nor marks itself done.
constexpr std::int32_t kHintsAlways = 2;
/// Where machines brought for a stage are delivered first.
constexpr std::string_view kStagePlace = "MissionStage";
/// Fleet records of machines a mission holds, and of rented ones.
constexpr std::int32_t kHeldByMission = MachineRecord::kOnMission;
/// Machine records of this kind never stand in for a stage's needs.
constexpr std::int32_t kExcludedKind = 5;

// Looked up anew at every call; no code here keeps the profile between calls.
GameState& Profile() {
    return SaveSlotManager::GetCurrentGameState();
}

void Notice(TextId text) {
    PopupManager::ShowToastById(text, 0, true, kNoticeSeconds, 0.0f);
}
} // namespace

EngineStatic<Action> MissionManager::autoSaveRequest;

// Only these five configured members are described. The current mission is not among them: it
// travels through the save's mission section, written by WriteSection and read by
// CreateRestoreRoutine.
void MissionManager::DescribeFields(FieldTable<MissionManager>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("missionNames", &MissionManager::missionNames);
    fields.Add("pendingMissionName", &MissionManager::pendingMissionName);
    fields.Add("startPendingMission", &MissionManager::startPendingMission);
    fields.Add("keepFinishedMission", &MissionManager::keepFinishedMission);
    fields.Add("developerMachines", &MissionManager::developerMachines);
}
SITEWORK_COMPONENT(MissionManager);

bool MissionManager::IsIntroMissionActive() {
    return shared->introMissionActive;
}

void MissionManager::SetIntroMissionActive(bool active) {
    shared->introMissionActive = active;
}

bool MissionManager::IsTutorialRunning() {
    return shared->tutorialRunning;
}

void MissionManager::SetTutorialRunning(bool running) {
    shared->tutorialRunning = running;
}

void MissionManager::RequestAutosave() {
    (*autoSaveRequest)();
}

// Does nothing while no generator has been set, so callers need not check for one.
void MissionManager::RefreshOffers() {
    if (const Ref<IMissionOffers> offers = shared->offers) {
        offers->Generate();
    }
}

void MissionManager::SetOfferGenerator(Ref<IMissionOffers> generator) {
    shared->offers = generator;
}

// Empty text stands for a missing generator.
std::string MissionManager::GetOfferCountdownText() {
    const Ref<IMissionOffers> offers = shared->offers;
    return offers ? offers->GetCountdownText() : std::string();
}

namespace {
/// The job under way, for the area bakes: its site's plot and the scenery on it.
std::optional<BakeWorkArea> CurrentBakeWorkArea() {
    // Both the mission and its site may be missing. A mission without a job site, such as one
    // placed at a plain location, gives the bakes no work area at all.
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    const Ref<JobSite> site = mission ? mission->GetJobSite() : Ref<JobSite>();
    if (!site) {
        return std::nullopt;
    }
    // The cell and the height both come from the site's own position, while the corners, tiles and
    // scenery are asked of the site.
    const Vector3 position = site->GetTransform().Position();
    return BakeWorkArea{.cell = AreaBaker::CellOf(position),
                        .corners = site->GetCorners(),
                        .height = position.y,
                        .tiles = site->GetTileKeys(),
                        .content = site->GetScenery()};
}
} // namespace

// Connects this manager to the code that asks about missions through static hooks: area bakes,
// locations, the save, the highlight and the hint scheduler. The save writer calls back into this
// object, so the section holds whatever mission is current at the moment of saving.
void MissionManager::Awake() {
    Manager::Awake();
    AreaBaker::SetWorkAreaSource(&CurrentBakeWorkArea);
    LocationManager::SetMissions(this);
    saveWriter = SaveSectionWriters::Register(SaveSection::Missions,
                                              [this](DataFileSection& section) { WriteSection(section); });
    *HighlightView::missionTargetWanted = {this, &MissionManager::IsTargetHighlightWanted};
    *TickScheduler::missionLoaded = &MissionManager::HasCurrentMission;
    *TickScheduler::missionRunning = &MissionManager::IsMissionRunning;
}

// Wanted only while the mission runs and the main camera is near one of its places. A mission that
// is merely prepared gets no highlight.
bool MissionManager::IsTargetHighlightWanted() const {
    const Ref<Mission> mission = currentMission;
    if (!mission || mission->GetState() != MissionState::Running) {
        return false;
    }
    // Without a camera the distance cannot be judged, and the answer falls to yes.
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return true;
    }
    // The site's place: its area, else its ground tiles; a mission with neither is shown wherever it is.
    std::vector<Vector3> places;
    // The area, when there is one, counts together with the tiles below, so being near either is
    // enough.
    if (const Ref<Location> area = mission->GetArea()) {
        places.push_back(area->position);
    }
    // The list may hold null tiles, which are passed over. If they all are null and there is no
    // area either, the places stay empty and the highlight shows at any distance.
    for (const GroundTile* tile : mission->GetSiteTiles()) {
        if (tile != nullptr) {
            places.push_back(tile->GetCenter());
        }
    }
    // Distances are measured on the ground plane, so the camera's height does not count. The
    // squared distance goes to the range test, which spares a square root for each place.
    const Vector3 eye = camera->GetTransform().Position();
    return places.empty() || std::any_of(places.begin(), places.end(), [&](const Vector3& place) {
               return FlatVector::IsWithin(FlatVector::SqrDistanceXZ(place, eye), kTargetHighlightDistance);
           });
}

void MissionManager::OnDestroy() {
    *HighlightView::missionTargetWanted = nullptr;
    // Another manager may have registered itself in the meantime; only this one's own registration
    // is taken back.
    if (LocationManager::GetMissions().Get() == this) {
        LocationManager::SetMissions(nullptr);
    }
}

// Null both when no manager exists and when the manager holds no mission, so callers test one
// result for both cases.
Ref<Mission> MissionManager::GetCurrentMission() {
    const Ref<MissionManager> manager = Instance();
    return manager ? manager->currentMission : nullptr;
}

bool MissionManager::HasCurrentMission() {
    return static_cast<bool>(GetCurrentMission());
}

// Narrower than HasCurrentMission: the load routine makes a mission current while it is still
// Prepared, and during that time this answers false.
bool MissionManager::IsMissionRunning() {
    const Ref<Mission> mission = GetCurrentMission();
    return mission && mission->GetState() == MissionState::Running;
}

// Asks only about the current stage and the ones after it, so a machine that served an earlier
// stage is no longer counted as needed.
bool MissionManager::IsMachineNeeded(const MachineRecord& record) {
    const Ref<Mission> mission = GetCurrentMission();
    if (!mission || mission->GetState() != MissionState::Running || !mission->GetData()) {
        return false;
    }
    // The index is -1 until the first stage begins. It is raised to 0 before the cast, because -1
    // as a size_t would be a huge number; an index of 2 stays 2.
    const std::int32_t stage = std::max(mission->GetCurrentStageIndex(), 0);
    return mission->GetData()->NeedsMachine(record, static_cast<std::size_t>(stage));
}

// Compared by identity, not by name: a mission that ends late, after another has become current,
// must not clear the newer one.
void MissionManager::ForgetMission(const Mission& mission) {
    const Ref<MissionManager> manager = Instance();
    if (manager && manager->currentMission.Get() == &mission) {
        manager->currentMission = nullptr;
    }
}

// There is no separate field for this: the tutorial is done when the profile's statistics carry a
// flag named after the tutorial mission.
bool MissionManager::IsTutorialDone() {
    return Profile().GetStatistics().HasFlagName(std::string(kTutorialMissionName));
}

void MissionManager::SetTutorialDone(bool done) {
    PlayerStatistics& statistics = Profile().GetStatistics();
    if (done) {
        statistics.AddFlagName(std::string(kTutorialMissionName));
    } else {
        statistics.RemoveFlagName(std::string(kTutorialMissionName));
    }
}

// Allows ASCII letters, digits, underscore and hyphen only, so "dig_01" passes while "a/b" and
// "a.b" do not. The empty name needs its own test, because all_of is true for an empty range.
bool MissionManager::IsPlainMissionName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// True means that loading has begun, not that the mission runs: the rest happens in the load
// routine behind the overlay, which reports its own failures. When the start is refused, `onShown`
// is not passed on to anyone.
bool MissionManager::TryStartMission(const std::string& missionName, std::optional<std::vector<std::int32_t>> stages,
                                     Action onShown) {
    if (IsMissionRunning()) {
        Notice(text::kMissionAlreadyRunning);
        return false;
    }
    // Having no current machine does not stop a start; only one that is moving does.
    if (const Ref<Machine> current = FleetManager::GetCurrentMachine(); current && current->IsMoving()) {
        Notice(text::kMissionStopMachine);
        return false;
    }
    const Ref<MissionManager> manager = Instance();
    if (!manager) {
        Log::Error("no mission manager is there to start {}", missionName);
        return false;
    }
    // The last argument of the load routine is the saved record. Passing none is what makes this a
    // new start rather than a restoration.
    LoadingScreen::Show(manager->CreateLoadRoutine(missionName, std::move(stages), std::nullopt), std::move(onShown),
                        {}, false, kLoadingElements, false);
    return true;
}

bool MissionManager::StartMissionById(std::int32_t machineTypeId, Action onShown) {
    if (const std::shared_ptr<MissionData> info = GetMissionInfoById(machineTypeId)) {
        return TryStartMission(info->name, std::nullopt, std::move(onShown));
    }
    Log::Error("no mission belongs to the machine type {}", machineTypeId);
    return false;
}

bool MissionManager::HasMissionId(std::int32_t machineTypeId) {
    return GetMissionInfoById(machineTypeId) != nullptr;
}

// Searches only the definitions loaded by OnInitialize. If two name the same machine type, the one
// listed first in `missionNames` wins.
std::shared_ptr<MissionData> MissionManager::GetMissionInfoById(std::int32_t machineTypeId) {
    const Ref<MissionManager> manager = Instance();
    if (!manager) {
        return nullptr;
    }
    const auto found = std::find_if(manager->missionInfos.begin(), manager->missionInfos.end(),
                                    [&](const auto& info) { return info->machineType == machineTypeId; });
    return found != manager->missionInfos.end() ? *found : nullptr;
}

// A loaded definition is shared, not copied: what is noted on it, such as the location chosen for
// an offer, is seen by everyone who asks for the name later, the load routine included. A name
// outside the loaded list is read from its file at each call and is not added to the list.
std::shared_ptr<MissionData> MissionManager::GetMissionInfo(const std::string& name) {
    if (const Ref<MissionManager> manager = Instance()) {
        if (std::shared_ptr<MissionData> loaded = manager->FindLoadedInfo(name)) {
            return loaded;
        }
    }
    return LoadMissionInfo(name);
}

std::shared_ptr<MissionData> MissionManager::FindLoadedInfo(std::string_view name) const {
    const auto found = std::find_if(missionInfos.begin(), missionInfos.end(),
                                    [name](const std::shared_ptr<MissionData>& info) { return info->name == name; });
    return found != missionInfos.end() ? *found : nullptr;
}

// Returns null, after a warning, for an unusable name, a missing file or a file that does not
// open. A record that fails to parse throws instead, so callers that must go on have to catch it,
// as OnInitialize does.
std::shared_ptr<MissionData> MissionManager::LoadMissionInfo(const std::string& name) {
    // Names also come from saves that may have been edited or imported: only a plain name becomes part of a path.
    if (!IsPlainMissionName(name)) {
        Log::Warning("\"{}\" is no mission name", name);
        return nullptr;
    }
    const std::string relative = fmt::format("{}{}{}", kDefinitionPrefix, name, kDefinitionSuffix);
    const std::optional<std::filesystem::path> path = Resources::FindFile(relative);
    if (!path) {
        Log::Warning("the mission {} has no definition file", name);
        return nullptr;
    }
    MissionDocument document;
    if (!document.Open(*path)) {
        Log::Warning("the definition of mission {} cannot be opened", name);
        return nullptr;
    }
    // The record gets storage of its own before the document is closed, so the result does not
    // depend on the open file.
    auto record = std::make_shared<MissionData>(document.mission.GetEntry(0)->GetValue<MissionData>());
    document.Close();
    return record;
}

// Rebuilds the list from the configured names, so a second run does not leave duplicates. The
// order of the names is kept, and lookups that take the first match depend on it.
Routine MissionManager::OnInitialize() {
    missionInfos.clear();
    std::string oldNames;
    for (const std::string& name : missionNames) {
        // Each name has its own try block: one damaged definition is logged and left out, and the
        // others still load.
        try {
            const std::shared_ptr<MissionData> info = LoadMissionInfo(name);
            if (!info) {
                continue;
            }
            // An old format is only noted for the log; the definition is kept and can be played.
            if (info->version < kOldDefinitionVersion) {
                oldNames += info->name + "; ";
            }
            missionInfos.push_back(info);
        } catch (const std::exception& failure) {
            Log::Error("the definition of mission {} could not be read: {}", name, failure.what());
        }
    }
    if (!oldNames.empty()) {
        Log::Info("mission definitions of an old format: {}", oldNames);
    }
    // A running mission plays its own music while the machine is in its work area (25 m round the plot), or
    // wherever it is when the mission has none.
    MusicPlayer::SetMissionSource([] {
        if (!IsMissionRunning()) {
            return false;
        }
        const Ref<Mission> mission = GetCurrentMission();
        const Ref<JobSite> site = mission ? mission->GetJobSite() : Ref<JobSite>();
        if (!site) {
            return true;
        }
        // For a mission with a site, the lack of a current machine means no mission music. The
        // machine's last known position is tested against the outer corners, ignoring height.
        const Ref<Machine> machine = FleetManager::GetCurrentMachine();
        const std::array<Vector3, 4> outline = site->GetOuterCorners();
        return machine && MathUtil::PointInPolygonXZ(outline, machine->GetLastPosition());
    });
    co_return;
}

// Play starts at once if the game is already entered, and otherwise when the in-game event
// arrives. The handler is removed first, so that preparing repeatedly does not leave it subscribed
// twice.
Routine MissionManager::OnPrepare() {
    EventChannelRegistry::InGameChanged.Remove({this, &MissionManager::OnInGameChanged});
    if (GameFlags::IsInGame()) {
        StartPlay();
    } else {
        EventChannelRegistry::InGameChanged.Add({this, &MissionManager::OnInGameChanged});
    }
    co_return;
}

void MissionManager::OnInGameChanged(const InGameChangedArgs& args) {
    if (args.inGame) {
        StartPlay();
    }
}

// Can run more than once, as each in-game event with `inGame` set leads here. The steps are
// therefore guarded: the frame update is added once, and offers are generated only while there are
// none. A configured mission takes precedence over the introductory one.
void MissionManager::StartPlay() {
    if (!updateRegistered) {
        AddUpdate({this, &MissionManager::UpdateFrame});
        updateRegistered = true;
    }
    if (!IsMissionRunning()) {
        if (offers.empty()) {
            RefreshOffers();
        }
        if (startPendingMission && !pendingMissionName.empty()) {
            TryStartMission(pendingMissionName, std::nullopt, {});
        }
    }
    // Checked separately from the running state: TryStartMission only hands a routine to the
    // overlay, so the configured mission may not be current yet when the next test runs. Without
    // this, the introductory mission could be started on top of it.
    const bool pendingConfigured = startPendingMission && !pendingMissionName.empty();
    // A game whose content has no introductory mission starts without one rather than with a failed load.
    const bool introKnown = FindLoadedInfo(Mission::kIntroMissionName) != nullptr;
    // The introduction is for a profile still at level 0, with no mission loaded in any state and
    // the developer machines switched off.
    if (introKnown && !IsMissionRunning() && !HasCurrentMission() && !developerMachines && Profile().GetLevel() == 0 &&
        !pendingConfigured) {
        TryStartMission(std::string(Mission::kIntroMissionName), std::nullopt, {});
    }
}

// Nothing is ticked while the game is being left. Otherwise the offers go first and the mission
// after them, and a mission is ticked in every state, not just while running.
void MissionManager::UpdateFrame() {
    if (GameFlags::IsLeavingGame()) {
        return;
    }
    if (const Ref<IMissionOffers> generator = shared->offers) {
        generator->Tick();
    }
    if (currentMission) {
        currentMission->Tick();
    }
}

namespace {
// An area counts only when both its sides are positive: 3 by 2 cells needs a site, 3 by 0 does
// not. A fixed location needs one whatever the area fields say.
bool NeedsSite(const MissionData& definition) {
    return (definition.needsArea && definition.areaWidth > 0 && definition.areaDepth > 0) ||
           definition.useFixedLocation;
}

/// The site that a new start of the job names: its fixed place, or the one that its offer was made for.
const std::string& OfferedSiteName(const MissionData& definition) {
    // Returns a reference into the definition, which must outlive its use. The name may be empty
    // when no offer chose a place, and the search for a free site then takes over.
    return definition.useFixedLocation ? definition.fixedLocationName : definition.offeredLocationName;
}

/// A job site of the name, or else, for a job that may go anywhere, a free one of the mission's kind and size.
Ref<JobSite> FindJobSite(const MissionData& definition, const std::string& siteName, bool savedSite) {
    // An empty name is not looked up; it goes straight to the search below, if that is allowed.
    Ref<JobSite> jobSite = !siteName.empty() ? JobSiteRegistry::FindSite(siteName, false) : nullptr;
    // Only a new start of a job without a fixed place may take a random site. A saved or fixed
    // site that is not found is not exchanged for another, and the result is null.
    if (!jobSite && !savedSite && !definition.useFixedLocation && definition.areaKind != 0 &&
        JobSiteRegistry::Instance()) {
        // The area is stored in grid cells, but the search takes lengths. If a cell were 10 units
        // wide, an area of 3 by 2 cells would ask for 30 by 20.
        const IntPoint size{definition.areaWidth * static_cast<std::int32_t>(LocationManager::kRectCellSize),
                            definition.areaDepth * static_cast<std::int32_t>(LocationManager::kRectCellSize)};
        jobSite = JobSiteRegistry::FindRandomFreeSite(definition.areaKind, size, &definition.evoStages, true);
    }
    return jobSite;
}
} // namespace

// Serves both new starts and restorations; a given record means restoring. It creates the mission,
// finds and readies its site, makes it current and then awaits its start or restore routine. The
// parameters are taken by value because the routine is suspended across frames and outlives the
// arguments of its caller.
Routine MissionManager::CreateLoadRoutine(std::string missionName, std::optional<std::vector<std::int32_t>> stages,
                                          std::optional<MissionProgressRecord> record) {
    const bool restoring = record.has_value();
    const LoadedMission load = InstantiateMission(missionName);
    const Ref<GameObject>& instance = load.instance;
    const Ref<Mission>& mission = load.mission;
    const bool loaded = load.loaded;
    if (loaded) {
        const MissionData& definition = *mission->data;
        if (NeedsSite(definition)) {
            // A job saved before it had a site of its own names none: it finds one as a new start does.
            const bool savedSite = restoring && !record->siteName.empty();
            // A restored job prefers the place it was saved at over the one in the definition,
            // since a new offer may meanwhile have noted a different location there.
            const std::string siteName = savedSite ? record->siteName : OfferedSiteName(definition);
            Ref<Location> site;
            if (Ref<JobSite> jobSite = FindJobSite(definition, siteName, savedSite)) {
                // The site is made active before the wait, and the ground is then polled once a
                // frame. Only sites that prepare their ground are waited for.
                jobSite->SetState(JobSiteState::Active, false);
                // The reference is tested again in each round, because other code runs between
                // frames and the site may be gone when this routine continues.
                while (jobSite && jobSite->preparesGround && !jobSite->IsGroundReady()) {
                    co_await NextFrame();
                }
                site = jobSite ? jobSite->GetLocation() : nullptr;
                mission->SetJobSite(jobSite);
            }
            // Reached without a site when no job site fits, or when the job site has no location.
            // A plain location, looked up by the same name, is the second choice.
            if (!site) {
                site = FindPlace(definition, siteName, savedSite);
            }
            // The new instance is destroyed and the routine ends before the mission is made
            // current, so the failed start does not replace `currentMission`.
            if (!site) {
                Destroy(instance);
                Log::Error("no site is free for the mission {} ({})", definition.name, siteName);
                co_return;
            }
            PutAtSite(*mission, site, restoring);
        } else {
            Log::Info("{} mission {}", restoring ? "restoring" : "starting", definition.name);
        }
        // Both flags are set before the start or restore routine runs, so whatever that routine
        // triggers already finds them. Here they are cleared again in Deactivate.
        if (mission->IsIntroMission()) {
            SetIntroMissionActive(true);
        }
        if (mission->IsTutorialMission()) {
            SetTutorialRunning(true);
        }
        // A new start with a site was already made current by PutAtSite. For restored missions and
        // for those without a site, this is where it happens.
        currentMission = mission;
        if (restoring) {
            // The record is kept in this routine's own frame, so it stays valid for as long as the
            // restore routine is awaited.
            co_await StartCoroutine(mission->CreateRestoreRoutine(*record));
        } else {
            // A new start is put into a known state first: prepared, with no stage chosen (-1),
            // and reset. Only then does the start routine run with the wanted stages. A
            // restoration skips this, as its state comes from the record.
            mission->SetState(MissionState::Prepared);
            mission->SetCurrentStage(-1);
            mission->Reset();
            co_await StartCoroutine(mission->CreateStartRoutine(stages));
        }
    }
    if (!loaded) {
        // Covers a missing prefab, a prefab without a mission component and a definition that was
        // not found or not accepted. A mission that found no site does not get here.
        ReportLoadFailure(load, missionName, restoring);
    } else if (!restoring && !(mission && mission->IsIntroMission())) {
        // Restored missions and the introduction begin without the sound.
        PlayUISound(UISoundId::MissionStarted);
    }
}

// The result separates two questions: `known` says that the name is plain and its prefab file
// exists, `loaded` that the mission also got its definition. ReportLoadFailure needs both to tell
// a mission absent from the content from one that is there but did not load.
MissionManager::LoadedMission MissionManager::InstantiateMission(const std::string& missionName) {
    LoadedMission load;
    const std::string prefabPath = fmt::format("{}{}", kPrefabPrefix, missionName);
    load.known = IsPlainMissionName(missionName) && Resources::FindFile(prefabPath + ".prefab.yaml");
    const Ref<GameObject> prefab = load.known ? Resources::LoadPrefab(prefabPath) : nullptr;
    if (prefab) {
        // The mission becomes a child of the manager's own transform.
        load.instance = Instantiate(prefab, Ref<Transform>(&GetTransform()));
        load.mission = load.instance->GetComponent<Mission>();
    }
    if (load.mission) {
        // The definition is found by the name stored in the prefab's data, not by the requested
        // name. GetMissionInfo returns the shared record when it is loaded, so the mission
        // receives the location that its offer noted there.
        const std::shared_ptr<MissionData> definition = GetMissionInfo(load.mission->data->name);
        load.loaded = definition && load.mission->SetData(definition);
    }
    return load;
}

void MissionManager::ReportLoadFailure(const LoadedMission& load, const std::string& missionName, bool restoring) {
    // An instance can exist although loading failed, for example when its definition is missing;
    // it must not stay in the scene.
    if (load.instance) {
        Destroy(load.instance);
    }
    // A save may name a mission that this game's content no longer has: the notice tells the player, and the
    // log says so without calling the content broken.
    if (restoring && !load.known) {
        Log::Warning("the saved mission {} is not in this game", missionName);
    } else {
        Log::Error("the mission {} could not be loaded", missionName);
    }
    Notice(text::kMissionLoadFailed);
}

// Follows the same rule as FindJobSite, for plain locations: look up the name first, and search
// for a free place only for a new start that has no fixed one.
Ref<Location> MissionManager::FindPlace(const MissionData& definition, const std::string& siteName,
                                        bool savedSite) const {
    Ref<Location> site = !siteName.empty() ? LocationManager::Lookup(siteName) : nullptr;
    if (!site && !savedSite && !definition.useFixedLocation) {
        site = FindFreeSite(definition);
    }
    return site;
}

// The site must not be null; the load routine checks it before calling.
void MissionManager::PutAtSite(Mission& mission, const Ref<Location>& site, bool restoring) {
    Log::Info("{} mission {} at {}", restoring ? "restoring" : "starting", mission.data->name, site->name);
    mission.SetArea(site);
    mission.SetSiteName(site->name);
    if (!restoring) {
        // The mission is the current one while it clears its area, so that the machines moved off the plot
        // are put beside it rather than on another spot inside it.
        currentMission = Ref<Mission>(&mission);
        // The position is passed along because the mission's own transform is moved to the site
        // only afterwards. A restored job skips the clearing altogether.
        mission.ClearArea(true, false, site->position);
    }
    mission.GetTransform().SetPosition(site->position);
    // The introduction sets no navigation target, and without a navigation service the step is
    // left out.
    if (!mission.IsIntroMission()) {
        if (const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation()) {
            navigation->SetNavigationTarget(site, false);
        }
    }
}

// Takes the first available location of the right kind, in table order. The quiet locations are
// searched only when none of the main ones fits.
Ref<Location> MissionManager::FindFreeSite(const MissionData& definition) const {
    const Ref<LocationManager> locations = LocationManager::Instance();
    if (!locations) {
        return nullptr;
    }
    for (const auto* table : {&locations->GetMainLocations(), &locations->GetQuietLocations()}) {
        for (const auto& location : table->Values()) {
            if (static_cast<std::int32_t>(location->kind) != definition.areaKind || !location->IsAvailable()) {
                continue;
            }
            // An empty stage list means any expansion stage. With stages 1 and 3 listed, a
            // location lying in stage 2 is passed over.
            const bool inStage = definition.evoStages.empty() ||
                                 std::find(definition.evoStages.begin(), definition.evoStages.end(),
                                           locations->GetStageIdAt(location->position)) != definition.evoStages.end();
            if (inStage) {
                return location.get();
            }
        }
    }
    return nullptr;
}

MissionProgressRecord MissionManager::GetSaveState() const {
    return currentMission ? currentMission->MakeState() : MissionProgressRecord{};
}

// A record is written even without a mission. It is then a default one, and on loading
// `hasMission` decides whether there is anything to restore.
void MissionManager::WriteSection(DataFileSection& section) const {
    section.Add(GetSaveState());
}

// Each early return leaves the game without a mission but lets the load go on: a damaged section,
// no saved mission, or a name that could not belong to one.
Routine MissionManager::CreateRestoreRoutine() {
    restoreNote.clear();
    std::optional<MissionProgressRecord> record;
    try {
        record = SaveFileStore::ReadSectionValue<MissionProgressRecord>(SaveSection::Missions);
    } catch (const FormatError& failure) {
        // A mission that is not understood is dropped; the rest of the game loads as saved.
        Log::Warning("the saved mission is damaged and is not restored: {}", failure.what());
        co_return;
    }
    if (!record || !record->hasMission) {
        co_return;
    }
    if (!IsPlainMissionName(record->missionName)) {
        Log::Warning("the save names no mission this game knows: \"{}\"", record->missionName);
        co_return;
    }
    // The name is copied out beforehand because the record is moved in the same call, and the
    // order in which the arguments are built is not fixed.
    const std::string name = record->missionName;
    co_await StartCoroutine(CreateLoadRoutine(name, std::nullopt, std::move(record)));
    Log::Info("the saved mission is restored{}", restoreNote);
}

// Returns how many objectives showed their information. The toast with the remaining titles is not
// counted, so 0 can still mean that something was displayed.
int MissionManager::ShowObjectiveHints() {
    const Ref<Mission> mission = GetCurrentMission();
    if (!mission || mission->GetState() != MissionState::Running || !mission->GetCurrentStage()) {
        return 0;
    }
    int shown = 0;
    std::string others;
    // Loops over a copy of the watch list, since showing information may run code that changes the
    // list and would invalidate the iteration.
    for (const Ref<MissionObjective>& objective : std::vector(mission->GetCurrentStage()->GetWatchList())) {
        if (!objective) {
            continue;
        }
        if (objective->CanReshowInfo()) {
            objective->ShowInformation();
            ++shown;
        } else if (const std::string title = objective->GetTitle(); !title.empty()) {
            // A line break goes before each title except the first, so two titles make two lines
            // with no empty one.
            others += others.empty() ? title : "\n" + title;
        }
    }
    // The titles are a fallback only: if one objective of three shows its information, the titles
    // of the other two are dropped.
    if (shown == 0 && !others.empty()) {
        PopupManager::ShowToast(others, kTaskToastId, true, kTaskToastSeconds);
    }
    return shown;
}

// Frees the machines still marked as held by a mission once no mission is loaded. With a current
// mission in any state it does nothing, because the marks may then be valid.
void MissionManager::ReturnMissionMachines() {
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (HasCurrentMission() || !fleet) {
        return;
    }
    for (MachineRecord& record : fleet->records) {
        if (record.state != kHeldByMission) {
            continue;
        }
        Log::Info("the machine {} returns from a mission that is over", record.GetDebugName());
        // A record can be held without having a machine object in the world; only the final call
        // applies to it then.
        const Ref<Machine> machine = record.machine;
        if (machine && machine == FleetManager::GetCurrentMachine()) {
            fleet->UseMachineOfRecord(true, true);
        } else if (machine && machine->IsCarried()) {
            // A machine riding on a carrier is let go before its record is put back into use.
            machine->ReleaseFromCarrier();
        }
        fleet->UseMachine(record.id);
    }
}

// Works only with the developer machines switched on; in normal play it returns at once. For each
// feature the stage requires, it takes the first fleet record that fits, brings it into the world
// if needed and places it near the spawn point.
void MissionManager::ProvideStageMachines(MissionStage& stage, const PoseValue& spawnPoint) {
    const Ref<MissionManager> manager = Instance();
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!manager || !manager->developerMachines || !fleet) {
        return;
    }
    for (MachineRecord& record : fleet->records) {
        if (record.IsOwned() && record.IsInWorld() && record.machine) {
            record.machine->Recover();
        }
    }
    // Only the first machine provided becomes the current one; later features leave that choice
    // alone.
    bool switched = false;
    for (const MachineRequirement& feature : stage.data->GetRequiredFeatures()) {
        bool provided = false;
        // The search starts from the first record for every feature, so one machine can serve
        // several. If the first record has both of two required features, it is picked twice and
        // no second machine is brought.
        for (MachineRecord& record : fleet->records) {
            if (record.kindFlags == kExcludedKind || !record.HasFeatureLevel(feature.key, feature.order)) {
                continue;
            }
            // A machine already in the world needs no delivery. When a delivery is refused, the
            // next fitting record is tried.
            if (!record.IsInWorld() && !fleet->RequestMachineAt(record.id, kStagePlace, false, false)) {
                continue;
            }
            if (record.machine) {
                record.machine->MoveNear(6, spawnPoint.position);
                if (!switched) {
                    fleet->SwitchToMachine(record.machine, true, false);
                    switched = true;
                }
            }
            provided = true;
            break;
        }
        if (!provided) {
            Log::Info("no machine has feature {} at level {}", feature.key, feature.order);
        }
    }
}

// Readies the machines for a node's stage and completes the objectives above the node, so that the
// node's own objective is what remains. A stage has no objectives above it and only gets the
// machines.
Routine MissionManager::JumpToNode(std::string nodeName, PoseValue spawnPoint) {
    const Ref<Mission> mission = currentMission;
    if (!mission) {
        co_return;
    }
    const Ref<MissionNode> node = mission->FindNode(nodeName, false);
    if (!node) {
        co_return;
    }
    if (node->IsStage()) {
        ProvideStageMachines(*node.As<MissionStage>(), spawnPoint);
        co_return;
    }
    // A node outside the current stage is given one frame before its stage is used.
    if (node->GetStage() != mission->GetCurrentStage()) {
        co_await NextFrame();
    }
    if (const Ref<MissionStage> stage = node->GetStage()) {
        ProvideStageMachines(*stage, spawnPoint);
    }
    // A node that is not itself an objective, such as a step, stands for the objective it belongs
    // to.
    Ref<MissionObjective> objective = node->IsObjective() ? node.As<MissionObjective>() : node->GetParentObjective();
    if (!objective) {
        Log::Info("the node {} belongs to no objective", nodeName);
        co_return;
    }
    std::vector<Ref<MissionObjective>> chain;
    // Collects the parents from the nearest outwards. For C inside B inside A the chain is B, A,
    // and reversing it ends A before B. C is not in the chain and stays open.
    for (Ref<MissionObjective> above = objective->GetParentObjective(); above; above = above->GetParentObjective()) {
        chain.push_back(above);
    }
    std::reverse(chain.begin(), chain.end());
    for (const Ref<MissionObjective>& ancestor : chain) {
        // Completion is filled before the objective is ended as a success, so its end finds it
        // complete.
        ancestor->SetCompletion(1);
        ancestor->End(EndKind::Success);
    }
}

// With the hint option at its highest setting here, the tutorial is left unmarked, so declining
// the offer does not count as having done it.
void MissionManager::MarkTutorialDoneUnlessOption() {
    if (GameOptions::GetPromptLevel() != kHintsAlways) {
        SetTutorialDone(true);
    }
}

// Not shown to a profile at level 0, the level at which StartPlay may begin the introductory
// mission instead.
void MissionManager::ShowTutorialOffer() {
    const Ref<MissionManager> manager = Instance();
    if (!manager || Profile().GetLevel() <= 0) {
        return;
    }
    const bool always = GameOptions::GetPromptLevel() == kHintsAlways;
    const std::string title = Localization::GetText(text::kTutorialOfferTitle);
    const std::string body = Localization::GetText(text::kTutorialOfferText);
    const Action markDone(manager.Get(), &MissionManager::MarkTutorialDoneUnlessOption);
    // While a mission runs the tutorial cannot be started, so the player gets the same text as a
    // plain message, without the choice to open it.
    if (IsMissionRunning()) {
        PopupManager::ShowMessage(title, body, markDone);
        return;
    }
    // Accepting marks the tutorial as done whatever the hint option says, and does so before the
    // page is opened. The page itself needs both the interface service and the tutorial's
    // definition; without either, only the mark remains.
    const Action openTutorial(manager.Get(), [] {
        SetTutorialDone(true);
        if (const Ref<IInterfaceHints> hints = MissionInterface::GetHints()) {
            if (const std::shared_ptr<MissionData> tutorial = GetMissionInfo(std::string(kTutorialMissionName))) {
                hints->OpenPageFor(*tutorial);
            }
        }
    });
    // The second button reads "later" exactly when pressing it leaves the tutorial unmarked, which
    // keeps the label in step with MarkTutorialDoneUnlessOption.
    PopupManager::ShowConfirmByIdWithTexts(text::kTutorialOfferTitle, text::kTutorialOfferText, openTutorial, markDone,
                                           Localization::GetText(text::kTutorialStart),
                                           Localization::GetText(always ? text::kTutorialLater : text::kOk));
}

// Undoes what StartPlay and OnPrepare set up, so that play can be entered again. Emptying the
// offers matters for that: StartPlay generates new ones only when the list is empty.
Routine MissionManager::Deactivate() {
    offers.clear();
    if (updateRegistered) {
        RemoveUpdate({this, &MissionManager::UpdateFrame});
        updateRegistered = false;
    }
    EventChannelRegistry::InGameChanged.Remove({this, &MissionManager::OnInGameChanged});
    // The abort is awaited before the two flags are cleared, so the mission's ending still sees
    // them as they were during play. Only a running mission is aborted here.
    if (IsMissionRunning()) {
        co_await StartCoroutine(currentMission->CreateAbortRoutine(true, {}));
    }
    SetIntroMissionActive(false);
    SetTutorialRunning(false);
}

bool MissionManager::IsMissionLoaded() {
    return HasCurrentMission();
}

bool MissionManager::IsSpecialMissionLoaded() {
    const Ref<Mission> mission = currentMission;
    return mission && mission->data && mission->data->missionKind == 2;
}

// Answers false when no mission or no definition is there, so no area is enforced then.
bool MissionManager::ChecksMissionArea() {
    const Ref<Mission> mission = currentMission;
    return mission && mission->data && mission->data->needsArea;
}

Ref<Location> MissionManager::GetMissionArea() {
    const Ref<Mission> mission = currentMission;
    return mission ? mission->GetArea() : nullptr;
}

// The result arrives as a plain number. Only the value of the Completed state completes the
// mission; every other value aborts it.
void MissionManager::EndBehindLoadingScreen(int result) {
    const Ref<Mission> mission = currentMission;
    if (!mission) {
        return;
    }
    if (result == static_cast<int>(MissionState::Completed)) {
        mission->CompleteBehindLoadingScreen({});
    } else {
        mission->AbortBehindLoadingScreen(false, {});
    }
}

// Without a mission the id is 0.
int MissionManager::GetMissionMachineId() {
    const Ref<Mission> mission = currentMission;
    return mission ? mission->missionMachineId : 0;
}

// Decided by type: true if an objective on the current stage's watch list is a
// SurfaceCoverObjective or derived from it. Null entries are skipped, and no mission or no stage
// means false.
bool MissionManager::WatchesRoadSurface() {
    const Ref<Mission> mission = currentMission;
    const Ref<MissionStage> stage = mission ? mission->GetCurrentStage() : Ref<MissionStage>{};
    if (!stage) {
        return false;
    }
    // A reference is enough here, unlike in ShowObjectiveHints, because the test only looks at the
    // entries and does not run their code.
    std::vector<Ref<MissionObjective>>& watched = stage->GetWatchList();
    return std::any_of(watched.begin(), watched.end(), [](const Ref<MissionObjective>& objective) {
        return objective && dynamic_cast<const SurfaceCoverObjective*>(objective.Get()) != nullptr;
    });
}

} // namespace sitework

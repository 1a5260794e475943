/// The game scene's keeper of missions: the definitions, loaded once by name; the one current mission and its start
/// behind the loading overlay, with the site it is played on; its saved state in the save's mission section and its
/// restoration when a game is loaded; the offered missions; the introductory mission of a new career; the tutorial
/// flag; and the few services the interface and the game load ask of missions.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/manager.h"
#include "foundation/math/pose_value.h"
#include "machines/core/i_location_missions.h"
#include "missions/data/mission_progress_record.h"
#include "missions/data/named_table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class DataFileSection;
class IMissionOffers;
class Location;
class MachineRecord;
class Mission;
class MissionData;
class MissionStage;
struct InGameChangedArgs;

class MissionManager final : public Manager<MissionManager>, public ILocationMissions {
public:
    /// Definition files are found at the prefix, the mission's name and the suffix in the baked folder.
    static constexpr std::string_view kDefinitionPrefix = "missions/";
    static constexpr std::string_view kDefinitionSuffix = ".mission";
    /// Mission prefabs are found at this prefix and the mission's name.
    static constexpr std::string_view kPrefabPrefix = "missions/";
    /// The tutorial's mission, whose name the profile records once the tutorial is done.
    static constexpr std::string_view kTutorialMissionName = "tutorial_mission";
    /// Definitions older than this are listed in the log at start.
    static constexpr float kOldDefinitionVersion = 2.1f;
    /// Metres a second above which the controlled machine counts as moving and no mission starts.
    static constexpr float kMovingSpeed = 2.0f;

    // Set in the scene.

    /// The names of every mission definition the game knows, in load order.
    std::vector<std::string> missionNames;
    std::string pendingMissionName;
    bool startPendingMission = false;
    bool keepFinishedMission = false;
    /// Developer builds: a stage that is jumped to gets its machines brought, and no introductory mission starts.
    bool developerMachines = false;

    /// How a mission asks for the game to be saved; the game's load puts the save in.
    static EngineStatic<Action> autoSaveRequest;
    static void RequestAutosave();
    /// Draws new offers through the generator, when one is there.
    static void RefreshOffers();
    static void SetOfferGenerator(Ref<IMissionOffers> generator);
    /// The generator's time until the offers change; empty without a generator.
    static std::string GetOfferCountdownText();

    /// Set while the introductory mission runs: its stages pay no experience.
    static bool IsIntroMissionActive();
    static void SetIntroMissionActive(bool active);
    /// Set from the start of the tutorial mission to its end: the menus keep the player to what it teaches.
    static bool IsTutorialRunning();
    static void SetTutorialRunning(bool running);

    static void DescribeFields(FieldTable<MissionManager>& fields);

    static Ref<Mission> GetCurrentMission();
    static bool HasCurrentMission();
    static bool IsMissionRunning();
    /// Whether the running mission, from its current stage on, still needs the company's machine, which then counts
    /// as on the job: it cannot be sold or sent back.
    static bool IsMachineNeeded(const MachineRecord& record);
    /// Clears the current mission when it is this one.
    static void ForgetMission(const Mission& mission);
    static bool IsTutorialDone();
    static void SetTutorialDone(bool done);
    /// Starts the mission behind the loading overlay; false, with a notice, when a mission runs or the controlled
    /// machine moves.
    static bool TryStartMission(const std::string& missionName, std::optional<std::vector<std::int32_t>> stages,
                                Action onShown);
    /// The training of the machine of that id (`MissionData::machineType`), as its dealer card starts it.
    static bool StartMissionById(std::int32_t machineTypeId, Action onShown);
    static bool HasMissionId(std::int32_t machineTypeId);
    /// The first loaded definition of the training of that machine; none when no mission belongs to it.
    static std::shared_ptr<MissionData> GetMissionInfoById(std::int32_t machineTypeId);
    /// The loaded definition; a name that is not among them is read from its file each time.
    static std::shared_ptr<MissionData> GetMissionInfo(const std::string& name);
    /// Reads a definition file; none, with a warning, for a name that is not a plain mission name or has no file.
    static std::shared_ptr<MissionData> LoadMissionInfo(const std::string& name);
    static void ShowTutorialOffer();
    static void ReturnMissionMachines();
    /// The current stage's watched objectives that may show their information again do so; the result is how many
    /// did. Those that may not show it again are told in one notice, so that asking for the task always answers.
    static int ShowObjectiveHints();
    static void ProvideStageMachines(MissionStage& stage, const PoseValue& spawnPoint);

    /// Whether a name may be joined into a file or resource path: letters, digits, '_' and '-', nothing else.
    static bool IsPlainMissionName(std::string_view name);

    const std::vector<std::shared_ptr<MissionData>>& GetMissionInfos() const { return missionInfos; }
    std::vector<std::shared_ptr<MissionData>>& GetOffers() { return offers; }
    const std::string& GetLastCompletedMission() const { return lastCompletedMission; }
    void SetLastCompletedMission(std::string name) { lastCompletedMission = std::move(name); }

    /// The save's mission section: the current mission's state, or a record without a mission.
    MissionProgressRecord GetSaveState() const;
    /// Restores the mission of the current slot's save; the game load waits for it.
    Routine CreateRestoreRoutine();
    /// The load routine: a new start when `record` is none, else the restoration of that record.
    Routine CreateLoadRoutine(std::string missionName, std::optional<std::vector<std::int32_t>> stages,
                              std::optional<MissionProgressRecord> record);
    /// Developer tool: completes the objectives up to the named node.
    Routine JumpToNode(std::string nodeName, PoseValue spawnPoint);
    /// The routine the tutorial offer's buttons share.
    void MarkTutorialDoneUnlessOption();

    // What the locations ask.

    bool IsMissionLoaded() override;
    bool IsSpecialMissionLoaded() override;
    bool ChecksMissionArea() override;
    Ref<Location> GetMissionArea() override;
    void EndBehindLoadingScreen(int result) override;
    int GetMissionMachineId() override;
    bool WatchesRoadSurface() override;
    bool IsTutorialTaken() override { return IsTutorialDone(); }
    void OfferTutorial() override { ShowTutorialOffer(); }
    void MarkTutorialTaken() override { SetTutorialDone(true); }

protected:
    void Awake() override;
    void OnDestroy() override;
    Routine OnInitialize() override;
    Routine OnPrepare() override;
    /// The shutdown when the game is left: a running mission ends quietly and keeps its place in the save.
    Routine Deactivate() override;

private:
    /// Metres from the camera within which the running mission's target is highlighted on request.
    static constexpr float kTargetHighlightDistance = 100.0f;
    /// Whether the highlight key shows the running mission's target: a mission runs and its site is near.
    bool IsTargetHighlightWanted() const;
    void OnInGameChanged(const InGameChangedArgs& args);
    void StartPlay();
    void UpdateFrame();
    void WriteSection(DataFileSection& section) const;
    /// A location of the mission's area kind that is available, in one of the mission's expansion stages.
    Ref<Location> FindFreeSite(const MissionData& definition) const;
    /// A place of the town for a job that no job site takes: the one named, or a free one for a job that may go
    /// anywhere.
    /// A mission's object made from its prefab under the manager, and whether its definition took.
    struct LoadedMission {
        Ref<GameObject> instance;
        Ref<Mission> mission;
        bool known = false; ///< the content has a prefab of that name
        bool loaded = false;
    };
    LoadedMission InstantiateMission(const std::string& missionName);
    /// Takes away what a load that did not take left, and tells the player and the log.
    void ReportLoadFailure(const LoadedMission& load, const std::string& missionName, bool restoring);
    Ref<Location> FindPlace(const MissionData& definition, const std::string& siteName, bool savedSite) const;
    /// The job moves to its site, and the player is guided there unless it is the introduction.
    void PutAtSite(Mission& mission, const Ref<Location>& site, bool restoring);

    /// The definition loaded at start-up under `name`; null when there is none.
    std::shared_ptr<MissionData> FindLoadedInfo(std::string_view name) const;

    Ref<Mission> currentMission;
    std::vector<std::shared_ptr<MissionData>> offers;
    std::vector<std::shared_ptr<MissionData>> missionInfos;
    std::string lastCompletedMission;
    std::string restoreNote;
    Subscription saveWriter;
    bool updateRegistered = false;
};

} // namespace sitework

/// The scene's owner of every `JobSite`: it collects the sites placed under it, files them by name, by mission category
/// and size, and by streaming cell; chooses a free site at random for a new mission; turns the sites' states into the
/// save's records and back; passes the streaming of a cell to the sites in it; and offers the developers labelled
/// markers over every site and a forced site for the next choice.
#pragma once

#include "engine_api/objects/ref.h"
#include "engine_api/objects/subscription.h"
#include "foundation/containers/int_point.h"
#include "foundation/core/manager.h"
#include "locations/job_sites/job_site_record.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sitework {

class GameObject;
class ISiteExclusions;
class JobSite;

/// Makes the label of a developer marker over a job site; the developer tools put one in.
class IJobSiteMarkers {
public:
    virtual ~IJobSiteMarkers() = default;
    virtual void Decorate(GameObject& marker, std::string_view siteName) = 0;
};

class JobSiteRegistry final : public Manager<JobSiteRegistry> {
public:
    /// Developer option: the next choice takes `forcedSiteName` first.
    bool forceSite = false;
    std::string forcedSiteName;

    static void DescribeFields(FieldTable<JobSiteRegistry>& fields);

    /// By name; a reserved site only with `allowReserved`, which also finds sites not registered.
    static Ref<JobSite> FindSite(std::string_view name, bool allowReserved);
    /// A free site of the category and size at random, else (on a second pass) a completed one; none for category 0
    /// or an unknown size. `allowedAreas` empty or none allows every area.
    static Ref<JobSite> FindRandomFreeSite(std::int32_t category, IntPoint size,
                                           const std::vector<std::int32_t>* allowedAreas, bool wantGround);
    static void ToggleDebugMarkers();
    /// Where the sites' objects keep the ambient life away; none while nobody keeps a crowd.
    static void SetExclusions(ISiteExclusions* exclusions);
    static ISiteExclusions* GetExclusions();
    static void SetMarkerMaker(IJobSiteMarkers* maker);

    /// Registers every collected site but the reserved ones that show nothing, and shows what each state asks.
    /// The game's start runs it; the load of a game runs it first, before the save's records and the mission.
    void StartGame();
    void Register(JobSite& site);
    void Unregister(JobSite& site);
    bool IsRegistered(const JobSite& site) const;
    std::vector<JobSiteRecord> BuildSaveRecords() const;
    void ApplySaveRecords(std::span<const JobSiteRecord> records);
    /// The save's job-site section, applied to the registered sites; the load of a game calls it.
    void ReadSaveSection();
    void OnStreamCellLoaded(std::int32_t key);
    void OnStreamCellUnloaded(std::int32_t key);
    /// Whether the streaming holds the cell now; without streaming every cell counts as held.
    bool IsStreamKeyLoaded(std::int32_t key) const;
    /// The key of the streaming cell (the grid streamer's) that the point lies in, which a site is filed under.
    static std::int32_t StreamKeyAt(float x, float z);

    void SetDebugMarkers(bool on);
    bool IsDebugMarkersOn() const { return debugMarkersOn; }
    const std::vector<Ref<GameObject>>& GetDebugMarkers() const { return debugMarkers; }

    /// Kept by `JobSite::SetState`.
    void AddActive(JobSite& site);
    void RemoveActive(const JobSite& site);
    const std::vector<Ref<JobSite>>& GetActiveSites() const { return activeSites; }
    const std::vector<Ref<JobSite>>& GetRegistered() const { return registered; }
    const std::vector<Ref<JobSite>>& GetSites() const { return sites; }

protected:
    Routine OnInitialize() override;
    Routine OnPrepare() override;
    Routine Deactivate() override;

private:
    using SizeKey = std::pair<std::int32_t, std::int32_t>;

    Ref<JobSite> PickFirstPass(std::vector<Ref<JobSite>> candidates) const;
    Ref<JobSite> PickSecondPass(std::vector<Ref<JobSite>> candidates) const;
    std::vector<Ref<JobSite>> Filter(const std::vector<Ref<JobSite>>& list,
                                     const std::vector<std::int32_t>* allowedAreas, bool wantGround) const;
    void OnStreamWindowChanged();

    std::vector<Ref<JobSite>> sites;
    std::vector<Ref<JobSite>> registered;
    std::vector<Ref<JobSite>> activeSites;
    std::map<std::string, Ref<JobSite>, std::less<>> byName;
    std::map<std::int32_t, std::map<SizeKey, std::vector<Ref<JobSite>>>> byCategorySize;
    std::map<std::int32_t, std::vector<Ref<JobSite>>> byStreamKey;
    /// Stream keys the streaming held at its last change.
    std::vector<std::int32_t> loadedKeys;
    bool debugMarkersOn = false;
    std::vector<Ref<GameObject>> debugMarkers;
    Subscription saveWriter;
    bool listening = false;
};

} // namespace sitework

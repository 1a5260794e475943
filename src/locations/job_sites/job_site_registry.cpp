// The scene's owner of every `JobSite`: it collects the sites placed under it, files them by name, by mission category
// and size, and by streaming cell; chooses a free site at random for a new mission; turns the sites' states into the
// save's records and back; passes the streaming of a cell to the sites in it; and offers the developers labelled
// markers over every site and a forced site for the next choice.
#include "locations/job_sites/job_site_registry.h"

#include "career/save/save_file_store.h"
#include "data/save/save_section.h"
#include "data/save/save_section_writers.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "locations/job_sites/job_site.h"
#include "world/area_textures/area_baker.h"
#include "world/map_view/map_site_plots.h"
#include "world/streaming/grid_streamer.h"
#include "world/streaming/grid_streaming_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// Stream keys hold each cell index shifted by this into 16 bits.
constexpr std::int32_t kStreamKeyOffset = 0x8000;
// The x index of a cell sits in the upper 16 bits of a key and the y index in the lower 16.
constexpr std::int32_t kStreamKeyBits = 16;
constexpr std::int32_t kStreamKeyMask = 0xffff;
constexpr std::string_view kAreaSeparator = ", ";

// Pointers handed in from outside. The registry does not own them, so whoever sets one must keep
// it alive or set it back to null; marker creation tests for null before use.
struct Hooks {
    ISiteExclusions* exclusions = nullptr;
    IJobSiteMarkers* markers = nullptr;
};
EngineStatic<Hooks> hooks;

// Undoes the packing of `StreamKeyAt`: key 0x7fff8002 gives x = 0x7fff - 0x8000 = -1 and y =
// 0x8002 - 0x8000 = 2. The mask after the shift is needed because a key with x of 0 or more has
// its top bit set, so it is negative and the shift fills in ones from the left.
IntPoint CellOfKey(std::int32_t key) {
    return {((key >> kStreamKeyBits) & kStreamKeyMask) - kStreamKeyOffset, (key & kStreamKeyMask) - kStreamKeyOffset};
}

// Compares by identity, not by name, so two sites of the same name count as different ones.
bool Holds(const std::vector<Ref<JobSite>>& list, const JobSite& site) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<JobSite>& held) { return held.Get() == &site; });
}

void Remove(std::vector<Ref<JobSite>>& list, const JobSite& site) {
    std::erase_if(list, [&](const Ref<JobSite>& held) { return held.Get() == &site; });
}

} // namespace

void JobSiteRegistry::DescribeFields(FieldTable<JobSiteRegistry>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("forceSite", &JobSiteRegistry::forceSite);
    fields.Add("forcedSiteName", &JobSiteRegistry::forcedSiteName);
}

void JobSiteRegistry::SetExclusions(ISiteExclusions* exclusions) {
    hooks->exclusions = exclusions;
}

ISiteExclusions* JobSiteRegistry::GetExclusions() {
    return hooks->exclusions;
}

void JobSiteRegistry::SetMarkerMaker(IJobSiteMarkers* maker) {
    hooks->markers = maker;
}

// The offset makes negative cell indices fit: cell (-1, 2) becomes 0x7fff and 0x8002, together
// 0x7fff8002. Only indices from -32768 to 32767 survive the way back through `CellOfKey`; beyond
// that the mask wraps them onto other cells.
std::int32_t JobSiteRegistry::StreamKeyAt(float x, float z) {
    const IntPoint cell = IntPoint::CellOf(x, z, GridStreamingManager::kCellSize);
    return ((cell.x + kStreamKeyOffset) & kStreamKeyMask) << kStreamKeyBits |
           ((cell.y + kStreamKeyOffset) & kStreamKeyMask);
}

// ---- Registration -------------------------------------------------------------------------------------------------

bool JobSiteRegistry::IsRegistered(const JobSite& site) const {
    return Holds(registered, site);
}

// Files the site in every index and then initialises it, so `Init` already finds it registered. A
// second call for the same site does nothing, which lets `StartGame` walk all sites again.
void JobSiteRegistry::Register(JobSite& site) {
    if (IsRegistered(site)) {
        return;
    }
    registered.emplace_back(&site);
    // The first site of a name keeps the entry; a later one with the same name is still filed in
    // the other lists but is not found by name.
    byName.try_emplace(site.name, &site);
    std::vector<Ref<JobSite>>& sized = byCategorySize[site.category][{site.width, site.length}];
    if (!Holds(sized, site)) {
        sized.emplace_back(&site);
    }
    const Vector3 position = site.GetTransform().Position();
    // The key is fixed from the position at this moment. A site moved afterwards stays filed under
    // its old cell, and `Unregister` relies on the stored key to find it there.
    site.SetStreamKey(StreamKeyAt(position.x, position.z));
    byStreamKey[site.GetStreamKey()].emplace_back(&site);
    site.Init();
}

// Looks the site up by its present name, category, size and stream key, so these must not change
// while it is registered, or entries stay behind. Emptied lists remain in the maps, and
// `activeSites` is not touched here.
void JobSiteRegistry::Unregister(JobSite& site) {
    if (!IsRegistered(site)) {
        return;
    }
    Remove(registered, site);
    // The entry may belong to another site of the same name, which must keep it.
    if (const auto found = byName.find(site.name); found != byName.end() && found->second.Get() == &site) {
        byName.erase(found);
    }
    if (const auto category = byCategorySize.find(site.category); category != byCategorySize.end()) {
        if (const auto sized = category->second.find({site.width, site.length}); sized != category->second.end()) {
            Remove(sized->second, site);
        }
    }
    if (const auto keyed = byStreamKey.find(site.GetStreamKey()); keyed != byStreamKey.end()) {
        Remove(keyed->second, site);
    }
    // Comes last, since the look-ups above need the site's values as they were filed.
    site.ResetRuntimeState();
}

void JobSiteRegistry::AddActive(JobSite& site) {
    if (!Holds(activeSites, site)) {
        activeSites.emplace_back(&site);
    }
}

void JobSiteRegistry::RemoveActive(const JobSite& site) {
    Remove(activeSites, site);
}

Routine JobSiteRegistry::OnInitialize() {
    // Holds every site found, registered or not; `registered` is the part of it that is in play.
    // The map, the ground shadows and the search for reserved sites work from this longer list.
    sites = GetComponentsInChildren<JobSite>(true);
    // The map lays a plot over every site that it shows.
    MapSitePlots::SetSource([self = Ref<JobSiteRegistry>(this)] {
        std::vector<MapSitePlot> plots;
        // The callback can outlive the registry, so it holds a `Ref` and answers with an empty
        // list once that is gone.
        if (!self) {
            return plots;
        }
        for (const Ref<JobSite>& site : self->sites) {
            if (!site) {
                continue;
            }
            const Transform& transform = site->GetTransform();
            // The state is cast by number, so `JobSiteState` and `MapSiteState` must keep the same
            // values in step.
            plots.push_back({transform.Position(), transform.Rotation(), site->GetSize(),
                             static_cast<MapSiteState>(site->state), site->keepIdleContentWhenReserved, site->name,
                             site->resultName});
        }
        return plots;
    });
    // The ground of a cell takes the shadows of what stands on its sites, the finished work among it.
    AreaBaker::SetCellScenerySource([self = Ref<JobSiteRegistry>(this)](IntPoint cell) {
        AreaBaker::SceneryList scenery;
        if (!self) {
            return scenery;
        }
        for (const Ref<JobSite>& site : self->sites) {
            // A site whose scenery is not loaded adds nothing, so the result depends on what is on
            // show when the ground asks.
            if (site && site->GetScenery() && AreaBaker::CellOf(site->GetTransform().Position()) == cell) {
                scenery.push_back(site->GetScenery());
            }
        }
        return scenery;
    });
    // The records are built when the callback runs, so they carry the states of that moment and
    // not those at initialisation.
    saveWriter = SaveSectionWriters::Register(SaveSection::JobSites,
                                              [this](DataFileSection& section) { section.Add(BuildSaveRecords()); });
    co_return;
}

Routine JobSiteRegistry::OnPrepare() {
    StartGame();
    co_return;
}

// Registers first, then listens, then loads, because the last step needs the stream keys that
// registration sets. It can be called again: registered sites are skipped and `listening` prevents
// a second listener.
void JobSiteRegistry::StartGame() {
    for (const Ref<JobSite>& site : sites) {
        // A reserved site that shows nothing waits for another site to release it.
        if (site && (!site->IsReserved() || site->keepIdleContentWhenReserved)) {
            Register(*site);
        }
    }
    if (!listening) {
        // Without running streaming no listener is added and `listening` stays false, so a later
        // call tries again.
        if (const Ref<GridStreamingManager> streaming = GridStreamingManager::Instance();
            streaming && streaming->IsStreaming()) {
            streaming->AddWindowListener({this, &JobSiteRegistry::OnStreamWindowChanged});
            listening = true;
        }
    }
    // Every site shows what its state asks, as far as its cell is streamed.
    for (const Ref<JobSite>& site : std::vector(registered)) {
        // Sites outside the window get their scenery later, through `OnStreamWindowChanged`.
        // `loadedKeys` is not filled here, so the first window change passes a load to the cells
        // already in the window too.
        if (site && IsStreamKeyLoaded(site->GetStreamKey())) {
            site->LoadContent(site->state);
        }
        if (site) {
            site->RefreshObjects();
        }
    }
}

// Takes down what `StartGame` set up. `sites` is kept, so another `StartGame` can register the
// same sites again.
Routine JobSiteRegistry::Deactivate() {
    SetDebugMarkers(false);
    // The last registered first.
    while (!registered.empty()) {
        // A copy of the `Ref`, not a reference, because `Unregister` removes this very element
        // from the list. That removal is also what brings the loop to its end.
        const Ref<JobSite> site = registered.back();
        if (!site) {
            registered.pop_back();
            continue;
        }
        site->HideAllObjects();
        Unregister(*site);
    }
    activeSites.clear();
    // A key left here would count as already loaded in the next game, and its sites would get no
    // load call from the window change.
    loadedKeys.clear();
    if (listening) {
        if (const Ref<GridStreamingManager> streaming = GridStreamingManager::Instance()) {
            streaming->RemoveWindowListener({this, &JobSiteRegistry::OnStreamWindowChanged});
        }
        listening = false;
    }
    co_await WaitOneFrame();
}

// ---- Look-ups -----------------------------------------------------------------------------------------------------

Ref<JobSite> JobSiteRegistry::FindSite(std::string_view name, bool allowReserved) {
    const Ref<JobSiteRegistry> registry = Instance();
    if (!registry) {
        return nullptr;
    }
    if (const auto found = registry->byName.find(name); found != registry->byName.end()) {
        const Ref<JobSite>& site = found->second;
        // A name that is filed settles the search: a reserved site that is not allowed gives null,
        // without a look at the other sites.
        return site && site->IsReserved() && !allowReserved ? Ref<JobSite>() : site;
    }
    // A reserved site that shows nothing is not registered at the start, so it is missing from
    // `byName` and can only be found among all placed sites.
    if (!allowReserved) {
        return nullptr;
    }
    for (const Ref<JobSite>& site : registry->sites) {
        if (site && site->name == name) {
            return site;
        }
    }
    return nullptr;
}

std::vector<Ref<JobSite>> JobSiteRegistry::Filter(const std::vector<Ref<JobSite>>& list,
                                                  const std::vector<std::int32_t>* allowedAreas,
                                                  bool wantGround) const {
    // Null entries are dropped here, and both pick passes depend on that: they use their
    // candidates without a test.
    std::vector<Ref<JobSite>> kept;
    // A null list and an empty one both mean that every area will do. Reserved sites are then not
    // dropped by the area test either, so the first pass has to deal with them itself.
    const bool byArea = allowedAreas != nullptr && !allowedAreas->empty();
    for (const Ref<JobSite>& site : list) {
        if (!site) {
            continue;
        }
        if (byArea && (site->IsReserved() ||
                       std::find(allowedAreas->begin(), allowedAreas->end(), site->areaId) == allowedAreas->end())) {
            continue;
        }
        if (site->preparesGround == wantGround) {
            kept.push_back(site);
        }
    }
    return kept;
}

// Returns a free site whenever the candidates hold one, else null. Luck decides first: with 3
// candidates there is one draw and up to 6 more. The scan below covers the case where the draws
// keep missing.
Ref<JobSite> JobSiteRegistry::PickFirstPass(std::vector<Ref<JobSite>> candidates) const {
    if (candidates.empty()) {
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(candidates.size());
    Ref<JobSite> pick = candidates[static_cast<std::size_t>(Random::Range(0, count))];
    // A reserved site ends the drawing as a free one does, but it is not returned; the scan then
    // chooses instead.
    for (std::int32_t again = 0;
         again < 2 * count && pick->state != JobSiteState::Free && pick->state != JobSiteState::Reserved; ++again) {
        pick = candidates[static_cast<std::size_t>(Random::Range(0, count))];
    }
    if (pick->state == JobSiteState::Free) {
        return pick;
    }
    // The scan keeps the last match: with A free, B active and C free, draws that hit only B end
    // in C.
    Ref<JobSite> lastFree;
    for (const Ref<JobSite>& site : candidates) {
        if (site->state == JobSiteState::Free) {
            lastFree = site;
        }
    }
    return lastFree;
}

// Any site that no mission is working on will do, so a completed one can be taken again. Two
// random draws are made, and if both hit active sites, the last candidate that is not active is
// taken.
Ref<JobSite> JobSiteRegistry::PickSecondPass(std::vector<Ref<JobSite>> candidates) const {
    if (candidates.empty()) {
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(candidates.size());
    Ref<JobSite> pick = candidates[static_cast<std::size_t>(Random::Range(0, count))];
    if (pick->state == JobSiteState::Active) {
        pick = candidates[static_cast<std::size_t>(Random::Range(0, count))];
        if (pick->state == JobSiteState::Active) {
            for (const Ref<JobSite>& site : candidates) {
                if (site->state != JobSiteState::Active) {
                    pick = site;
                }
            }
        }
    }
    // Still active here means that the scan found no other, so all candidates are active.
    if (pick->state == JobSiteState::Active) {
        Log::Info("every job site of the size is taken by a mission");
        return nullptr;
    }
    return pick;
}

Ref<JobSite> JobSiteRegistry::FindRandomFreeSite(std::int32_t category, IntPoint size,
                                                 const std::vector<std::int32_t>* allowedAreas, bool wantGround) {
    // Category 0 counts as no category and is refused before any look-up.
    if (category == 0) {
        Log::Error("a job site was asked for without a mission category");
        return nullptr;
    }
    const Ref<JobSiteRegistry> registry = Instance();
    if (!registry) {
        return nullptr;
    }
    // A forced site skips the random choice and the test of the allowed areas. If it is missing or
    // does not fit, the error is logged and the normal choice goes on below.
    if (registry->forceSite) {
        const Ref<JobSite> forced = FindSite(registry->forcedSiteName, false);
        if (!forced) {
            Log::Error("the forced job site {} does not exist", registry->forcedSiteName);
        } else if (forced->IsReserved() || forced->category != category || forced->GetSize() != size ||
                   forced->preparesGround != wantGround) {
            Log::Error("the forced job site {} does not fit the mission", registry->forcedSiteName);
        } else {
            Log::Info("the forced job site {} is taken", forced->name);
            return forced;
        }
    }
    const auto byCategory = registry->byCategorySize.find(category);
    // Stays null when either the category or the size is unknown; the code after the first pass
    // tells the two apart.
    const std::vector<Ref<JobSite>>* sized = nullptr;
    if (byCategory != registry->byCategorySize.end()) {
        // Width and length are matched in order, so a request for 50 x 75 does not find a site of
        // 75 x 50.
        if (const auto found = byCategory->second.find({size.x, size.y}); found != byCategory->second.end()) {
            sized = &found->second;
        }
    }
    if (sized != nullptr) {
        if (Ref<JobSite> found = registry->PickFirstPass(registry->Filter(*sized, allowedAreas, wantGround))) {
            return found;
        }
    }
    Log::Info("no free job site of category {}; a finished one is taken again", category);
    if (byCategory == registry->byCategorySize.end()) {
        return nullptr;
    }
    if (sized == nullptr) {
        std::string areas;
        if (allowedAreas != nullptr) {
            for (const std::int32_t area : *allowedAreas) {
                // The separator goes before every area but the first: areas 1 and 3 give "1, 3".
                areas += areas.empty() ? fmt::format("{}", area) : fmt::format("{}{}", kAreaSeparator, area);
            }
        }
        Log::Error("no job site of {} x {} m serves category {} (areas {})", size.x, size.y, category, areas);
        return nullptr;
    }
    return registry->PickSecondPass(registry->Filter(*sized, allowedAreas, wantGround));
}

// ---- The save -----------------------------------------------------------------------------------------------------

std::vector<JobSiteRecord> JobSiteRegistry::BuildSaveRecords() const {
    std::vector<JobSiteRecord> records;
    records.reserve(registered.size());
    // Only registered sites are saved; a reserved site still waiting unregistered leaves no
    // record.
    for (const Ref<JobSite>& site : registered) {
        if (site) {
            records.push_back(site->ToRecord());
        }
    }
    return records;
}

void JobSiteRegistry::ApplySaveRecords(std::span<const JobSiteRecord> records) {
    // Walks a copy, so the loop stays valid should applying a record change the list of registered
    // sites. A site without a record keeps its state, and a record without a registered site is
    // ignored.
    for (const Ref<JobSite>& site : std::vector(registered)) {
        for (const JobSiteRecord& record : records) {
            if (site && record.name == site->name) {
                site->ApplyRecord(record);
            }
        }
    }
}

void JobSiteRegistry::ReadSaveSection() {
    // With nothing stored the sites keep their states. Records reach registered sites only, so
    // `StartGame` has to come first.
    if (const auto stored = SaveFileStore::ReadSectionValue<std::vector<JobSiteRecord>>(SaveSection::JobSites)) {
        ApplySaveRecords(*stored);
    }
}

// ---- Streaming ------------------------------------------------------------------------------------------------------

bool JobSiteRegistry::IsStreamKeyLoaded(std::int32_t key) const {
    const Ref<GridStreamingManager> streaming = GridStreamingManager::Instance();
    const GridStreamer* grid = streaming ? streaming->GetGridStreamer() : nullptr;
    // Without a streaming manager or a grid every cell counts as loaded, so sites show their
    // content at once.
    return grid == nullptr || grid->IsInWindow(CellOfKey(key));
}

// Compares the window with `loadedKeys`, so a cell gets one call when it enters and one when it
// leaves, and none while it stays. Only cells in which a site was registered are looked at.
void JobSiteRegistry::OnStreamWindowChanged() {
    for (const auto& [key, keyed] : byStreamKey) {
        const bool was = std::find(loadedKeys.begin(), loadedKeys.end(), key) != loadedKeys.end();
        const bool now = IsStreamKeyLoaded(key);
        if (now && !was) {
            loadedKeys.push_back(key);
            OnStreamCellLoaded(key);
        } else if (!now && was) {
            std::erase(loadedKeys, key);
            OnStreamCellUnloaded(key);
        }
    }
}

void JobSiteRegistry::OnStreamCellLoaded(std::int32_t key) {
    const auto found = byStreamKey.find(key);
    if (found == byStreamKey.end()) {
        return;
    }
    // The list is copied, as loading may lead to sites being registered or removed while the loop
    // runs.
    for (const Ref<JobSite>& site : std::vector(found->second)) {
        if (site) {
            site->LoadContent(site->state);
            site->RefreshObjects();
        }
    }
}

void JobSiteRegistry::OnStreamCellUnloaded(std::int32_t key) {
    const auto found = byStreamKey.find(key);
    if (found == byStreamKey.end()) {
        return;
    }
    for (const Ref<JobSite>& site : std::vector(found->second)) {
        if (site) {
            // Only the scenery goes; the site's objects are not refreshed here.
            site->UnloadContent(site->state);
        }
    }
}

// ---- Developer markers --------------------------------------------------------------------------------------------

void JobSiteRegistry::SetDebugMarkers(bool on) {
    // Without this test, switching on twice would create a second set of markers over the first.
    if (debugMarkersOn == on) {
        return;
    }
    debugMarkersOn = on;
    if (!on) {
        for (const Ref<GameObject>& marker : debugMarkers) {
            // A marker may already have been destroyed by other means.
            if (marker) {
                Destroy(marker);
            }
        }
        debugMarkers.clear();
        return;
    }
    // Markers are made for the sites registered at this moment and placed once; a site registered
    // later gets its marker only after switching off and on again.
    for (const Ref<JobSite>& site : registered) {
        if (!site) {
            continue;
        }
        GameObject& marker = GameObject::Create(site->name, &GetTransform());
        marker.GetTransform().SetPosition(site->GetTransform().Position());
        // With no maker set, the marker stays a plain object that carries just the site's name.
        if (IJobSiteMarkers* maker = hooks->markers) {
            maker->Decorate(marker, site->name);
        }
        debugMarkers.emplace_back(&marker);
    }
}

void JobSiteRegistry::ToggleDebugMarkers() {
    if (const Ref<JobSiteRegistry> registry = Instance()) {
        registry->SetDebugMarkers(!registry->debugMarkersOn);
    }
}

SITEWORK_COMPONENT(JobSiteRegistry);

} // namespace sitework

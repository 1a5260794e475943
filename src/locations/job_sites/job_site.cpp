// A rectangular plot of the world, a whole number of 25 m ground tiles wide and long, where a mission takes place.
#include "locations/job_sites/job_site.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/primitives.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/async_operation.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "ground/render/ground_layer_renderer.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "ground/tiles/ground_tile_table.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/i_site_exclusions.h"
#include "locations/job_sites/job_site_registry.h"
#include "locations/job_sites/site_object.h"
#include "world/area_textures/area_baker.h"
#include "world/environment/environment_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// The scenery of the sites lies in this folder: idle and works by the site's name, results by what was built.
constexpr std::string_view kContentFolder = "jobsites";
constexpr std::string_view kResultFolder = "jobsites/results";
constexpr std::string_view kSeparator = "_";
/// A finished plot whose mission left no result of its own shows the plain one of its size.
constexpr std::string_view kSizedResultPrefix = "plot_";
// A plot of 50 by 75 m without a result of its own asks for "plot_50x75" in the results folder.
// The numbers are the site's own width and length, so a plot turned by 90 degrees still uses the
// same name.
constexpr std::string_view kSizedResultBetween = "x";
constexpr std::string_view kPrefabSuffix = ".prefab.yaml";

/// The cell size of the ground, in metres.
constexpr float kCellSize = GroundTileTable::kCellSize;
/// The grid's base tile of a new site tile: its ground type, and whether it reads a backup.
constexpr std::uint8_t kSiteGroundType = 1;
constexpr bool kFromBackup = false;
/// Degrees of a quarter turn.
constexpr std::int32_t kQuarterTurn = 90;
constexpr std::int32_t kFullTurn = 360;
constexpr float kDebugCubeScale = 0.1f;

// Serves the log only. The last return catches a value outside the enumeration, for instance one
// that was converted from a number.
const char* StateName(JobSiteState state) {
    switch (state) {
    case JobSiteState::Free: return "free";
    case JobSiteState::Active: return "active";
    case JobSiteState::Completed: return "completed";
    case JobSiteState::Reserved: return "reserved";
    }
    return "unknown";
}

} // namespace

void SiteOutline::DescribeFields(FieldTable<SiteOutline>& fields) {
    fields.Add("points", &SiteOutline::points);
}

void JobSite::DescribeFields(FieldTable<JobSite>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("name", &JobSite::name);
    fields.Add("state", &JobSite::state);
    fields.Add("keepIdleContentWhenReserved", &JobSite::keepIdleContentWhenReserved);
    fields.Add("category", &JobSite::category);
    fields.Add("width", &JobSite::width);
    fields.Add("length", &JobSite::length);
    fields.Add("preparesGround", &JobSite::preparesGround);
    fields.Add("areaId", &JobSite::areaId);
    fields.Add("freeIfResultMissing", &JobSite::freeIfResultMissing);
    fields.Add("groundOption", &JobSite::groundOption);
    fields.Add("siteObjects", &JobSite::siteObjects);
    fields.Add("showObjectsWhenFree", &JobSite::showObjectsWhenFree);
    fields.Add("resultName", &JobSite::resultName);
    fields.Add("groundTexture", &JobSite::groundTexture);
    fields.Add("streamTag", &JobSite::streamTag);
    fields.Add("releaseSites", &JobSite::releaseSites);
    fields.Add("disableWhenCompleted", &JobSite::disableWhenCompleted);
    fields.Add("cargoOutlines", &JobSite::cargoOutlines);
    fields.Add("spawnPoses", &JobSite::spawnPoses);
}

// ---- Geometry -------------------------------------------------------------------------------------------------------

std::int32_t JobSite::GetNormalizedYaw() const {
    const auto yaw = static_cast<std::int32_t>(GetTransform().EulerAngles().y);
    // The remainder keeps the sign of the angle in C++, so a turn is added and the remainder taken
    // again: -90 gives -90, then 270, and 450 gives 90.
    return ((yaw % kFullTurn) + kFullTurn) % kFullTurn;
}

bool JobSite::IsRotatedSideways() const {
    const std::int32_t yaw = GetNormalizedYaw();
    // Only 90 and 270 swap the sides of the plot. BuildLocation depends on this when it counts
    // tiles along the world's axes.
    return yaw == kQuarterTurn || yaw == 3 * kQuarterTurn;
}

std::array<Vector3, 4> JobSite::CornersBeyond(float margin) const {
    const Vector3 p = GetTransform().Position();
    // The half sizes grow by the margin on each side: a plot of 50 by 75 m with a margin of 25 has
    // 50 and 62.5. The corners run in order round the rectangle, beginning at the high x and high
    // z one, so neighbours in the array share an edge.
    const float w = static_cast<float>(width) / 2.0f + margin;
    const float l = static_cast<float>(length) / 2.0f + margin;
    return {p + Vector3(w, 0, l), p + Vector3(w, 0, -l), p + Vector3(-w, 0, -l), p + Vector3(-w, 0, l)};
}

std::array<Vector3, 4> JobSite::GetCorners() const {
    return CornersBeyond(0.0f);
}

std::array<Vector3, 4> JobSite::GetOuterCorners() const {
    return CornersBeyond(static_cast<float>(kTileSize));
}

// ---- The state pass -------------------------------------------------------------------------------------------------

void JobSite::SetState(JobSiteState newState, bool force) {
    // Only a repeated Reserved is skipped, and force overrules even that. Any other repeated state
    // runs the whole pass again, which ApplyRecord uses to put a loaded state into effect.
    if (state == JobSiteState::Reserved && newState == JobSiteState::Reserved && !force) {
        return;
    }
    const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance();
    if (preparesGround) {
        // Active lays the ground and Completed removes it together with its files. Free and
        // Reserved pass false twice: the tiles go, but the files stay for a later mission.
        RunGroundPass(newState == JobSiteState::Active, newState == JobSiteState::Completed);
        groundReady = false;
        if (newState == JobSiteState::Active) {
            if (registry) {
                // Subscribed before the direct call below, so that the call can end the
                // subscription at once when the tiles are already there.
                SubscribeUpdate(Ref<IUpdateChannel>(registry.Get()));
            }
            OnManagedUpdate();
        }
    } else {
        // With no ground to prepare there is nothing to wait for, so the site is ready as soon as
        // it is active.
        groundReady = newState == JobSiteState::Active;
    }

    if (newState == JobSiteState::Active) {
        if (registry) {
            registry->AddActive(*this);
        }
        BuildLocation();
    } else {
        RemoveLocation();
        if (registry) {
            registry->RemoveActive(*this);
        }
    }

    // The old state is kept for UnloadContent, which hides the scenery of a reserved site but
    // destroys that of the others. The new state has to be stored before RefreshObjects and the
    // loading of content, as both go by it.
    const JobSiteState oldState = state;
    UnloadContent(oldState);
    state = newState;
    Log::Info("the job site {} is {}", name, StateName(state));
    RefreshObjects();
    // The ground of the cell takes the shadows of the site's new scenery.
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        environment->QueueAreaBake(AreaBaker::CellOf(GetTransform().Position()));
    }

    if (newState == JobSiteState::Completed && !releaseSites.empty()) {
        Release();
        // A site that is disabled on completion ends here and shows no result scenery; LoadContent
        // holds to the same rule when it is called from elsewhere.
        if (disableWhenCompleted) {
            return;
        }
    }
    // Without a registry nobody would report the cell later, so the content is loaded at once.
    if (!registry || registry->IsStreamKeyLoaded(streamKey)) {
        LoadContent(state);
    }
    // Otherwise the content comes when the registry hears that the site's cell has loaded.
}

void JobSite::ApplyRecord(const JobSiteRecord& record) {
    if (record.state == JobSiteState::Active) {
        // A stored active site waits for the mission load to start it again.
        resultName = record.resultName;
        // The state from the record is not taken over; the pass runs with the state the site has.
        // A site that is already active keeps running and only gets the result's name.
        if (state != JobSiteState::Active) {
            SetState(state, false);
        }
    } else {
        // Both fields are set before the pass, because ContentPath builds the path of a finished
        // site from the result's name. SetState therefore finds the old and the new state equal.
        state = record.state;
        resultName = record.resultName;
        SetState(state, false);
    }
    // Needed for reserved sites: SetState returns early for them without force, so their objects
    // would otherwise keep the visibility they had before.
    RefreshObjects();
}

void JobSite::ResetRuntimeState() {
    // Must see the state before it is reset, since that decides whether scenery is hidden or
    // destroyed. The rest only clears what the site itself remembers; tiles and location are not
    // removed from their managers here.
    UnloadContent(state);
    state = JobSiteState::Free;
    location = nullptr;
    resultName.clear();
    groundReady = false;
    tileIndices.clear();
    tileKeys.clear();
    borrowedKeys.clear();
}

void JobSite::OnManagedUpdate() {
    // A tile made by the ground manager is read in full before it is handed out, so it is ready once it is there.
    const std::vector<GroundTile*> tiles = GetTiles();
    // With an empty list the test holds, so a site that uses no tiles counts as ready at the first
    // check.
    const bool ready = std::all_of(tiles.begin(), tiles.end(), [](const GroundTile* tile) { return tile != nullptr; });
    if (ready) {
        groundReady = true;
        UnsubscribeUpdate();
    }
}

// ---- Ground -----------------------------------------------------------------------------------------------------

void JobSite::RunGroundPass(bool create, bool discard) {
    // Whole tiles only: 50 by 75 m gives 2 by 3 with tiles of 25 m, and a remainder is cut off.
    // The key list is rebuilt in each pass and names every square of the plot, while tileIndices
    // carries over and names those in use.
    const std::int32_t nx = width / kTileSize;
    const std::int32_t nz = length / kTileSize;
    tileKeys.clear();
    if (width < kTileSize) {
        return;
    }
    GroundTileTable& table = GroundTileManager::Table();
    const Transform& transform = GetTransform();
    const float height = transform.Position().y;
    std::int32_t placedRows = 0;
    for (std::int32_t ix = 0; ix < nx; ++ix) {
        for (std::int32_t iz = 0; iz < nz && length >= kTileSize; ++iz) {
            // The middle of each square is taken through the site's transform, so position and
            // turn are both included before the world tile is looked up. A middle lies far from
            // the tile's edges, and small errors of rounding cannot move it to the neighbour.
            const Vector3 world = transform.TransformPoint(GroundTileTable::SiteSquareMiddle(nx, nz, ix, iz));
            const IntPoint index = IntPoint::CellOf(world.x, world.z, static_cast<float>(kTileSize));
            GroundTile* laid = table.GetRootByIndex(index.x, index.y);
            const bool inUse = std::ranges::find(tileIndices, index) != tileIndices.end();
            // Three outcomes when creating: a tile in use is left alone, one that is already laid
            // is borrowed, and a missing one is made. The latter two are both entered as in use.
            if (create && !inUse) {
                if (laid != nullptr) {
                    // The world's own ground lies there already (a plot laid into the scene for good): the site works
                    // on it as it stands, and making it anew would throw away what has not been saved yet.
                    borrowedKeys.push_back(index);
                } else {
                    GroundTile& made = table.CreateTile(index.x, index.y, GetNormalizedYaw(), !groundOption,
                                                        kSiteGroundType, kFromBackup, height);
                    if (auto* view = dynamic_cast<GroundLayerRenderer*>(made.GetTopTile().View())) {
                        view->SetGroundTexture(groundTexture);
                    }
                }
                // Keeps the list in the order of the walk, column by column: with 3 tiles per
                // column, the third tile of the second column goes to place 3 + 2 = 5. The limit
                // to the list's size matters because inserting beyond the end is not allowed.
                const auto at = static_cast<std::size_t>(iz + placedRows);
                tileIndices.insert(tileIndices.begin() + static_cast<std::ptrdiff_t>(std::min(at, tileIndices.size())),
                                   index);
            } else if (!create && IsBorrowedTile(index)) {
                // Borrowed ground goes back to the world as it is, files and all.
                std::erase(tileIndices, index);
                std::erase(borrowedKeys, index);
            } else if (!create && (inUse || laid == nullptr)) {
                if (inUse) {
                    // Only a tile that the site laid itself reaches this point, as borrowed ones
                    // were dealt with in the branch above. The file can be deleted even when the
                    // tile is not laid at the moment.
                    std::erase(tileIndices, index);
                    table.RemoveTile(index.x, index.y, false);
                }
                if (discard) {
                    // A finished site keeps none of the player's ground; a site given up keeps it for the next one.
                    table.DeleteTileFile(index.x, index.y);
                }
            }
            // A tile in use already stays as it is; one that another owner laid while the site did not use it is
            // none of the site's business.
            tileKeys.push_back(index);
        }
        placedRows += nz;
    }
    // The marks are set after the loop, when all tiles of the plot exist, because the border runs
    // across several of them.
    if (create) {
        MarkBorder();
    }
}

std::vector<GroundTile*> JobSite::GetTiles() const {
    const GroundTileTable& table = GroundTileManager::Table();
    std::vector<GroundTile*> tiles;
    tiles.reserve(tileIndices.size());
    for (const IntPoint& index : tileIndices) {
        // An entry may be null when its tile is not in the table. OnManagedUpdate waits on exactly
        // that, so the gaps are kept rather than dropped.
        tiles.push_back(table.GetRootByIndex(index.x, index.y));
    }
    return tiles;
}

bool JobSite::IsBorrowedTile(IntPoint index) const {
    return std::ranges::find(borrowedKeys, index) != borrowedKeys.end();
}

void JobSite::MarkBorder() {
    GroundTileTable& table = GroundTileManager::Table();
    const Transform& transform = GetTransform();
    const float halfWidth = static_cast<float>(width) / 2.0f;
    const float halfLength = static_cast<float>(length) / 2.0f;
    // Rounded to the nearest whole step, so that a quotient such as 49.9999 gives 50 cells and the
    // last one along the edge is not lost.
    const auto stepsAlong = [](float metres) { return static_cast<std::int32_t>(std::lround(metres / kCellSize)); };
    const auto mark = [&](const Vector3& local, std::int32_t depth) {
        const Vector3 world = transform.TransformPoint(local);
        // The border of a plot that is partly borrowed is marked only on its own tiles. The test
        // for an empty list first saves the search per cell on the usual plot.
        if (!borrowedKeys.empty() &&
            IsBorrowedTile(IntPoint::CellOf(world.x, world.z, static_cast<float>(kTileSize)))) {
            return; // the world's ground keeps its own cells
        }
        table.SetCellFlagsAt(kCellHeightCap, false, world);
        // The outer rows get a second flag on top of the height cap; further in only the cap
        // applies.
        if (depth < kNoGroundRows) {
            table.SetCellFlagsAt(kCellNoGround, false, world);
        }
    };
    // Along the edges at z = +-length/2 and at x = +-width/2, five rows deep inward.
    const std::int32_t alongX = stepsAlong(static_cast<float>(width));
    const std::int32_t alongZ = stepsAlong(static_cast<float>(length));
    for (std::int32_t depth = 0; depth < kBorderRows; ++depth) {
        const float inset = static_cast<float>(depth) * kCellSize;
        for (std::int32_t i = 0; i < alongX; ++i) {
            // Half a cell is added so that the point lies in the middle of its cell and not on the
            // line between two. With cells of 0.5 m and a width of 50 m, the first point is at
            // -24.75.
            const float x = -halfWidth + (static_cast<float>(i) + 0.5f) * kCellSize;
            // Each row is laid on both opposite edges at once and moves inward with the depth.
            // Cells in the corners are met by both loops and marked twice, with the same flags for
            // the cap.
            mark({x, 0.0f, halfLength - inset - kCellSize * 0.5f}, depth);
            mark({x, 0.0f, -halfLength + inset + kCellSize * 0.5f}, depth);
        }
        for (std::int32_t i = 0; i < alongZ; ++i) {
            const float z = -halfLength + (static_cast<float>(i) + 0.5f) * kCellSize;
            mark({halfWidth - inset - kCellSize * 0.5f, 0.0f, z}, depth);
            mark({-halfWidth + inset + kCellSize * 0.5f, 0.0f, z}, depth);
        }
    }
}

// ---- The location -------------------------------------------------------------------------------------------------

void JobSite::BuildLocation() {
    // The location counts its tiles along the world's axes, so a quarter turn swaps the sides: 50
    // by 75 m is 2 by 3 tiles unturned and 3 by 2 at 90 degrees.
    const bool sideways = IsRotatedSideways();
    const std::int32_t cellsX = (sideways ? length : width) / kTileSize;
    const std::int32_t cellsZ = (sideways ? width : length) / kTileSize;
    location = LocationManager::CreateRectLocation(name, LocationKind::JobSite, cellsX, cellsZ, &spawnPoses,
                                                   kLocationTrackFlags, false, GetTransform().Position(),
                                                   kLocationHeightRange, false);
    // Slots that the location already has are kept. Otherwise those of all outlines are gathered
    // into one list first and then handed over together; outlines without points add nothing.
    if (location && !location->HasCargoSlots()) {
        std::vector<CargoSlot> slots;
        for (const SiteOutline& outline : cargoOutlines) {
            if (!outline.points.empty()) {
                std::vector<CargoSlot> more = location->BuildSlotsForOutline(outline.points);
                slots.insert(slots.end(), more.begin(), more.end());
            }
        }
        location->cargoSlots = std::move(slots);
    }
}

void JobSite::RemoveLocation() {
    // The location's own name is preferred; when the site holds none, for example after
    // ResetRuntimeState, its own name is used, under which BuildLocation created it. With neither
    // a location nor a manager there is nothing to remove.
    if (location || LocationManager::Instance()) {
        LocationManager::RemoveLocation(location ? std::string_view(location->name) : std::string_view(name));
    }
    location = nullptr;
}

// ---- Scenery ------------------------------------------------------------------------------------------------------

std::int32_t JobSite::VariantOf(JobSiteState forState) const {
    // The numbers index the suffixes in ContentPath, so both have to be changed together. A
    // reserved site shows its idle scenery only when it is set to keep it.
    switch (forState) {
    case JobSiteState::Free: return 0;
    case JobSiteState::Active: return 1;
    case JobSiteState::Completed: return 2;
    case JobSiteState::Reserved: return keepIdleContentWhenReserved ? 0 : kNoVariant;
    }
    return kNoVariant;
}

// Expects a real variant; LoadContent sorts out kNoVariant beforehand, which would be no valid
// index here. A site named "mill" gives "jobsites/mill_idle" for variant 0 and
// "jobsites/mill_works" for 1.
std::string JobSite::ContentPath(std::int32_t variant) const {
    static constexpr std::array<std::string_view, kVariantCount> kSuffixes{"idle", "works", "result"};
    if (variant == 2) {
        const std::string named = fmt::format("{}/{}", kResultFolder, resultName);
        // The file itself is looked for, so a result whose scenery does not exist falls back to
        // the plain plot of its size.
        if (!resultName.empty() && Resources::FindFile(named + std::string(kPrefabSuffix))) {
            return named;
        }
        return fmt::format("{}/{}{}{}{}", kResultFolder, kSizedResultPrefix, width, kSizedResultBetween, length);
    }
    return fmt::format("{}/{}{}{}", kContentFolder, name, kSeparator, kSuffixes[static_cast<std::size_t>(variant)]);
}

void JobSite::LoadContent(JobSiteState forState) {
    const std::int32_t variant = VariantOf(forState);
    if (variant == kNoVariant || (forState == JobSiteState::Completed && disableWhenCompleted)) {
        return;
    }
    // Scenery that UnloadContent hid while the site was reserved is shown again without loading,
    // provided it is the variant now wanted.
    if (scenery && sceneryVariant == variant) {
        scenery->SetActive(true);
        return;
    }
    if (loadingVariant == variant) {
        return; // already on its way
    }
    const std::string path = ContentPath(variant);
    if (!Resources::FindFile(path + std::string(kPrefabSuffix))) {
        // SetState comes back into LoadContent with the free state, whose variant is 0, so this
        // branch is not taken a second time.
        if (variant == 2 && freeIfResultMissing) {
            SetState(JobSiteState::Free, false);
        }
        return;
    }
    // Set before the routine starts, because LoadRoutine compares it to tell whether its result is
    // still wanted.
    loadingVariant = variant;
    StartCoroutine(LoadRoutine(variant, path));
}

// The path is taken by value because the routine outlives the call: a reference to the caller's
// local string would dangle after the first wait.
Routine JobSite::LoadRoutine(std::int32_t variant, std::string path) {
    const PrefabRequest request = Resources::LoadPrefabAsync(path);
    while (!request.IsDone()) {
        co_await NextFrame();
    }
    const Ref<GameObject> prefab = request.Result();
    // Both tests are needed to pass: the request must be the latest one, and the present state
    // must still call for this variant. When the site has moved on, loadingVariant is left alone,
    // as it may belong to a newer request.
    const bool current = loadingVariant == variant && VariantOf(state) == variant;
    if (!current) {
        // The site moved on while it loaded: the scenery is not shown.
        co_return;
    }
    loadingVariant = kNoVariant;
    if (!prefab) {
        if (variant == 2 && freeIfResultMissing) {
            SetState(JobSiteState::Free, false);
        }
        co_return;
    }
    ShowScenery(prefab, variant);
}

void JobSite::ShowScenery(const Ref<GameObject>& prefab, std::int32_t variant) {
    // Scenery of another variant can still be there, such as the hidden idle one of a site that
    // was reserved, and it makes way before the new one is placed.
    if (scenery) {
        Destroy(scenery);
    }
    // The scenery stands on the site, turned with it.
    scenery = Instantiate(prefab, Ref<Transform>(&GetTransform()));
    scenery->GetTransform().SetLocalPosition(Vector3());
    scenery->GetTransform().SetLocalRotation(Quaternion::Identity());
    sceneryVariant = variant;
    // The scenery comes a frame or more after the switch of state: the ground of the cell takes its shadows now.
    if (const Ref<EnvironmentController> environment = EnvironmentController::Instance()) {
        environment->QueueAreaBake(AreaBaker::CellOf(GetTransform().Position()));
    }
}

void JobSite::UnloadContent(JobSiteState oldState) {
    // Done before the test for scenery, so that a load still under way is called off even when
    // nothing is shown yet.
    loadingVariant = kNoVariant;
    if (!scenery) {
        return;
    }
    if (oldState == JobSiteState::Reserved) {
        // A reserved site keeps what it loaded, hidden, for when it is freed.
        scenery->SetActive(false);
        return;
    }
    Destroy(scenery);
    scenery = nullptr;
    // Reset along with the pointer, so that the variant does not outlast the scenery it describes.
    sceneryVariant = kNoVariant;
}

// ---- Objects ------------------------------------------------------------------------------------------------------

void JobSite::RefreshObjects() {
    // Reserved and completed sites hide their objects. The same condition is repeated for linked
    // sites further down and has to be kept alike.
    const bool show = state == JobSiteState::Active || (state == JobSiteState::Free && showObjectsWhenFree);
    ISiteExclusions* exclusions = JobSiteRegistry::GetExclusions();
    if (show) {
        // Two passes: all objects are switched on before the first bounds are read, so the
        // exclusions are taken from objects that are active.
        for (const Ref<SiteObject>& object : siteObjects) {
            if (object) {
                object->GetGameObject().SetActive(true);
            }
        }
        for (const Ref<SiteObject>& object : siteObjects) {
            if (object && object->collider && exclusions) {
                exclusions->AddExclusion(areaId, object->collider->GetBounds());
            }
        }
        return;
    }
    for (const Ref<SiteObject>& object : siteObjects) {
        if (!object) {
            Log::Warning("the job site {} lists an object that is gone", name);
            continue;
        }
        bool needed = false;
        // An object can serve several sites. It stays on, with its exclusion, as long as one
        // linked site would show it.
        if (object->checkLinkedSites) {
            for (const Ref<JobSite>& linked : object->linkedSites) {
                needed = needed || (linked && (linked->state == JobSiteState::Active ||
                                               (linked->state == JobSiteState::Free && linked->showObjectsWhenFree)));
            }
        }
        if (needed) {
            continue;
        }
        // The exclusion is withdrawn while the object is still as it was, and only then is the
        // object switched off, the reverse of the order used for showing.
        if (object->collider && exclusions) {
            exclusions->RemoveExclusion(areaId, object->collider->GetBounds());
        }
        object->GetGameObject().SetActive(false);
    }
}

void JobSite::HideAllObjects() {
    // Hides without regard to the state or to linked sites, and leaves the exclusions as they are;
    // RefreshObjects is the one that keeps them in step.
    for (const Ref<SiteObject>& object : siteObjects) {
        if (object) {
            object->GetGameObject().SetActive(false);
        }
    }
}

// ---- Release --------------------------------------------------------------------------------------------------------

void JobSite::Release() {
    if (disableWhenCompleted) {
        SetEnabled(false);
    }
    const Ref<JobSiteRegistry> registry = JobSiteRegistry::Instance();
    for (const std::string& siteName : releaseSites) {
        const Ref<JobSite> site = JobSiteRegistry::FindSite(siteName, true);
        // Only reserved sites are freed. One that is already free, active or completed keeps its
        // state, so naming it in several lists does no harm.
        if (!site || !site->IsReserved()) {
            continue;
        }
        Log::Info("the job site {} frees {}", name, siteName);
        if (registry) {
            // Registered and enabled before the change of state, because SetState asks the
            // registry whether the site's cell is loaded and then brings in the idle content.
            registry->Register(*site);
        }
        site->SetEnabled(true);
        site->SetState(JobSiteState::Free, true);
    }
}

void JobSite::CreateDebugCube(float x, float y, float z) {
    GameObject& cube = CreatePrimitive(PrimitiveType::Cube);
    cube.GetTransform().SetParent(&GetTransform(), false);
    // The position is set in world coordinates after the parent, so the arguments are not relative
    // to the site, while the scale is.
    cube.GetTransform().SetPosition({x, y, z});
    cube.GetTransform().SetLocalScale({kDebugCubeScale, kDebugCubeScale, kDebugCubeScale});
    // The cube is only a marker; without its collider it gets in the way of neither machines nor
    // rays.
    if (const Ref<Collider> collider = cube.GetComponent<Collider>()) {
        Destroy(collider);
    }
}

SITEWORK_COMPONENT(JobSite);

} // namespace sitework

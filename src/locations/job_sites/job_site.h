/// A rectangular plot of the world, a whole number of 25 m ground tiles wide and long, where a mission takes place.
/// While free it shows its idle scenery; when a mission starts on it, it creates the plot's diggable ground tiles, a
/// job-site `Location` with cargo slots and spawn poses for the mission, and its construction scenery; once the
/// mission is done it shows the result the mission built; a reserved site waits until another site releases it.
/// It lives under the `JobSiteRegistry`, which files it and passes it the streaming of its grid cell.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/containers/int_point.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/math/pose_value.h"
#include "locations/job_sites/job_site_record.h"
#include "locations/job_sites/job_site_state.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class GroundTile;
class Location;
class SiteObject;
class Texture2D;

/// An outline on the site whose grid points become cargo slots of the site's location.
struct SiteOutline {
    std::vector<Vector3> points;

    static void DescribeFields(FieldTable<SiteOutline>& fields);
};

class JobSite final : public ManagedBehaviour {
public:
    /// Metres: the side of one ground tile, the unit of a site's size.
    static constexpr std::int32_t kTileSize = 25;
    /// The scenery shown in each state: 0 idle (free, and reserved when it keeps its idle scenery), 1 the works
    /// (active), 2 the result (completed).
    static constexpr std::int32_t kVariantCount = 3;
    static constexpr std::int32_t kNoVariant = -1;
    /// Metres inside each edge of the plot whose cells are capped, so that nothing is heaped over the border.
    static constexpr std::int32_t kBorderRows = 5;
    /// The outermost rows of the border, drawn as no ground, where the plot meets the world.
    static constexpr std::int32_t kNoGroundRows = 2;
    /// Flags of the site's location: it tracks both machines and cargo.
    static constexpr std::int32_t kLocationTrackFlags = 3;
    static constexpr float kLocationHeightRange = 10.0f;

    std::string name = "JobSite";
    JobSiteState state = JobSiteState::Free;
    bool keepIdleContentWhenReserved = true;
    /// The mission category the site serves.
    std::int32_t category = 0;
    /// Metres along the site's own x and z, multiples of 25.
    std::int32_t width = kTileSize;
    std::int32_t length = kTileSize;
    /// Activation makes the plot's ground tiles, and the mission waits for them; also a selection filter.
    bool preparesGround = true;
    /// Stage area 1 to 4 of the site.
    std::int32_t areaId = 0;
    bool freeIfResultMissing = true;
    /// Handed, negated, to the ground tile creation: whether a new tile starts from its built-in default.
    bool groundOption = false;
    std::vector<Ref<SiteObject>> siteObjects;
    bool showObjectsWhenFree = false;
    std::string resultName;
    std::shared_ptr<Texture2D> groundTexture;
    /// A second number the site's content carries beside its stream key.
    std::int32_t streamTag = 0;
    /// Names of reserved sites that become free when this one is completed.
    std::vector<std::string> releaseSites;
    bool disableWhenCompleted = false;
    std::vector<SiteOutline> cargoOutlines;
    std::vector<PoseValue> spawnPoses;

    static void DescribeFields(FieldTable<JobSite>& fields);

    /// The whole state pass: ground, location, scenery and objects. Reserved again without `force` does nothing.
    void SetState(JobSiteState newState, bool force);
    void ApplyRecord(const JobSiteRecord& record);
    JobSiteRecord ToRecord() const { return {name, state, resultName}; }
    /// Shows the scenery of the state, loading it first when it is not at hand.
    void LoadContent(JobSiteState forState);
    /// The scenery of the state goes.
    void UnloadContent(JobSiteState oldState);
    /// Shows or hides the site's objects as the state asks.
    void RefreshObjects();
    void HideAllObjects();

    IntPoint GetSize() const { return {width, length}; }
    bool IsSelectable() const { return state != JobSiteState::Reserved; }
    bool IsReserved() const { return state == JobSiteState::Reserved; }
    bool HasReleaseSites() const { return !releaseSites.empty(); }
    bool IsRotatedSideways() const;
    /// The yaw in whole degrees, 0 to 359.
    std::int32_t GetNormalizedYaw() const;
    /// The plot's corners, not turned with the site.
    std::array<Vector3, 4> GetCorners() const;
    /// The same, 25 m further out.
    std::array<Vector3, 4> GetOuterCorners() const;
    /// Back to free with nothing loaded, for the next game.
    void ResetRuntimeState();
    /// A small cube at the point, for finding one's way about the site.
    void CreateDebugCube(float x, float y, float z);

    Ref<Location> GetLocation() const { return location; }
    const std::vector<IntPoint>& GetTileKeys() const { return tileKeys; }
    /// The root tiles the site works on, in their order, as they stand now (a tile read anew is the new one).
    std::vector<GroundTile*> GetTiles() const;
    /// Whether the tile at the index was laid by the world's own ground before the site needed it: the site works
    /// on such a tile but never removes it, deletes its files or marks its border.
    bool IsBorrowedTile(IntPoint index) const;
    bool IsGroundReady() const { return groundReady; }
    /// The streaming cell the site lies in, by the registry's key.
    std::int32_t GetStreamKey() const { return streamKey; }
    void SetStreamKey(std::int32_t key) { streamKey = key; }
    /// The scenery on show, and which of the three it is.
    Ref<GameObject> GetScenery() const { return scenery; }
    std::int32_t GetSceneryVariant() const { return sceneryVariant; }
    /// The variant of a state, or `kNoVariant`.
    std::int32_t VariantOf(JobSiteState forState) const;
    /// The resource path of a variant's scenery.
    std::string ContentPath(std::int32_t variant) const;

protected:
    void OnManagedUpdate() override;

private:
    /// The plot's corners pushed `margin` metres out on every side, not turned with the site.
    std::array<Vector3, 4> CornersBeyond(float margin) const;
    void RunGroundPass(bool create, bool discard);
    void MarkBorder();
    void BuildLocation();
    void RemoveLocation();
    void Release();
    Routine LoadRoutine(std::int32_t variant, std::string path);
    void ShowScenery(const Ref<GameObject>& prefab, std::int32_t variant);

    std::vector<IntPoint> tileKeys;
    /// The tiles the site works on, by index: a tile that is read anew (a stage going back to its start) is looked up
    /// again rather than held.
    std::vector<IntPoint> tileIndices;
    /// Those of them that the site found laid and did not make.
    std::vector<IntPoint> borrowedKeys;
    Ref<Location> location;
    bool groundReady = false;
    std::int32_t streamKey = 0;
    Ref<GameObject> scenery;
    std::int32_t sceneryVariant = kNoVariant;
    /// The variant a load is under way for.
    std::int32_t loadingVariant = kNoVariant;
};

} // namespace sitework

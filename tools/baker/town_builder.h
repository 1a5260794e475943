/// Builds a town from its description: the ground and the sites' pads, the roads, the sites' buildings, the houses,
/// lamps, fences, trees and what is strewn on the ground, each into the cell where it stands, near and far.
#pragma once

#include "baker/town_layout.h"
#include "data/world/camera_block.h"
#include "engine/rendering/models/mesh_builder.h"
#include "engine_api/math/bounds.h"
#include "engine_api/math/color.h"
#include "engine_api/rendering/mesh.h"
#include "world/instancing/instanced_prop_cell_data.h"
#include "world/streaming/collider_proxy_record.h"
#include "world/streaming/effect_object_record.h"
#include "world/streaming/kind_marker_record.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sitework::baker {

/// A rectangle on the ground: its middle, the unit direction of its length, and its half length and half width.
struct GroundRectangle {
    Vector2 middle;
    Vector2 along;
    Vector2 half;

    /// Whether the two overlap, by the separating axes of their sides.
    bool Overlaps(const GroundRectangle& other) const {
        const Vector2 axes[] = {along, Vector2::Perpendicular(along), other.along, Vector2::Perpendicular(other.along)};
        const Vector2 apart = other.middle - middle;
        auto reach = [](const GroundRectangle& rectangle, Vector2 axis) {
            return rectangle.half.x * std::abs(Vector2::Dot(rectangle.along, axis)) +
                   rectangle.half.y * std::abs(Vector2::Dot(Vector2::Perpendicular(rectangle.along), axis));
        };
        return std::all_of(std::begin(axes), std::end(axes), [&](Vector2 axis) {
            return std::abs(Vector2::Dot(apart, axis)) < reach(*this, axis) + reach(other, axis);
        });
    }
};

/// What the baker collects for one cell.
struct CellBuild {
    engine::MeshBuilder ground;
    engine::MeshBuilder buildings;
    engine::MeshBuilder far;
    std::vector<ColliderProxyRecord> colliders;
    /// What only the camera keeps out of: the houses' roofs.
    std::vector<CameraBlock> cameraBlocks;
    std::vector<KindMarkerRecord> props;
    /// The effects that the environment places from its pool: the chimneys' smoke.
    std::vector<EffectObjectRecord> effects;
    /// The instanced props, and their far stand-ins, which the renderer leaves out near the camera.
    InstancedPropCellData instanced;
    engine::MeshBuilder instancedFar;
    bool hasInstanced = false;
    std::vector<Matrix4x4> grass;
    std::vector<Matrix4x4> stones;
    std::vector<AmbientEmitterSettings> sounds;
};

/// A rectangle of the ground, from its low corner to its high one.
struct LandArea {
    Vector2 min;
    Vector2 max;
};

/// A square of the ground tiles' grid wholly on a building plot's pad, where a job may lay its tile: the pad and the
/// land are left open there, and the square's pad is a mesh of its own, which the game hides while the tile lies there.
struct GroundCover {
    IntPoint tile;
    Vector2 min;
    Vector2 max;
    /// The cell of the plot's pad, with whose ground the cover streams.
    IntPoint cell;
    /// Where the land is left out: the square and the ring of the pad round it, as far as the pad goes.
    Vector2 holeMin;
    Vector2 holeMax;
    engine::MeshBuilder mesh;
};

/// The buildings, colliders and camera blocks of one company site.
struct SiteBuild {
    engine::MeshBuilder buildings;
    std::vector<ColliderProxyRecord> colliders;
    /// What only the camera keeps out of: the filling station's canopy.
    std::vector<CameraBlock> cameraBlocks;
};

/// Builds the town of a description once, then holds what each cell, cover and company site has.
class TownBuilder {
public:
    explicit TownBuilder(Town town);

    /// Whether a yard, a dig, a depot, a supplier or a building plot has its middle in the cell: it sounds of work.
    bool HoldsWorkSite(IntPoint cell) const;

    /// Lays the ground and builds everything that stands in the town into its cells.
    void Build();

    /// The land's height at a point of the town, and its first and last cells.
    float HeightAt(float x, float z) const { return GroundHeight(town, x, z); }
    IntPoint FirstCell() const { return town.first; }
    IntPoint LastCell() const { return town.last; }

    /// What each cell of the town holds, by the cell's column and row.
    std::map<IntPoint, CellBuild, bool (*)(const IntPoint&, const IntPoint&)> cells{
        [](const IntPoint& a, const IntPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }};
    /// The squares that the plots' tiles may lie on, each with its cover.
    std::vector<GroundCover> covers;
    /// The buildings of each company site, under its kind and site number.
    std::map<std::pair<std::string, int>, SiteBuild> companyBuilds;

private:
    /// The cell that a point of the town lies in; a point outside the town is a mistake of its description.
    CellBuild& CellAt(float x, float z);

    /// A model of the world's or the props' folder, read once.
    const Mesh& Model(const std::string& name);

    /// Places a model on the ground, turned by `yaw` degrees, with a collider box when it is solid (its bounds, or the
    /// part of it that stands on the ground), and a box of its bounds on the far mesh when it is large enough to see
    /// from afar.
    void Place(const std::string& name, float x, float z, float yaw, bool solid, Color32 farColor, float scale = 1,
               SiteBuild* into = nullptr);

    void BuildGround(IntPoint cell, CellBuild& build);

    /// Hands `emit` the rectangle from `min` to `max` in pieces that leave out every cover's square and the ring of
    /// the pad round it that comes down to the land, and the ring round a dig site, when `open`.
    template <typename Emit>
    void OutsideCovers(bool open, Vector2 min, Vector2 max, const Emit& emit) const;

    /// A plot's pad, laid on a lattice that follows the land's lie, over the land's own mesh: near, each cover's
    /// square goes into the cover, and round it the pad comes down from its lift to the land's own height, so that a
    /// job's tile, which starts from that height, meets the pad without a step; the land is left out under that ring
    /// (`OutsideCovers`). Far away the pad is whole.
    void PlotPad(const Site& site);

    /// The height at a point of the town's land as its mesh draws it in `count` squares along a cell's side, each two
    /// flat triangles: between the squares' corners the mesh lies off the land's own curve.
    float LandMeshHeight(float x, float z, int count) const;

    /// The way out of the rectangle from `low` to `high` at a point of its rim, a corner's both ways.
    static Vector2 Outward(Vector2 p, Vector2 low, Vector2 high);

    /// The height at which the near land, as `BuildGround` draws it, meets a point on the edge of a part of it that
    /// is left out, seen from just outside that edge (`out`): the piece of land there, cut at the holes' edges with
    /// its corners on the land's own curve, lies off the curve and off the uncut mesh between its corners, so a pad's
    /// rim laid on either parts from it by up to a centimetre and a half on the rising land. `fallback` where no land
    /// is drawn outside.
    float DrawnLandHeight(Vector2 p, Vector2 out, float fallback) const;

    /// The ring of a site's pad round the dig site inside it, as far as the pad goes; none when it holds no such dig.
    static std::optional<LandArea> DigRing(const Site& dig, const Site& site);

    /// The rectangle from `min` to `max` in squares of `step` on the multiples of `step` (and its own edges), each
    /// two triangles with their corners at `height`, those whose middle `keep` keeps.
    template <typename Height, typename Keep>
    static void LayLattice(engine::MeshBuilder& builder, Vector2 min, Vector2 max, float step, const Height& height,
                           const Keep& keep);

    /// A band of the pad, `kUnderTileReach` wide, just inside the rim of the square from `min` to `max` that it
    /// leaves open for ground tiles, on its lattice and at `height`, in the pieces whose middle `keep` keeps. The
    /// tile's grid meets the pad with its vertices elsewhere along the edge, and the pad's file keeps its vertices in
    /// steps of some millimetres: the line between the two would miss pixels, and without this band under the tile's
    /// edge the sky would show through them.
    template <typename Height, typename Keep>
    static void LayUnderRim(engine::MeshBuilder& builder, Vector2 min, Vector2 max, const Height& height,
                            const Keep& keep);

    /// A flat strip from a to b at the height of the ground under it, lifted a little.
    void Strip(engine::MeshBuilder& builder, Vector2 a, Vector2 b, float width, float lift);

    void BuildRoad(const Road& road);

    bool NearOtherRoad(const Road& self, Vector2 p, float reach) const;

    bool OnAnyRoad(Vector2 p, float margin) const;

    bool InAnySite(Vector2 p, float margin) const;

    bool Inside(Vector2 p, float margin) const;

    void Fence(const Site& site, int gapSide);

    /// A gravel drive from the middle of the site's side `gateSide` (as in `Fence`) to the nearest road.
    void Driveway(const Site& site, int gateSide);

    /// Whether a rectangle on the ground reaches onto a site's drive.
    bool AcrossAnyDrive(const GroundRectangle& rectangle) const;

    /// Whether a point lies on a site's drive or within `margin` of it.
    bool OnAnyDrive(Vector2 p, float margin) const { return AcrossAnyDrive({p, {1, 0}, {margin, margin}}); }

    /// Whether the rectangle from `min` to `max` lies wholly inside a site of diggable ground.
    bool InDigSite(Vector2 min, Vector2 max) const;

    /// Whether the rectangle from `min` to `max` reaches into a site of diggable ground.
    bool TouchesDigSite(Vector2 min, Vector2 max) const;

    /// A flat rectangle from `min` to `max`, lifted a little; the diggable ground inside it is left open, so that a
    /// pit dug there shows.
    void PadArea(engine::MeshBuilder& builder, Vector2 min, Vector2 max);

    void Pad(const Site& site, Color32 color);

    /// Whether the land lies level under the rectangle from `min` to `max`: on the plain in the town's middle, where
    /// one flat piece lies on it.
    bool OnLevelLand(Vector2 min, Vector2 max) const;

    /// A pad or a drive on the rising land from `min` to `max`, laid on a lattice a little over the land as its near or
    /// far mesh draws it: one flat piece there would lie under the land's mesh between its corners, and the grass
    /// would show through it.
    void LandPad(engine::MeshBuilder& builder, Vector2 min, Vector2 max, bool near) const;

    /// Near, a pad round a dig site lies on the plot pads' lattice and comes down to the land's height over the ring
    /// round the dig, where the land is left out, so that the dig's tiles, which start from that height, meet it
    /// without a step; where the ring reaches the pad's rim, the rim comes down to the land outside. False when the
    /// site holds no dig.
    bool DigPad(engine::MeshBuilder& builder, const Site& site);

    /// A site's pad, fence and drive, and what stands on it, by its kind.
    void BuildSite(const Site& site);
    /// The company's yard: its offices, heaps, pallets, barriers and cones.
    void BuildYard(const Site& site);
    /// The building supplier's: its silos on their legs, heaps and pallets.
    void BuildSupplier(const Site& site);

    void BuildHouses();

    /// The ground that a model's standing part covers, placed at `p` and turned by `yaw` degrees.
    static GroundRectangle Footprint(const std::string& model, Vector2 p, float yaw);

    void BuildLamps();

    /// Where a road runs out at the town's edge, a barrier stands across it just inside the wall that keeps machines
    /// in, so that the road ends where a driver can see it end; the traffic turns round short of it.
    void BuildRoadEnds();

    /// A field fence runs round the town just behind the face of the wall at its edge, so that the land ends where a
    /// driver can see it end; it leaves a gap where a road runs out, whose barrier stands there instead.
    void BuildEdgeFence();

    void BuildTrees();

    /// A prop drawn on its own near the camera, with a collider box when `box` has a size.
    void AddSingle(const std::string& model, int kind, Vector3 base, float yaw, float scale, Vector4 tint, Vector3 box);

    void AddGroup(CellBuild& build, InstancedPropGroup group);

    static void Include(CellBuild& build, const Bounds& bounds);

    /// Litter bins beside the main and high streets, near the lamps.
    void BuildBins();

    /// White marker posts along both edges of the ring roads, in groups of consecutive posts.
    void BuildPosts();

    /// Clumps of shrubs in the front gardens of the houses and at the edges of the woods.
    void BuildShrubs();

    /// Grass tufts over the open land and stones along the road sides, a fixed number in each cell.
    void BuildClutter();

    /// Each sound into the cell it stands in, a little above the ground.
    void PlaceSounds();

    void BuildCompanySites();

    /// Where the near land is left out: every cover's square with the ring of the pad round it, and the ring round a
    /// dig site.
    std::vector<LandArea> landHoles;
    Town town;
    std::map<std::string, std::shared_ptr<Mesh>> models;
    std::vector<Vector2> houses;
    /// The sites' drives, from the middle of the road to the gate.
    std::vector<GroundRectangle> drives;
};

} // namespace sitework::baker

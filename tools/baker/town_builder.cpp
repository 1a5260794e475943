// The town's builder: where each thing of the town stands, and the meshes, colliders and props it leaves in the cells.
#include "baker/town_builder.h"

#include "engine_api/math/quaternion.h"
#include "engine_api/resources/resources.h"
#include "foundation/math/geo_math.h"
#include "foundation/pools/pool_kinds.h"
#include "ground/tiles/ground_tile_table.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace sitework::baker {
namespace {

constexpr float kCellSize = kTownCellSize;
/// The ground is drawn in squares of a tenth of a cell near the player, and of a cell's fifth far away.
constexpr int kGroundQuads = kTownGroundQuads;
constexpr int kFarGroundQuads = 5;
/// Pooled props of this kind are the lamps that the environment lights at night.
constexpr int kLampPropKind = 9;
/// The effect pool's kind of a chimney's smoke, and where the chimney's top stands on the gabled house.
constexpr int kChimneySmokeKind = static_cast<int>(EffectKind::ChimneySmoke);
constexpr Vector3 kChimneyTop{2.2f, 9.4f, -2.5f};
// The numbers that a house's windows are turned through, so that no two neighbours light up alike: the factors of
// the environment's window light code in the order in which the evening brings them, and 13, which it never brings.
constexpr std::array<int, 6> kWindowNumbers{11, 7, 5, 3, 2, 13};

/// The house's windows renumbered `turn` places on through `kWindowNumbers`.
Vector2 TurnedWindow(Vector2 surface, int turn) {
    if (surface.x >= 0) {
        return surface;
    }
    const auto number = std::find(kWindowNumbers.begin(), kWindowNumbers.end(), static_cast<int>(-surface.x));
    if (number == kWindowNumbers.end()) {
        return surface;
    }
    const auto at = (static_cast<std::size_t>(number - kWindowNumbers.begin()) + static_cast<std::size_t>(turn)) %
                    kWindowNumbers.size();
    return {-static_cast<float>(kWindowNumbers[at]), surface.y};
}
/// Kinds of the instanced props (content/world/instanced_props.props.yaml): single trees and bins, grouped posts
/// and shrubs.
constexpr int kPineKind = 1;
constexpr int kRoundTreeKind = 2;
constexpr int kBinKind = 3;
constexpr int kPostGroupKind = 1;
constexpr int kShrubGroupKind = 2;
/// The fence round the town stands this far inside its edge, in sections of about this length (m), just behind the
/// face of the wall that keeps machines in (bake_land.cpp); a road's end barrier stands this far in, just before it.
constexpr float kEdgeFenceInset = 0.9f;
constexpr float kEdgeFenceSection = 3;
constexpr float kRoadEndBarrierInset = 1.6f;
/// Marker posts stand this far apart along the ring roads, and this many make one group.
constexpr float kPostSpacing = 8;
constexpr int kPostsPerGroup = 8;

/// A tree trunk's collider box, in metres: small enough for the small-prop layer.
constexpr Vector3 kTrunkBox{0.6f, 4, 0.6f};
constexpr Vector3 kBinBox{0.6f, 1.05f, 0.6f};
/// How many grass tufts and stones (content/world/ground_detail.detail.yaml) a cell has.
constexpr int kGrassPerCell = 360;
constexpr int kStonesPerCell = 45;
/// The far colour of a model that has no box on the far mesh: one too small to see from afar, or a company building,
/// which may not be there.
constexpr Color32 kNoFarStandIn{0, 0, 0, 0};
constexpr Color32 kFarWall{226, 216, 196, 255};
constexpr Color32 kPlotEarth{136, 110, 78, 255};
constexpr float kGroundTileSize = GroundTileTable::kTileSize;
/// How far a plot's cover reaches over the pad round its square (m).
constexpr float kCoverOverlap = 0.05f;
/// A plot's pad is laid on a lattice of squares this wide (m), near and far, so that it follows the land's lie.
constexpr float kPadStep = 5;
constexpr float kFarPadStep = 10;
/// Round a plot's cover the pad comes down to the land's own height over this width (m).
constexpr float kCoverRing = kPadStep;
/// How far a pad reaches under the ground tiles of the square that it leaves open for them (m): well past the steps
/// of its file, which may keep its edge some millimetres short of the tiles'.
constexpr float kUnderTileReach = 0.05f;
/// A site's gravel drive from the road to its gate is this wide; nothing the town strews stands on it.
constexpr float kDriveWidth = 8;

/// What of a model stands on the ground, where its bounds reach past it: a machine that drives up to it meets the
/// lamp's pole, not the box of the arm and lamp head over the road, and a house's walls, not the eaves of its roof.
/// Centre and size in the model's own metres (content/world/models/).
struct StandingPart {
    Vector3 center;
    Vector3 size;
};
const std::map<std::string, StandingPart, std::less<>> kStandingParts = {
    {"street_lamp", {{0, 3, 0}, {0.24f, 6, 0.24f}}},
    {"house_gable", {{0, 2.8f, 0}, {8, 5.6f, 10}}},
    {"house_flat", {{0, 1.7f, 0}, {12, 3.4f, 9}}},
};

/// The roofs over those walls, which machines pass under or never reach but behind which the camera would lose the
/// machine: blocks that only the camera keeps out of, from the middle of the eaves, narrowing to the ridge or the peak
/// (and a chimney), and the filling station's canopy, from its yellow band to its top, in the model's own metres and
/// turned with it.
const std::map<std::string, std::vector<CameraBlock>, std::less<>> kCameraRoofs = {
    {"house_gable",
     {{.base = {0, 5.6f, 0}, .height = 3, .bottomHalf = {4.5f, 5.3f}, .topHalf = {0, 5.3f}},
      {.base = {2.2f, 7, -2.5f}, .height = 2.4f, .bottomHalf = {0.35f, 0.35f}, .topHalf = {0.35f, 0.35f}}}},
    {"house_flat", {{.base = {0, 3.4f, 0}, .height = 2, .bottomHalf = {6.3f, 4.8f}, .topHalf = {0, 0}}}},
    {"fuel_canopy",
     {{.base = {0, 4.85f, 0}, .height = 0.55f, .bottomHalf = {6.05f, 4.05f}, .topHalf = {6.05f, 4.05f}}}},
};

/// Whether a hole from `holeMin` to `holeMax` lies over part of the rectangle from `min` to `max`; where it does,
/// `each` is handed what of the rectangle is left round it, in up to four rectangles: the whole height left and right
/// of it, and below and above it in between.
template <typename Each>
bool AroundHole(Vector2 min, Vector2 max, Vector2 holeMin, Vector2 holeMax, const Each& each) {
    if (holeMin.x >= max.x || holeMax.x <= min.x || holeMin.y >= max.y || holeMax.y <= min.y) {
        return false;
    }
    const Vector2 innerMin(std::max(min.x, holeMin.x), std::max(min.y, holeMin.y));
    const Vector2 innerMax(std::min(max.x, holeMax.x), std::min(max.y, holeMax.y));
    const Vector2 pieces[][2] = {{min, {innerMin.x, max.y}},
                                 {{innerMax.x, min.y}, max},
                                 {{innerMin.x, min.y}, {innerMax.x, innerMin.y}},
                                 {{innerMin.x, innerMax.y}, {innerMax.x, max.y}}};
    for (const auto& piece : pieces) {
        if (piece[1].x - piece[0].x > 0.01f && piece[1].y - piece[0].y > 0.01f) {
            each(piece[0], piece[1]);
        }
    }
    return true;
}

Vector3 Translation(const Matrix4x4& matrix) {
    return {matrix(0, 3), matrix(1, 3), matrix(2, 3)};
}

Color32 Shade(Color32 color, float amount) {
    auto channel = [amount](std::uint8_t value) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(value) * amount, 0.0f, 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), color.a};
}

} // namespace

TownBuilder::TownBuilder(Town town) : town(std::move(town)) {
    for (int x = this->town.first.x; x <= this->town.last.x; ++x) {
        for (int z = this->town.first.y; z <= this->town.last.y; ++z) {
            cells[{x, z}];
        }
    }
    // Each tile that a job site lays on a building plot's pad has a cover there; a tile on open ground, such as
    // the yard's dig site or a road, has none.
    for (const IntPoint tile : this->town.siteTiles) {
        const Vector2 min(static_cast<float>(tile.x) * kGroundTileSize, static_cast<float>(tile.y) * kGroundTileSize);
        const Vector2 max = min + Vector2(kGroundTileSize, kGroundTileSize);
        for (const Site& site : this->town.sites) {
            const Vector2 low = site.at - site.size * 0.5f;
            const Vector2 high = site.at + site.size * 0.5f;
            if (site.kind != "plot" || min.x >= high.x || max.x <= low.x || min.y >= high.y || max.y <= low.y) {
                continue;
            }
            if (min.x < low.x || max.x > high.x || min.y < low.y || max.y > high.y) {
                throw std::runtime_error(fmt::format(
                    "The ground tile {}, {} that a job site lays lies partly off its plot's pad", tile.x, tile.y));
            }
            covers.push_back({tile,
                              min,
                              max,
                              {static_cast<int>(std::floor(site.at.x / kCellSize)),
                               static_cast<int>(std::floor(site.at.y / kCellSize))},
                              Vector2::Max(min - Vector2(kCoverRing, kCoverRing), low),
                              Vector2::Min(max + Vector2(kCoverRing, kCoverRing), high),
                              {}});
            landHoles.push_back({covers.back().holeMin, covers.back().holeMax});
        }
    }
    // Round a dig site its pad comes down to the land's height in the same way, and the land is left out under
    // that ring as far as the pad goes.
    for (const Site& dig : this->town.sites) {
        if (dig.kind != "dig") {
            continue;
        }
        for (const Site& site : this->town.sites) {
            if (const std::optional<LandArea> ring = DigRing(dig, site)) {
                landHoles.push_back(*ring);
            }
        }
    }
}

/// Whether a yard, a dig, a depot, a supplier or a building plot has its middle in the cell: it sounds of work.
bool TownBuilder::HoldsWorkSite(IntPoint cell) const {
    return std::any_of(town.sites.begin(), town.sites.end(), [cell](const Site& site) {
        return site.kind != "company" && static_cast<int>(std::floor(site.at.x / kCellSize)) == cell.x &&
               static_cast<int>(std::floor(site.at.y / kCellSize)) == cell.y;
    });
}

void TownBuilder::Build() {
    for (auto& [cell, build] : cells) {
        BuildGround(cell, build);
    }
    for (const Road& road : town.roads) {
        BuildRoad(road);
    }
    for (const Site& site : town.sites) {
        BuildSite(site);
    }
    BuildHouses();
    BuildLamps();
    BuildRoadEnds();
    BuildEdgeFence();
    BuildTrees();
    BuildBins();
    BuildPosts();
    BuildShrubs();
    BuildClutter();
    BuildCompanySites();
    PlaceSounds();
}

CellBuild& TownBuilder::CellAt(float x, float z) {
    const IntPoint cell{static_cast<int>(std::floor(x / kCellSize)), static_cast<int>(std::floor(z / kCellSize))};
    const auto found = cells.find(cell);
    if (found == cells.end()) {
        throw std::runtime_error(fmt::format("({}, {}) lies outside the town", x, z));
    }
    return found->second;
}

const Mesh& TownBuilder::Model(const std::string& name) {
    auto& mesh = models[name];
    if (!mesh) {
        mesh = Resources::Load<Mesh>("world/models/" + name);
        if (!mesh) {
            mesh = Resources::Load<Mesh>("models/props/" + name);
        }
        if (!mesh) {
            throw std::runtime_error("The model " + name + " is missing");
        }
    }
    return *mesh;
}

/// Places a model on the ground, turned by `yaw` degrees, with a collider box when it is solid (its bounds, or the
/// part of it that stands on the ground), and a box of its bounds on the far mesh when it is large enough to see
/// from afar.
void TownBuilder::Place(const std::string& name, float x, float z, float yaw, bool solid, Color32 farColor, float scale,
                        SiteBuild* into) {
    if (InDigSite({x, z}, {x, z})) {
        return; // nothing stands on ground that may be dug away under it
    }
    const Mesh& mesh = Model(name);
    const float y = GroundHeight(town, x, z);
    const Quaternion turn = Quaternion::Euler(0, yaw, 0);
    CellBuild& build = CellAt(x, z);
    engine::MeshBuilder& target = into ? into->buildings : build.buildings;
    target.SetPlacement(Matrix4x4::TRS({x, y, z}, turn, Vector3(scale, scale, scale)));
    target.Append(mesh);
    const Bounds bounds = mesh.GetBounds();
    if (solid) {
        const auto standing = kStandingParts.find(name);
        const Vector3 center = standing != kStandingParts.end() ? standing->second.center : bounds.center;
        const Vector3 size = standing != kStandingParts.end() ? standing->second.size : bounds.Size();
        (into ? into->colliders : build.colliders).emplace_back(Vector3(x, y, z), turn, center * scale, size * scale);
    }
    if (const auto roof = kCameraRoofs.find(name); roof != kCameraRoofs.end()) {
        for (const CameraBlock& part : roof->second) {
            (into ? into->cameraBlocks : build.cameraBlocks)
                .push_back({.base = Vector3(x, y, z) + turn * (part.base * scale),
                            .yaw = yaw,
                            .height = part.height * scale,
                            .bottomHalf = part.bottomHalf * scale,
                            .topHalf = part.topHalf * scale});
        }
    }
    // A company building that may not be there has no stand-in on the far mesh.
    if (farColor.a > 0 && !into) {
        // Far away a building is its walls under a band of its roof colour.
        const Vector3 size = bounds.Size() * scale;
        const Vector3 base = Vector3(x, y, z) + turn * (bounds.center * scale) - Vector3(0, size.y / 2, 0);
        build.far.SetPlacement(Matrix4x4::TRS(base + Vector3(0, size.y * 0.35f, 0), turn, Vector3(1, 1, 1)));
        build.far.SetColor(kFarWall);
        build.far.Box({size.x * 0.94f, size.y * 0.7f, size.z * 0.94f});
        build.far.SetPlacement(Matrix4x4::TRS(base + Vector3(0, size.y * 0.82f, 0), turn, Vector3(1, 1, 1)));
        build.far.SetColor(farColor);
        build.far.Box({size.x, size.y * 0.3f, size.z});
    }
}

void TownBuilder::BuildGround(IntPoint cell, CellBuild& build) {
    const Color32 grass{112, 148, 74, 255};
    auto quads = [&](engine::MeshBuilder& builder, int count, bool vary) {
        const float step = kCellSize / static_cast<float>(count);
        const float x0 = static_cast<float>(cell.x) * kCellSize;
        const float z0 = static_cast<float>(cell.y) * kCellSize;
        builder.SetPlacement(Matrix4x4::Identity());
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < count; ++j) {
                const float ax = x0 + static_cast<float>(i) * step;
                const float az = z0 + static_cast<float>(j) * step;
                const float bx = ax + step;
                const float bz = az + step;
                // Unsigned, so the mixing wraps instead of overflowing; the bits match the old signed form.
                const std::uint32_t hash = static_cast<std::uint32_t>(cell.x * 73 + i) * 19349663u ^
                                           static_cast<std::uint32_t>(cell.y * 71 + j) * 83492791u;
                if (TouchesDigSite({ax, az}, {bx, bz})) {
                    continue; // the diggable ground draws itself there, and the site's pad around it
                }
                builder.SetColor(vary ? Shade(grass, 0.93f + 0.14f * static_cast<float>(hash % 97) / 97.0f) : grass);
                // Near, the squares that a plot's tile may lie on are left to it and to their covers; far away
                // the pad is whole, and no tile is drawn.
                OutsideCovers(vary, {ax, az}, {bx, bz}, [&](Vector2 min, Vector2 max) {
                    const Vector3 corners[] = {{min.x, GroundHeight(town, min.x, min.y), min.y},
                                               {min.x, GroundHeight(town, min.x, max.y), max.y},
                                               {max.x, GroundHeight(town, max.x, max.y), max.y},
                                               {max.x, GroundHeight(town, max.x, min.y), min.y}};
                    const Vector3 upper[] = {corners[0], corners[1], corners[2]};
                    const Vector3 lower[] = {corners[0], corners[2], corners[3]};
                    builder.Polygon(upper, Vector3(0, 1, 0));
                    builder.Polygon(lower, Vector3(0, 1, 0));
                });
            }
        }
    };
    quads(build.ground, kGroundQuads, true);
    quads(build.far, kFarGroundQuads, false);
}

/// Hands `emit` the rectangle from `min` to `max` in pieces that leave out every cover's square and the ring of
/// the pad round it that comes down to the land, and the ring round a dig site, when `open`.
template <typename Emit>
void TownBuilder::OutsideCovers(bool open, Vector2 min, Vector2 max, const Emit& emit) const {
    if (open) {
        for (const LandArea& hole : landHoles) {
            if (AroundHole(min, max, hole.min, hole.max,
                           [&](Vector2 from, Vector2 to) { OutsideCovers(open, from, to, emit); })) {
                return;
            }
        }
    }
    emit(min, max);
}

/// A plot's pad, laid on a lattice that follows the land's lie, over the land's own mesh: near, each cover's
/// square goes into the cover, and round it the pad comes down from its lift to the land's own height, so that a
/// job's tile, which starts from that height, meets the pad without a step; the land is left out under that ring
/// (`OutsideCovers`). Far away the pad is whole.
void TownBuilder::PlotPad(const Site& site) {
    const Vector2 low = site.at - site.size * 0.5f;
    const Vector2 high = site.at + site.size * 0.5f;
    std::vector<GroundCover*> own;
    for (GroundCover& cover : covers) {
        if (site.Contains((cover.min + cover.max) * 0.5f, 0)) {
            own.push_back(&cover);
        }
    }
    CellBuild& build = CellAt(site.at.x, site.at.y);
    const auto nearHeight = [&](float x, float z) {
        const bool rim = x == low.x || x == high.x || z == low.y || z == high.y;
        bool open = false;
        float share = 1;
        for (const GroundCover* cover : own) {
            const float off = std::max({cover->min.x - x, x - cover->max.x, cover->min.y - z, z - cover->max.y, 0.0f});
            share = std::min(share, off / kCoverRing);
            // Where a ring reaches the pad's rim, the land under the pad is left out: the rim comes down to the
            // land outside, which would see through a slit under a rim that stood over it.
            open = open || (rim && x >= cover->holeMin.x && x <= cover->holeMax.x && z >= cover->holeMin.y &&
                            z <= cover->holeMax.y);
        }
        const float land = GroundHeight(town, x, z);
        const float over = std::max(land, LandMeshHeight(x, z, kGroundQuads));
        return open ? DrawnLandHeight({x, z}, Outward({x, z}, low, high), over)
                    : land + share * (over + kPadLift - land);
    };
    build.ground.SetColor(kPlotEarth);
    LayLattice(build.ground, low, high, kPadStep, nearHeight, [&](Vector2 middle) {
        return std::ranges::none_of(own, [middle](const GroundCover* cover) {
            return middle.x > cover->min.x && middle.x < cover->max.x && middle.y > cover->min.y &&
                   middle.y < cover->max.y;
        });
    });
    // Under a tile's edge the pad reaches a little into its square, but not where the square beside it is
    // another cover's.
    for (const GroundCover* cover : own) {
        LayUnderRim(build.ground, cover->min, cover->max, nearHeight, [&](Vector2 middle) {
            const float west = middle.x - cover->min.x;
            const float east = cover->max.x - middle.x;
            const float south = middle.y - cover->min.y;
            const float north = cover->max.y - middle.y;
            const float nearest = std::min({west, east, south, north});
            const Vector2 out = nearest == west    ? Vector2(-1, 0)
                                : nearest == east  ? Vector2(1, 0)
                                : nearest == south ? Vector2(0, -1)
                                                   : Vector2(0, 1);
            const Vector2 beyond = middle + out * kUnderTileReach;
            return std::ranges::none_of(own, [beyond](const GroundCover* other) {
                return beyond.x > other->min.x && beyond.x < other->max.x && beyond.y > other->min.y &&
                       beyond.y < other->max.y;
            });
        });
    }
    // A cover reaches a little over the pad round it, so that no crack between the two meshes shows the open
    // square under them.
    for (GroundCover* cover : own) {
        cover->mesh.SetColor(kPlotEarth);
        LayLattice(
            cover->mesh, cover->min - Vector2(kCoverOverlap, kCoverOverlap),
            cover->max + Vector2(kCoverOverlap, kCoverOverlap), kPadStep,
            [&](float x, float z) { return GroundHeight(town, x, z); }, [](Vector2) { return true; });
    }
    build.far.SetColor(kPlotEarth);
    LayLattice(
        build.far, low, high, kFarPadStep,
        [&](float x, float z) {
            return std::max(GroundHeight(town, x, z), LandMeshHeight(x, z, kFarGroundQuads)) + kPadLift;
        },
        [](Vector2) { return true; });
}

/// The height at a point of the town's land as its mesh draws it in `count` squares along a cell's side, each two
/// flat triangles: between the squares' corners the mesh lies off the land's own curve.
float TownBuilder::LandMeshHeight(float x, float z, int count) const {
    const float step = kCellSize / static_cast<float>(count);
    const float x0 = std::floor(x / step) * step;
    const float z0 = std::floor(z / step) * step;
    const float u = (x - x0) / step;
    const float v = (z - z0) / step;
    const float low = GroundHeight(town, x0, z0);
    const float north = GroundHeight(town, x0, z0 + step);
    const float high = GroundHeight(town, x0 + step, z0 + step);
    const float east = GroundHeight(town, x0 + step, z0);
    return v >= u ? low + (high - north) * u + (north - low) * v : low + (east - low) * u + (high - east) * v;
}

/// The way out of the rectangle from `low` to `high` at a point of its rim, a corner's both ways.
Vector2 TownBuilder::Outward(Vector2 p, Vector2 low, Vector2 high) {
    return {p.x == low.x ? -1.0f : p.x == high.x ? 1.0f : 0.0f, p.y == low.y ? -1.0f : p.y == high.y ? 1.0f : 0.0f};
}

/// The height at which the near land, as `BuildGround` draws it, meets a point on the edge of a part of it that
/// is left out, seen from just outside that edge (`out`): the piece of land there, cut at the holes' edges with
/// its corners on the land's own curve, lies off the curve and off the uncut mesh between its corners, so a pad's
/// rim laid on either parts from it by up to a centimetre and a half on the rising land. `fallback` where no land
/// is drawn outside.
float TownBuilder::DrawnLandHeight(Vector2 p, Vector2 out, float fallback) const {
    const Vector2 outside = p + out * 0.01f;
    const float step = kCellSize / static_cast<float>(kGroundQuads);
    const Vector2 min(std::floor(outside.x / step) * step, std::floor(outside.y / step) * step);
    const Vector2 max = min + Vector2(step, step);
    if (TouchesDigSite(min, max)) {
        return fallback;
    }
    std::optional<float> height;
    OutsideCovers(true, min, max, [&](Vector2 low, Vector2 high) {
        if (height || outside.x < low.x || outside.x > high.x || outside.y < low.y || outside.y > high.y) {
            return;
        }
        // The piece's two triangles, split along its diagonal from the low corner, as `BuildGround` lays them.
        const float u = (p.x - low.x) / (high.x - low.x);
        const float v = (p.y - low.y) / (high.y - low.y);
        const float a = GroundHeight(town, low.x, low.y);
        const float north = GroundHeight(town, low.x, high.y);
        const float b = GroundHeight(town, high.x, high.y);
        const float east = GroundHeight(town, high.x, low.y);
        height = v >= u ? a + (b - north) * u + (north - a) * v : a + (east - a) * u + (b - east) * v;
    });
    return height.value_or(fallback);
}

/// The ring of a site's pad round the dig site inside it, as far as the pad goes; none when it holds no such dig.
std::optional<LandArea> TownBuilder::DigRing(const Site& dig, const Site& site) {
    if (site.kind == "dig" || site.kind == "plot" || !site.Contains(dig.at, 0)) {
        return std::nullopt;
    }
    const Vector2 ring(kCoverRing, kCoverRing);
    return LandArea{Vector2::Max(dig.at - dig.size * 0.5f - ring, site.at - site.size * 0.5f),
                    Vector2::Min(dig.at + dig.size * 0.5f + ring, site.at + site.size * 0.5f)};
}

/// The rectangle from `min` to `max` in squares of `step` on the multiples of `step` (and its own edges), each
/// two triangles with their corners at `height`, those whose middle `keep` keeps.
template <typename Height, typename Keep>
void TownBuilder::LayLattice(engine::MeshBuilder& builder, Vector2 min, Vector2 max, float step, const Height& height,
                             const Keep& keep) {
    const auto lines = [step](float from, float to) {
        std::vector<float> at{from};
        for (float line = (std::floor(from / step) + 1) * step; line < to - 0.01f; line += step) {
            if (line > from + 0.01f) {
                at.push_back(line);
            }
        }
        at.push_back(to);
        return at;
    };
    const std::vector<float> xs = lines(min.x, max.x);
    const std::vector<float> zs = lines(min.y, max.y);
    builder.SetPlacement(Matrix4x4::Identity());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            if (!keep(Vector2((xs[i] + xs[i + 1]) * 0.5f, (zs[j] + zs[j + 1]) * 0.5f))) {
                continue;
            }
            const auto at = [&](std::size_t a, std::size_t b) { return Vector3(xs[a], height(xs[a], zs[b]), zs[b]); };
            const Vector3 upper[] = {at(i, j), at(i, j + 1), at(i + 1, j + 1)};
            const Vector3 lower[] = {at(i, j), at(i + 1, j + 1), at(i + 1, j)};
            builder.Polygon(upper, Vector3(0, 1, 0));
            builder.Polygon(lower, Vector3(0, 1, 0));
        }
    }
}

template <typename Height, typename Keep>
void TownBuilder::LayUnderRim(engine::MeshBuilder& builder, Vector2 min, Vector2 max, const Height& height,
                              const Keep& keep) {
    const Vector2 reach(kUnderTileReach, kUnderTileReach);
    // West, east, south and north; at the corners two of them lie one over the other, at one height.
    const Vector2 bands[][2] = {{min, {min.x + reach.x, max.y}},
                                {{max.x - reach.x, min.y}, max},
                                {min, {max.x, min.y + reach.y}},
                                {{min.x, max.y - reach.y}, max}};
    for (const auto& [from, to] : bands) {
        LayLattice(builder, from, to, kPadStep, height, keep);
    }
}

/// A flat strip from a to b at the height of the ground under it, lifted a little.
void TownBuilder::Strip(engine::MeshBuilder& builder, Vector2 a, Vector2 b, float width, float lift) {
    const Vector2 along = (b - a).Normalized();
    const Vector2 side = Vector2(along.y, -along.x) * (width / 2);
    auto at = [&](Vector2 p) { return Vector3(p.x, GroundHeight(town, p.x, p.y) + lift, p.y); };
    const Vector3 corners[] = {at(a - side), at(a + side), at(b + side), at(b - side)};
    builder.SetPlacement(Matrix4x4::Identity());
    builder.Polygon(corners, Vector3(0, 1, 0));
}

void TownBuilder::BuildRoad(const Road& road) {
    const Color32 asphalt{74, 76, 80, 255};
    const Color32 paint{232, 228, 214, 255};
    const float length = (road.to - road.from).Magnitude();
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / 15)));
    for (int i = 0; i < pieces; ++i) {
        const Vector2 a = Vector2::Lerp(road.from, road.to, static_cast<float>(i) / static_cast<float>(pieces));
        const Vector2 b = Vector2::Lerp(road.from, road.to, static_cast<float>(i + 1) / static_cast<float>(pieces));
        const Vector2 middle = (a + b) * 0.5f;
        CellBuild& build = CellAt(middle.x, middle.y);
        build.ground.SetColor(asphalt);
        Strip(build.ground, a, b, road.width, kRoadLift);
        build.far.SetColor(asphalt);
        Strip(build.far, a, b, road.width, kRoadLift);
        // A dash of the centre line on the wider roads, unless a crossing is there.
        if (road.width >= 10 && !NearOtherRoad(road, middle, road.width)) {
            const Vector2 dir = (b - a).Normalized();
            build.ground.SetColor(paint);
            Strip(build.ground, middle - dir * 2.5f, middle + dir * 2.5f, 0.25f, kRoadLift + 0.02f);
        }
    }
}

bool TownBuilder::NearOtherRoad(const Road& self, Vector2 p, float reach) const {
    for (const Road& road : town.roads) {
        if (&road != &self && DistanceToRoad(road, p) < road.width / 2 + reach) {
            return true;
        }
    }
    return false;
}

bool TownBuilder::OnAnyRoad(Vector2 p, float margin) const {
    return std::any_of(town.roads.begin(), town.roads.end(),
                       [&](const Road& road) { return DistanceToRoad(road, p) < road.width / 2 + margin; });
}

bool TownBuilder::InAnySite(Vector2 p, float margin) const {
    return std::any_of(town.sites.begin(), town.sites.end(),
                       [&](const Site& site) { return site.Contains(p, margin); });
}

bool TownBuilder::Inside(Vector2 p, float margin) const {
    return p.x > town.MinX() + margin && p.x < town.MaxX() - margin && p.y > town.MinZ() + margin &&
           p.y < town.MaxZ() - margin;
}

void TownBuilder::Fence(const Site& site, int gapSide) {
    // Sides: 0 south, 1 east, 2 north, 3 west; the gate gap is in the middle of `gapSide`.
    const Vector2 half = site.size * 0.5f;
    const Vector2 corners[] = {site.at + Vector2(-half.x, -half.y), site.at + Vector2(half.x, -half.y),
                               site.at + Vector2(half.x, half.y), site.at + Vector2(-half.x, half.y)};
    constexpr float kPanel = 3.5f;
    for (int side = 0; side < 4; ++side) {
        const Vector2 a = corners[side];
        const Vector2 b = corners[(side + 1) % 4];
        const float length = (b - a).Magnitude();
        const int count = static_cast<int>(length / kPanel);
        const Vector2 dir = (b - a) / length;
        const float yaw = GeoMath::Atan2Degrees(-dir.y, dir.x);
        for (int i = 0; i < count; ++i) {
            const float t = (static_cast<float>(i) + 0.5f) * kPanel;
            if (side == gapSide && std::abs(t - length / 2) < 6) {
                continue;
            }
            const Vector2 p = a + dir * t;
            Place("fence_panel", p.x, p.y, yaw, true, kNoFarStandIn);
        }
    }
}

/// A gravel drive from the middle of the site's side `gateSide` (as in `Fence`) to the nearest road.
void TownBuilder::Driveway(const Site& site, int gateSide) {
    const Vector2 half = site.size * 0.5f;
    const Vector2 gates[] = {{site.at.x, site.at.y - half.y},
                             {site.at.x + half.x, site.at.y},
                             {site.at.x, site.at.y + half.y},
                             {site.at.x - half.x, site.at.y}};
    const Vector2 gate = gates[gateSide];
    Vector2 nearest = gate;
    float best = 1e9f;
    for (const Road& road : town.roads) {
        const Vector2 d = road.to - road.from;
        const float t = std::clamp(Vector2::Dot(gate - road.from, d) / Vector2::Dot(d, d), 0.0f, 1.0f);
        const Vector2 point = road.from + d * t;
        if ((point - gate).Magnitude() < best) {
            best = (point - gate).Magnitude();
            nearest = point;
        }
    }
    if (best < 1 || best > 60) {
        return;
    }
    CellBuild& build = CellAt(gate.x, gate.y);
    // A drive runs square to its road; on the rising land it follows the land's lie as the pad does.
    const Vector2 side = Vector2::Perpendicular((gate - nearest).Normalized()) * (kDriveWidth / 2);
    const Vector2 min = Vector2::Min(nearest, gate) - Vector2(std::abs(side.x), std::abs(side.y));
    const Vector2 max = Vector2::Max(nearest, gate) + Vector2(std::abs(side.x), std::abs(side.y));
    const bool square = nearest.x == gate.x || nearest.y == gate.y;
    for (engine::MeshBuilder* builder : {&build.ground, &build.far}) {
        builder->SetColor({150, 142, 128, 255});
        if (square && !OnLevelLand(min, max)) {
            LandPad(*builder, min, max, builder == &build.ground);
        } else {
            Strip(*builder, nearest, gate, kDriveWidth, kPadLift);
        }
    }
    drives.push_back({(nearest + gate) * 0.5f, (gate - nearest).Normalized(), {best / 2, kDriveWidth / 2}});
}

/// Whether a rectangle on the ground reaches onto a site's drive.
bool TownBuilder::AcrossAnyDrive(const GroundRectangle& rectangle) const {
    return std::any_of(drives.begin(), drives.end(),
                       [&](const GroundRectangle& drive) { return drive.Overlaps(rectangle); });
}

/// Whether the rectangle from `min` to `max` lies wholly inside a site of diggable ground.
bool TownBuilder::InDigSite(Vector2 min, Vector2 max) const {
    return std::any_of(town.sites.begin(), town.sites.end(), [&](const Site& site) {
        const Vector2 half = site.size * 0.5f;
        return site.kind == "dig" && min.x >= site.at.x - half.x && max.x <= site.at.x + half.x &&
               min.y >= site.at.y - half.y && max.y <= site.at.y + half.y;
    });
}

/// Whether the rectangle from `min` to `max` reaches into a site of diggable ground.
bool TownBuilder::TouchesDigSite(Vector2 min, Vector2 max) const {
    return std::any_of(town.sites.begin(), town.sites.end(), [&](const Site& site) {
        const Vector2 half = site.size * 0.5f;
        return site.kind == "dig" && min.x < site.at.x + half.x && max.x > site.at.x - half.x &&
               min.y < site.at.y + half.y && max.y > site.at.y - half.y;
    });
}

/// A flat rectangle from `min` to `max`, lifted a little; the diggable ground inside it is left open, so that a
/// pit dug there shows.
void TownBuilder::PadArea(engine::MeshBuilder& builder, Vector2 min, Vector2 max) {
    for (const Site& hole : town.sites) {
        const Vector2 half = hole.size * 0.5f;
        if (hole.kind == "dig" && AroundHole(min, max, hole.at - half, hole.at + half,
                                             [&](Vector2 from, Vector2 to) { PadArea(builder, from, to); })) {
            return;
        }
    }
    const float middleZ = (min.y + max.y) * 0.5f;
    Strip(builder, {min.x, middleZ}, {max.x, middleZ}, max.y - min.y, kPadLift);
}

void TownBuilder::Pad(const Site& site, Color32 color) {
    const Vector2 min = site.at - site.size * 0.5f;
    const Vector2 max = site.at + site.size * 0.5f;
    CellBuild& build = CellAt(site.at.x, site.at.y);
    for (engine::MeshBuilder* builder : {&build.ground, &build.far}) {
        builder->SetColor(color);
        const bool near = builder == &build.ground;
        if (near && DigPad(*builder, site)) {
            continue;
        }
        if (OnLevelLand(min, max) || TouchesDigSite(min, max)) {
            PadArea(*builder, min, max);
        } else {
            LandPad(*builder, min, max, near);
        }
    }
}

/// Whether the land lies level under the rectangle from `min` to `max`: on the plain in the town's middle, where
/// one flat piece lies on it.
bool TownBuilder::OnLevelLand(Vector2 min, Vector2 max) const {
    return std::max({std::abs(min.x), std::abs(max.x), std::abs(min.y), std::abs(max.y)}) <= town.land.flat;
}

/// A pad or a drive on the rising land from `min` to `max`, laid on a lattice a little over the land as its near or
/// far mesh draws it: one flat piece there would lie under the land's mesh between its corners, and the grass
/// would show through it.
void TownBuilder::LandPad(engine::MeshBuilder& builder, Vector2 min, Vector2 max, bool near) const {
    const int quads = near ? kGroundQuads : kFarGroundQuads;
    LayLattice(
        builder, min, max, near ? kPadStep : kFarPadStep,
        [&](float x, float z) { return std::max(GroundHeight(town, x, z), LandMeshHeight(x, z, quads)) + kPadLift; },
        [](Vector2) { return true; });
}

/// Near, a pad round a dig site lies on the plot pads' lattice and comes down to the land's height over the ring
/// round the dig, where the land is left out, so that the dig's tiles, which start from that height, meet it
/// without a step; where the ring reaches the pad's rim, the rim comes down to the land outside. False when the
/// site holds no dig.
bool TownBuilder::DigPad(engine::MeshBuilder& builder, const Site& site) {
    const auto dig = std::ranges::find_if(
        town.sites, [&](const Site& other) { return other.kind == "dig" && DigRing(other, site).has_value(); });
    if (dig == town.sites.end()) {
        return false;
    }
    const LandArea ring = *DigRing(*dig, site);
    const Vector2 digMin = dig->at - dig->size * 0.5f;
    const Vector2 digMax = dig->at + dig->size * 0.5f;
    const Vector2 low = site.at - site.size * 0.5f;
    const Vector2 high = site.at + site.size * 0.5f;
    const auto height = [&](float x, float z) {
        const float land = GroundHeight(town, x, z);
        const bool rim = x == low.x || x == high.x || z == low.y || z == high.y;
        if (rim && x >= ring.min.x && x <= ring.max.x && z >= ring.min.y && z <= ring.max.y) {
            return DrawnLandHeight({x, z}, Outward({x, z}, low, high), land);
        }
        const float off = std::max({digMin.x - x, x - digMax.x, digMin.y - z, z - digMax.y, 0.0f});
        return land + std::min(off / kCoverRing, 1.0f) * kPadLift;
    };
    LayLattice(builder, low, high, kPadStep, height, [&](Vector2 middle) {
        return middle.x < digMin.x || middle.x > digMax.x || middle.y < digMin.y || middle.y > digMax.y;
    });
    LayUnderRim(builder, digMin, digMax, height, [](Vector2) { return true; });
    return true;
}

void TownBuilder::BuildSite(const Site& site) {
    if (site.kind == "yard") {
        BuildYard(site);
    } else if (site.kind == "depot") {
        Pad(site, {128, 128, 124, 255});
        Fence(site, 2);
        Driveway(site, 2);
        Place("hall", site.at.x, site.at.y - 6, 0, true, {183, 188, 194, 255});
    } else if (site.kind == "supplier") {
        BuildSupplier(site);
    } else if (site.kind == "company") {
        // Its buildings are a set of their own (BuildCompanySites); the concrete pad is always there.
        Pad(site, {170, 168, 160, 255});
        Driveway(site, 3);
    } else if (site.kind == "dig") {
        // Open ground: the diggable tiles of the scene lie there and draw themselves.
    } else if (site.kind == "plot") {
        PlotPad(site);
        const Vector2 sign = PlotSignAt(site.at, site.size);
        Place("plot_sign", sign.x, sign.y, 0, true, kNoFarStandIn);
        Place("traffic_cone", site.at.x - site.size.x * 0.5f + 2, site.at.y - site.size.y * 0.5f + 2, 0, false,
              kNoFarStandIn);
        Place("traffic_cone", site.at.x + site.size.x * 0.5f - 2, site.at.y - site.size.y * 0.5f + 2, 0, false,
              kNoFarStandIn);
    } else {
        throw std::runtime_error("A site of the unknown kind " + site.kind);
    }
}

void TownBuilder::BuildYard(const Site& site) {
    const Vector2 back = site.at + Vector2(0, site.size.y * 0.5f - 8);
    Pad(site, {150, 142, 128, 255});
    Fence(site, 0);
    Driveway(site, 0);
    Place("office", back.x - 14, back.y, 0, true, {242, 178, 51, 255});
    Place("office", back.x + 2, back.y - 1, 0, true, {242, 178, 51, 255});
    // In the north-west corner, clear of the low-loader's stand and of the ways round to its ramps.
    Place("gravel_pile", site.at.x - 29, site.at.y + 25, 20, false, {160, 150, 130, 255}, 1.4f);
    Place("gravel_pile", site.at.x + 24, site.at.y - 6, 75, false, {160, 150, 130, 255}, 1.6f);
    Place("earth_mound", site.at.x - 22, site.at.y + 18, 0, false, kNoFarStandIn, 0.12f);
    for (int i = 0; i < 3; ++i) {
        Place("brick_pallet", site.at.x - 24 + static_cast<float>(i) * 1.6f, site.at.y - 10, 0, true, kNoFarStandIn);
        Place("brick_pallet", site.at.x - 24 + static_cast<float>(i) * 1.6f, site.at.y - 12.5f, 0, true, kNoFarStandIn);
    }
    for (int i = 0; i < 5; ++i) {
        Place("concrete_barrier", site.at.x + 6 + static_cast<float>(i) * 2.2f, site.at.y - 14, 0, true, kNoFarStandIn);
    }
    for (int i = 0; i < 4; ++i) {
        Place("traffic_cone", site.at.x - 6 + static_cast<float>(i) * 4, site.at.y - site.size.y * 0.5f + 3, 0, false,
              kNoFarStandIn);
    }
    Place("dirt_patch", site.at.x - 2, site.at.y + 2, 30, false, kNoFarStandIn, 2);
}

void TownBuilder::BuildSupplier(const Site& site) {
    Pad(site, {156, 146, 126, 255});
    Fence(site, 0);
    Driveway(site, 0);
    for (int i = 0; i < 3; ++i) {
        // Only the legs stop a machine, and nothing hides the camera behind a truck under the outlet.
        const float x = site.at.x - 25 + static_cast<float>(i) * 7;
        const float z = site.at.y + 12;
        Place("silo", x, z, 0, false, {201, 205, 209, 255});
        const float y = GroundHeight(town, x, z);
        std::vector<ColliderProxyRecord>& colliders = CellAt(x, z).colliders;
        for (const float legX : {-2.3f, 2.3f}) {
            for (const float legZ : {-2.3f, 2.3f}) {
                colliders.emplace_back(Vector3(x, y, z), Quaternion::Identity(), Vector3(legX, 3.8f, legZ),
                                       Vector3(0.25f, 7.6f, 0.25f));
            }
        }
    }
    Place("gravel_pile", site.at.x + 12, site.at.y + 6, 0, false, {160, 150, 130, 255}, 2);
    Place("gravel_pile", site.at.x + 28, site.at.y + 4, 70, false, {160, 150, 130, 255}, 1.7f);
    for (int i = 0; i < 4; ++i) {
        Place("brick_pallet", site.at.x - 8 + static_cast<float>(i) * 1.6f, site.at.y - 6, 0, true, kNoFarStandIn);
    }
}

void TownBuilder::BuildHouses() {
    Dice dice(town.houseSeed);
    // A dice of their own, so that the houses stand where they stood before any smoked.
    Dice smoke(town.houseSeed + 1);
    for (const Road& road : town.roads) {
        const Vector2 dir = (road.to - road.from).Normalized();
        const Vector2 normal(dir.y, -dir.x);
        const float length = (road.to - road.from).Magnitude();
        for (float t = town.houseSpacing / 2; t < length; t += town.houseSpacing) {
            for (const float sideSign : {1.0f, -1.0f}) {
                const Vector2 p = road.from + dir * t + normal * (town.houseSetback * sideSign);
                if (!Inside(p, 12) || InAnySite(p, 10) || NearOtherRoad(road, p, 9) || dice.Next() < 0.18f) {
                    continue;
                }
                if (std::any_of(houses.begin(), houses.end(),
                                [&](Vector2 other) { return (other - p).Magnitude() < 15; })) {
                    continue;
                }
                houses.push_back(p);
                // The front faces the road.
                const Vector2 face = normal * -sideSign;
                const float yaw = GeoMath::Atan2Degrees(face.x, face.y);
                const bool gable = dice.Next() < 0.6f;
                const char* model = gable ? "house_gable" : "house_flat";
                const bool smokes = gable && smoke.Next() < town.smokingShare;
                // A house across a site's drive is left out, its place kept as a garden with its dice thrown,
                // so that every other house, tree and shrub stands where it stood.
                if (AcrossAnyDrive(Footprint(model, p, yaw))) {
                    continue;
                }
                engine::MeshBuilder& buildings = CellAt(p.x, p.y).buildings;
                const int first = buildings.VertexCount();
                Place(model, p.x, p.y, yaw, true, gable ? Color32{200, 120, 90, 255} : Color32{205, 212, 216, 255});
                // Each house turns its windows one place on from the last one's, so that neighbours differ;
                // no dice are thrown for it, so everything else stands where it stood.
                const int turn = static_cast<int>(houses.size() % kWindowNumbers.size());
                buildings.ChangeSurfaces(first, [turn](Vector2 surface) { return TurnedWindow(surface, turn); });
                if (smokes) {
                    const Vector3 base(p.x, GroundHeight(town, p.x, p.y), p.y);
                    // The cone of the smoke points up out of the chimney's top.
                    CellAt(p.x, p.y).effects.push_back({.kind = kChimneySmokeKind,
                                                        .position = base + Quaternion::Euler(0, yaw, 0) * kChimneyTop,
                                                        .rotation = Quaternion::Euler(-90, 0, 0)});
                }
            }
        }
    }
}

/// The ground that a model's standing part covers, placed at `p` and turned by `yaw` degrees.
GroundRectangle TownBuilder::Footprint(const std::string& model, Vector2 p, float yaw) {
    const StandingPart& standing = kStandingParts.at(model);
    const Quaternion turn = Quaternion::Euler(0, yaw, 0);
    const Vector3 middle = turn * standing.center;
    const Vector3 side = turn * Vector3(1, 0, 0);
    return {p + Vector2(middle.x, middle.z),
            Vector2(side.x, side.z).Normalized(),
            {standing.size.x / 2, standing.size.z / 2}};
}

void TownBuilder::BuildLamps() {
    for (std::size_t r = 0; r < std::min<std::size_t>(2, town.roads.size()); ++r) {
        const Road& road = town.roads[r];
        const Vector2 dir = (road.to - road.from).Normalized();
        const Vector2 normal(dir.y, -dir.x);
        const float length = (road.to - road.from).Magnitude();
        for (float t = town.lampSpacing / 2; t < length; t += town.lampSpacing) {
            const Vector2 p = road.from + dir * t + normal * (road.width / 2 + 1.2f);
            if (!Inside(p, 5) || InAnySite(p, 2) || NearOtherRoad(road, p, 6) || OnAnyDrive(p, 0.5f)) {
                continue;
            }
            const float yaw = GeoMath::Atan2Degrees(-normal.x, -normal.y);
            Place("street_lamp", p.x, p.y, yaw, true, kNoFarStandIn);
            KindMarkerRecord lamp;
            lamp.kind = kLampPropKind;
            lamp.position = {p.x, GroundHeight(town, p.x, p.y), p.y};
            lamp.rotation = Quaternion::Euler(0, yaw, 0);
            lamp.color = Color(1.0f, 0.9f, 0.7f, 1.0f);
            CellAt(p.x, p.y).props.push_back(lamp);
        }
    }
}

/// Where a road runs out at the town's edge, a barrier stands across it just inside the wall that keeps machines
/// in, so that the road ends where a driver can see it end; the traffic turns round short of it.
void TownBuilder::BuildRoadEnds() {
    for (const Road& road : town.roads) {
        const Vector2 dir = (road.to - road.from).Normalized();
        for (const auto& [end, outward] : {std::pair{road.from, -dir}, std::pair{road.to, dir}}) {
            if (Inside(end, 1)) {
                continue;
            }
            const Vector2 p = end - outward * kRoadEndBarrierInset;
            Place("road_end_barrier", p.x, p.y, GeoMath::Atan2Degrees(outward.x, outward.y), true, kNoFarStandIn);
        }
    }
}

/// A field fence runs round the town just behind the face of the wall at its edge, so that the land ends where a
/// driver can see it end; it leaves a gap where a road runs out, whose barrier stands there instead.
void TownBuilder::BuildEdgeFence() {
    const float low = kEdgeFenceInset;
    const Vector2 corners[] = {{town.MinX() + low, town.MinZ() + low},
                               {town.MaxX() - low, town.MinZ() + low},
                               {town.MaxX() - low, town.MaxZ() - low},
                               {town.MinX() + low, town.MaxZ() - low}};
    const Mesh& section = Model("edge_fence");
    for (int side = 0; side < 4; ++side) {
        const Vector2 a = corners[side];
        const Vector2 b = corners[(side + 1) % 4];
        const Vector2 inward = Vector2::Perpendicular((b - a).Normalized());
        const int count = static_cast<int>(std::ceil((b - a).Magnitude() / kEdgeFenceSection));
        const float length = (b - a).Magnitude() / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const Vector2 from = Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(count));
            const Vector2 to = Vector2::Lerp(a, b, static_cast<float>(i + 1) / static_cast<float>(count));
            const Vector2 middle = (from + to) * 0.5f;
            if (OnAnyRoad(middle, length / 2 + 0.5f)) {
                continue;
            }
            // Each section follows the land's lie between its posts, its rails on the town's side.
            const Vector3 start(from.x, GroundHeight(town, from.x, from.y), from.y);
            const Vector3 end(to.x, GroundHeight(town, to.x, to.y), to.y);
            Vector3 along = (end - start).Normalized();
            const Vector3 forward(inward.x, 0, inward.y);
            Vector3 up = Vector3::Cross(forward, along);
            if (up.y < 0) {
                up = -up;
            }
            CellBuild& build = CellAt(middle.x, middle.y);
            build.buildings.SetPlacement(Matrix4x4::TRS((start + end) * 0.5f, Quaternion::LookRotation(forward, up),
                                                        {length / kEdgeFenceSection, 1, 1}));
            build.buildings.Append(section);
        }
    }
}

void TownBuilder::BuildTrees() {
    Dice dice(town.treeSeed);
    int placed = 0;
    for (int attempt = 0; attempt < town.treeCount * 8 && placed < town.treeCount; ++attempt) {
        const Vector2 p(dice.Range(town.MinX(), town.MaxX()), dice.Range(town.MinZ(), town.MaxZ()));
        if (!Inside(p, 3) || OnAnyRoad(p, 4) || InAnySite(p, 5) ||
            std::any_of(houses.begin(), houses.end(), [&](Vector2 h) { return (h - p).Magnitude() < 11; })) {
            continue;
        }
        const bool pine = dice.Next() < 0.4f;
        const float yaw = dice.Range(0, 360);
        const float scale = dice.Range(0.8f, 1.25f);
        // A little lighter or darker each, so that a wood is not one colour.
        const float tint = dice.Range(0.86f, 1.08f);
        // A tree that falls on a drive is counted and left out, after its dice, so that the trees after it
        // stand where they stood and none is added.
        if (OnAnyDrive(p, 1.5f)) {
            ++placed;
            continue;
        }
        const Vector3 base(p.x, GroundHeight(town, p.x, p.y), p.y);
        AddSingle(pine ? "tree_pine" : "tree_round", pine ? kPineKind : kRoundTreeKind, base, yaw, scale,
                  {tint, tint, tint, 1}, kTrunkBox);
        // Far away a tree is a dark cone: on the far mesh of a cell that is not near, and on the stand-ins of a
        // near one, beyond the trees themselves.
        CellBuild& build = CellAt(p.x, p.y);
        const Color32 coneColor = pine ? Color32{63, 107, 58, 255} : Color32{94, 138, 58, 255};
        const Vector2 cone[] = {{3, 1.5f}, {0, 9}};
        for (engine::MeshBuilder* builder : {&build.far, &build.instancedFar}) {
            builder->SetColor(coneColor);
            builder->SetPlacement(Matrix4x4::TRS(base, Quaternion::Identity(), Vector3(scale, scale, scale)));
            builder->Lathe(cone, 3);
        }
        ++placed;
    }
}

/// A prop drawn on its own near the camera, with a collider box when `box` has a size.
void TownBuilder::AddSingle(const std::string& model, int kind, Vector3 base, float yaw, float scale, Vector4 tint,
                            Vector3 box) {
    const Bounds local = Model(model).GetBounds();
    const Quaternion turn = Quaternion::Euler(0, yaw, 0);
    CellBuild& build = CellAt(base.x, base.z);
    InstancedPropSingle single;
    single.kind = kind;
    single.matrix = Matrix4x4::TRS(base, turn, Vector3(scale, scale, scale));
    // Turned about its upright axis, the prop stays within its widest extent around the centre.
    const float reach = std::max(local.extents.x, local.extents.z) * scale;
    single.bounds = Bounds(base + Vector3(0, local.center.y * scale, 0),
                           Vector3(reach * 2, local.extents.y * 2 * scale, reach * 2));
    single.instanceVector = tint;
    Include(build, single.bounds);
    build.instanced.singles.push_back(single);
    if (box.x > 0) {
        build.colliders.emplace_back(base, turn, Vector3(0, box.y / 2, 0), box);
    }
}

void TownBuilder::AddGroup(CellBuild& build, InstancedPropGroup group) {
    if (group.kinds.empty()) {
        return;
    }
    Vector3 sum;
    for (const Matrix4x4& matrix : group.matrices) {
        sum += Translation(matrix);
    }
    group.center = sum / static_cast<float>(group.matrices.size());
    for (const Matrix4x4& matrix : group.matrices) {
        group.radius = std::max(group.radius, (Translation(matrix) - group.center).Magnitude() + 1.5f);
    }
    Include(build, Bounds(group.center, Vector3(group.radius, group.radius, group.radius) * 2));
    build.instanced.groups.push_back(std::move(group));
}

void TownBuilder::Include(CellBuild& build, const Bounds& bounds) {
    if (!build.hasInstanced) {
        build.instanced.bounds = bounds;
        build.hasInstanced = true;
    } else {
        build.instanced.bounds.Encapsulate(bounds);
    }
}

/// Litter bins beside the main and high streets, near the lamps.
void TownBuilder::BuildBins() {
    for (std::size_t r = 0; r < std::min<std::size_t>(2, town.roads.size()); ++r) {
        const Road& road = town.roads[r];
        const Vector2 dir = (road.to - road.from).Normalized();
        const Vector2 normal(dir.y, -dir.x);
        const float length = (road.to - road.from).Magnitude();
        for (float t = town.lampSpacing * 1.5f; t < length; t += town.lampSpacing * 2) {
            const Vector2 p = road.from + dir * t - normal * (road.width / 2 + 1.4f);
            if (!Inside(p, 5) || InAnySite(p, 2) || NearOtherRoad(road, p, 6) || OnAnyDrive(p, 0.5f)) {
                continue;
            }
            AddSingle("litter_bin", kBinKind, {p.x, GroundHeight(town, p.x, p.y), p.y}, 0, 1, {1, 1, 1, 1}, kBinBox);
        }
    }
}

/// White marker posts along both edges of the ring roads, in groups of consecutive posts.
void TownBuilder::BuildPosts() {
    for (std::size_t r = 2; r < town.roads.size(); ++r) {
        const Road& road = town.roads[r];
        const Vector2 dir = (road.to - road.from).Normalized();
        const Vector2 normal(dir.y, -dir.x);
        const float length = (road.to - road.from).Magnitude();
        const float yaw = GeoMath::Atan2Degrees(dir.x, dir.y);
        for (const float side : {1.0f, -1.0f}) {
            InstancedPropGroup group;
            CellBuild* groupCell = nullptr;
            auto close = [&] {
                if (groupCell) {
                    AddGroup(*groupCell, std::move(group));
                }
                group = {};
                groupCell = nullptr;
            };
            for (float t = kPostSpacing / 2; t < length; t += kPostSpacing) {
                const Vector2 p = road.from + dir * t + normal * ((road.width / 2 + 0.8f) * side);
                if (!Inside(p, 3) || InAnySite(p, 2) || NearOtherRoad(road, p, 5) || OnAnyDrive(p, 0)) {
                    close();
                    continue;
                }
                CellBuild& cell = CellAt(p.x, p.y);
                if (groupCell != &cell || static_cast<int>(group.kinds.size()) == kPostsPerGroup) {
                    close();
                    groupCell = &cell;
                }
                group.kinds.push_back(kPostGroupKind);
                group.matrices.push_back(Matrix4x4::TRS({p.x, GroundHeight(town, p.x, p.y), p.y},
                                                        Quaternion::Euler(0, yaw + (side > 0 ? 0 : 180), 0),
                                                        Vector3(1, 1, 1)));
                group.instanceVectors.emplace_back(1, 1, 1, 1);
            }
            close();
        }
    }
}

/// Clumps of shrubs in the front gardens of the houses and at the edges of the woods.
void TownBuilder::BuildShrubs() {
    Dice dice(town.treeSeed * 7 + 3);
    for (const Vector2 house : houses) {
        if (dice.Next() < 0.35f) {
            continue;
        }
        const Vector2 at = house + Vector2(dice.Range(-7, 7), dice.Range(-7, 7));
        if (OnAnyRoad(at, 2) || !Inside(at, 4)) {
            continue;
        }
        InstancedPropGroup group;
        const int members = 3 + static_cast<int>(dice.Next() * 7);
        for (int i = 0; i < members; ++i) {
            const Vector2 p = at + Vector2(dice.Range(-2.5f, 2.5f), dice.Range(-2.5f, 2.5f));
            if (OnAnyRoad(p, 1) || (p - house).Magnitude() < 6) {
                continue;
            }
            const float scale = dice.Range(0.7f, 1.3f);
            const float tint = dice.Range(0.85f, 1.1f);
            const float yaw = dice.Range(0, 360);
            if (OnAnyDrive(p, 1)) {
                continue; // after its dice, so that the shrubs after it stand where they stood
            }
            group.kinds.push_back(kShrubGroupKind);
            group.matrices.push_back(Matrix4x4::TRS({p.x, GroundHeight(town, p.x, p.y), p.y},
                                                    Quaternion::Euler(0, yaw, 0), Vector3(scale, scale, scale)));
            group.instanceVectors.emplace_back(tint, tint, tint, 1);
        }
        AddGroup(CellAt(at.x, at.y), std::move(group));
    }
}

/// Grass tufts over the open land and stones along the road sides, a fixed number in each cell.
void TownBuilder::BuildClutter() {
    Dice dice(town.treeSeed * 13 + 1);
    for (auto& [cell, build] : cells) {
        const float x0 = static_cast<float>(cell.x) * kCellSize;
        const float z0 = static_cast<float>(cell.y) * kCellSize;
        auto clear = [&](Vector2 p) {
            return Inside(p, 2) && !InAnySite(p, 1) &&
                   std::none_of(houses.begin(), houses.end(), [&](Vector2 h) { return (h - p).Magnitude() < 7; });
        };
        // A tuft or stone that falls on a drive is counted and left out, so that those after it, in this cell and
        // the next, stand where they stood.
        int tufts = 0;
        for (int i = 0; i < kGrassPerCell * 3 && tufts < kGrassPerCell; ++i) {
            const Vector2 p(x0 + dice.Range(0, kCellSize), z0 + dice.Range(0, kCellSize));
            if (!clear(p) || OnAnyRoad(p, 1.5f)) {
                continue;
            }
            const float scale = dice.Range(0.7f, 1.4f);
            const float yaw = dice.Range(0, 360);
            ++tufts;
            if (OnAnyDrive(p, 0.5f)) {
                continue;
            }
            build.grass.push_back(Matrix4x4::TRS({p.x, GroundHeight(town, p.x, p.y), p.y}, Quaternion::Euler(0, yaw, 0),
                                                 Vector3(scale, scale, scale)));
        }
        int stones = 0;
        for (int i = 0; i < kStonesPerCell * 20 && stones < kStonesPerCell; ++i) {
            const Vector2 p(x0 + dice.Range(0, kCellSize), z0 + dice.Range(0, kCellSize));
            // On the verges: beside a road, off its surface.
            if (!clear(p) || OnAnyRoad(p, 0.5f) || !OnAnyRoad(p, 4)) {
                continue;
            }
            const float scale = dice.Range(0.5f, 1.3f);
            // In the order the stones have always thrown them, when one call took them last argument first.
            const float height = dice.Range(0.7f, 1.1f);
            const float yaw = dice.Range(0, 360);
            const float tilt = dice.Range(-10, 10);
            ++stones;
            if (OnAnyDrive(p, 0.5f)) {
                continue;
            }
            build.stones.push_back(Matrix4x4::TRS({p.x, GroundHeight(town, p.x, p.y), p.y},
                                                  Quaternion::Euler(tilt, yaw, 0),
                                                  Vector3(scale, scale * height, scale)));
        }
    }
}

/// Each sound into the cell it stands in, a little above the ground.
void TownBuilder::PlaceSounds() {
    constexpr float kAboveGround = 2;
    for (const SoundPlace& place : town.sounds) {
        AmbientEmitterSettings settings = place.settings;
        settings.position = {place.at.x, GroundHeight(town, place.at.x, place.at.y) + kAboveGround, place.at.y};
        CellAt(place.at.x, place.at.y).sounds.push_back(settings);
    }
}

void TownBuilder::BuildCompanySites() {
    for (const CompanySite& site : town.companySites) {
        SiteBuild& build = companyBuilds[{site.kind, site.number}];
        if (site.kind == "workshop") {
            Place("hall", site.at.x + 4, site.at.y, 90, true, kNoFarStandIn, 0.8f, &build);
            Place("brick_pallet", site.at.x - 16, site.at.y + 12, 0, true, kNoFarStandIn, 1, &build);
            Place("concrete_barrier", site.at.x - 14, site.at.y - 14, 90, true, kNoFarStandIn, 1, &build);
        } else if (site.kind == "gasstation") {
            Place("fuel_canopy", site.at.x, site.at.y, 90, false, kNoFarStandIn, 1, &build);
            for (const float dz : {-2.5f, 2.5f}) {
                Place("fuel_pump", site.at.x, site.at.y + dz, 0, true, kNoFarStandIn, 1, &build);
            }
            Place("office", site.at.x + 14, site.at.y, 90, true, kNoFarStandIn, 0.7f, &build);
        } else {
            throw std::runtime_error("A company site of the unknown kind " + site.kind);
        }
    }
}

} // namespace sitework::baker

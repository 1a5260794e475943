/// A town's description as the baker reads it from `NAME.world.yaml`: its cells, the lie of its land, its roads and
/// sites, and the seeds of what is strewn over it.
#pragma once

#include "baker/town_ground.h"
#include "data/world/ambient_emitter_settings.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector2.h"
#include "foundation/containers/int_point.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sitework::baker {

/// What lies on the ground floats this far above it (m), so that it never flickers: the roads, and the pads of the
/// sites.
inline constexpr float kRoadLift = 0.12f;
inline constexpr float kPadLift = 0.06f;

/// A straight road of the town, from one end to the other (m, x and z).
struct Road {
    Vector2 from;
    Vector2 to;
    float width = 8;
};

/// A site of the town (a yard, a dig, a plot, a depot, ...), by its kind, its middle and its size, and the stage that
/// opens it.
struct Site {
    std::string kind;
    Vector2 at;
    Vector2 size;
    int stage = 1;

    /// Whether a point lies on the site or within `margin` of it.
    bool Contains(Vector2 p, float margin) const {
        return std::abs(p.x - at.x) < size.x / 2 + margin && std::abs(p.y - at.y) < size.y / 2 + margin;
    }
};

/// Where a building plot's sign stands, by the plot's north-east corner with its board facing north.
inline Vector2 PlotSignAt(const Vector2& at, const Vector2& size) {
    return at + size * 0.5f - Vector2(4, 2);
}

/// A workshop or filling station of the company: its pad is part of the town's ground, its buildings a set of their
/// own, which the game shows while the company owns the site.
struct CompanySite {
    std::string kind;
    int number = 0;
    Vector2 at;
    Vector2 size;
};

/// A placed sound of the town: where it stands and how it plays.
struct SoundPlace {
    AmbientEmitterSettings settings;
    Vector2 at;
};

/// What a town's description says: its cells from `first` to `last`, its land, roads and sites, and how its houses,
/// trees, lamps and sounds are spread.
struct Town {
    IntPoint first;
    IntPoint last;
    TownGround land;
    std::vector<Road> roads;
    std::vector<Site> sites;
    std::vector<CompanySite> companySites;
    float houseSpacing = 22;
    float houseSetback = 15;
    std::uint32_t houseSeed = 1;
    int treeCount = 0;
    std::uint32_t treeSeed = 1;
    float lampSpacing = 40;
    /// The share of the gabled houses whose chimney smokes.
    float smokingShare = 0;
    std::vector<SoundPlace> sounds;
    /// The squares of the ground tiles' grid (25 m) that the job sites of the town's scene lay their ground on.
    std::vector<IntPoint> siteTiles;

    float MinX() const { return static_cast<float>(first.x) * kTownCellSize; }
    float MaxX() const { return static_cast<float>(last.x + 1) * kTownCellSize; }
    float MinZ() const { return static_cast<float>(first.y) * kTownCellSize; }
    float MaxZ() const { return static_cast<float>(last.y + 1) * kTownCellSize; }
};

/// A small generator of our own, so that the town comes out the same with every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 100000u) / 100000.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t state;
};

/// The town of a description; a mistake in it fails with file and line.
Town ReadTown(const ContentNode& document);

/// Adds the squares of the ground tiles' grid that the job sites among `objects` and their children lay their ground
/// on while a job runs there, as the game lays them: a site that prepares its ground covers its width and length in
/// tiles about its middle, turned with it.
void CollectSiteTiles(std::span<const ContentNode> objects, const Matrix4x4& parent, std::vector<IntPoint>& tiles);

inline float GroundHeight(const Town& town, float x, float z) {
    return town.land.HeightAt(x, z);
}

/// How far a point lies from the nearest point of a road's middle line (m).
float DistanceToRoad(const Road& road, Vector2 p);

} // namespace sitework::baker

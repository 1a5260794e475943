#include "data/mesh_format/mesh_document_loader.h"
#include "data/mesh_format/mesh_serializer.h"
#include "engine/system/build_info.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_table.h"
#include "support/engine_test.h"
#include "support/temporary_directory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace sitework {
namespace {

/// A building plot of the town (content/world/town.world.yaml) and the square of the ground tiles' grid that its jobs
/// lay their ground on (content/scenes/game.scene.yaml): three on the level plain, three on the land that rises toward
/// the town's edge.
struct Plot {
    const char* name;
    Vector2 min;
    Vector2 max;
    IntPoint tile;
};
constexpr Plot kPlots[] = {
    {"west", {-180, 115}, {-120, 165}, {-6, 5}},           {"north", {130, 125}, {190, 175}, {6, 5}},
    {"south", {-235, -180}, {-165, -120}, {-8, -7}},       {"east", {345, 70}, {415, 130}, {15, 3}},
    {"far south", {-420, -365}, {-340, -295}, {-16, -14}}, {"far north", {110, 335}, {190, 405}, {5, 14}},
};
constexpr float kCellSize = 150;
/// The company yard's pad (content/world/town.world.yaml) and the dig site inside it, open for its ground tiles.
constexpr Vector2 kYardMin{10, 40};
constexpr Vector2 kYardMax{80, 100};
constexpr Vector2 kDigMin{25, 50};
constexpr Vector2 kDigMax{75, 75};

/// What a mesh draws uppermost over a point of the ground, and in which colour.
struct Top {
    float height;
    Color32 color;
};

/// Calls `surface` with the height and the first corner of every triangle of the mesh that lies over a point of the
/// ground.
template <class Surface>
void ForEachSurfaceOver(const MeshData& mesh, float x, float z, Surface surface) {
    const std::vector<Vector3>& points = mesh.vertices;
    const std::vector<int>& triangles = mesh.triangles;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3& a = points[static_cast<std::size_t>(triangles[i])];
        const Vector3& b = points[static_cast<std::size_t>(triangles[i + 1])];
        const Vector3& c = points[static_cast<std::size_t>(triangles[i + 2])];
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(area) < 1e-6f) {
            continue;
        }
        const float u = ((c.x - x) * (a.z - z) - (a.x - x) * (c.z - z)) / area;
        const float v = ((a.x - x) * (b.z - z) - (b.x - x) * (a.z - z)) / area;
        if (u < 0 || v < 0 || u + v > 1) {
            continue;
        }
        surface(a.y * (1 - u - v) + b.y * u + c.y * v, static_cast<std::size_t>(triangles[i]));
    }
}

std::optional<Top> TopOf(const MeshData& mesh, float x, float z) {
    std::optional<Top> top;
    ForEachSurfaceOver(mesh, x, z, [&](float height, std::size_t corner) {
        if (!top || height > top->height) {
            top = Top{height, mesh.colors[corner]};
        }
    });
    return top;
}

/// The heights of every surface that a mesh draws over a point of the ground.
void SurfacesOf(const MeshData& mesh, float x, float z, std::vector<float>& heights) {
    ForEachSurfaceOver(mesh, x, z, [&](float height, std::size_t) { heights.push_back(height); });
}

class TownPlotPadsTest : public test::EngineTest {
protected:
    /// The pad reaches on under the edge of a tile's square, a little past the steps in which its file keeps its
    /// vertices: where the tile's grid and the pad only met at the edge, the seam between them, whose vertices lie in
    /// different places and a few millimetres apart, let the sky through in dots along it at the lowest quality,
    /// which draws without smoothing the edges. `inside` lies 5 cm inside the edge, `out` points across it.
    static void ExpectUnderTheEdge(const std::vector<MeshData>& pad, Vector2 inside, Vector2 out, float ground) {
        constexpr float kFileStep = MeshSerializer::kPositionRange / 32767;
        const Vector2 under = inside + out.Normalized() * (0.05f - 3 * kFileStep);
        const std::optional<Top> top = TopOf(pad, under.x, under.y);
        ASSERT_TRUE(top) << "nothing under the tile's edge at " << under.x << ", " << under.y;
        EXPECT_NEAR(top->height, ground, 0.025f) << "under the tile's edge at " << under.x << ", " << under.y;
    }

    /// The meshes of the cells under the plot: near (the cells' ground) or far.
    static std::vector<MeshData> Meshes(const Plot& plot, bool near) { return Meshes(plot.min, plot.max, near); }

    static std::vector<MeshData> Meshes(Vector2 min, Vector2 max, bool near) {
        std::vector<MeshData> meshes;
        for (int x = static_cast<int>(std::floor(min.x / kCellSize));
             x <= static_cast<int>(std::floor(max.x / kCellSize)); ++x) {
            for (int z = static_cast<int>(std::floor(min.y / kCellSize));
                 z <= static_cast<int>(std::floor(max.y / kCellSize)); ++z) {
                meshes.push_back(Load(near ? fmt::format("world/meshes/town_{}_{}_ground.mesh", x, z)
                                           : fmt::format("world/cells/far_{}_{}.mesh", x, z)));
            }
        }
        return meshes;
    }

    static MeshData Load(const std::string& name) {
        std::optional<MeshData> mesh = MeshDocumentLoader::Load(name);
        EXPECT_TRUE(mesh) << name;
        return mesh ? std::move(*mesh) : MeshData{};
    }

    static std::optional<Top> TopOf(const std::vector<MeshData>& meshes, float x, float z) {
        std::optional<Top> top;
        for (const MeshData& mesh : meshes) {
            const std::optional<Top> found = sitework::TopOf(mesh, x, z);
            if (found && (!top || found->height > top->height)) {
                top = found;
            }
        }
        return top;
    }

    /// Looked at every metre from `min` to `max`, what the meshes draw uppermost is paving, redder than it is green,
    /// and never the grass. The points within the ground tile `tile`, where one is given, are the cover's or the
    /// tile's and are passed by.
    static void ExpectPaved(const std::vector<MeshData>& meshes, Vector2 min, Vector2 max,
                            std::optional<IntPoint> tile = std::nullopt) {
        for (float x = min.x + 0.25f; x < max.x; x += 1) {
            for (float z = min.y + 0.25f; z < max.y; z += 1) {
                if (tile && WithinTile(*tile, x, z)) {
                    continue;
                }
                const std::optional<Top> top = TopOf(meshes, x, z);
                ASSERT_TRUE(top) << x << ", " << z;
                ASSERT_LT(top->color.g, top->color.r) << "grass at " << x << ", " << z;
            }
        }
    }

    static bool WithinTile(IntPoint tile, float x, float z) {
        const float minX = static_cast<float>(tile.x) * GroundTileTable::kTileSize;
        const float minZ = static_cast<float>(tile.y) * GroundTileTable::kTileSize;
        return x > minX && x < minX + GroundTileTable::kTileSize && z > minZ && z < minZ + GroundTileTable::kTileSize;
    }

    /// Round the rim of the pad from `min` to `max` the pad either lies over the land, which goes on under it, or
    /// meets the land outside it: where the land under it is left out for a ring that reaches the rim, a pad edge
    /// above the land would leave a slit through which the sky shows. Looked at a centimetre apart across the rim, on
    /// land that rises by a few centimetres a metre; the meshes' files keep positions in steps of 6 mm from their
    /// first vertex, so two meshes that meet may part by as much.
    static void ExpectNoSlitRound(Vector2 min, Vector2 max, const std::vector<MeshData>& meshes) {
        constexpr float kIn = 0.005f;
        constexpr float kFileStep = MeshSerializer::kPositionRange / 32767;
        const Vector2 size = max - min;
        for (float along = 0.25f; along < std::max(size.x, size.y); along += 0.5f) {
            const Vector2 rims[][2] = {{{min.x, min.y + along}, {-1, 0}},
                                       {{max.x, min.y + along}, {1, 0}},
                                       {{min.x + along, min.y}, {0, -1}},
                                       {{min.x + along, max.y}, {0, 1}}};
            for (const auto& [rim, out] : rims) {
                if (rim.x > max.x || rim.y > max.y) {
                    continue;
                }
                std::vector<float> inside;
                for (const MeshData& mesh : meshes) {
                    SurfacesOf(mesh, rim.x - out.x * kIn, rim.y - out.y * kIn, inside);
                }
                const std::optional<Top> outside = TopOf(meshes, rim.x + out.x * kIn, rim.y + out.y * kIn);
                ASSERT_TRUE(!inside.empty() && outside) << rim.x << ", " << rim.y;
                const bool landUnder = inside.size() > 1;
                EXPECT_TRUE(landUnder || std::abs(inside.front() - outside->height) < kFileStep + 0.001f)
                    << "a slit at " << rim.x << ", " << rim.y << ": the pad at " << inside.front() << ", the land at "
                    << outside->height;
            }
        }
    }
};

// The land never shows through a plot's pad, near or far: the pad follows the land's lie, where a few flat pieces
// over the rising land let the grass poke through by the far north plot's sign.
TEST_F(TownPlotPadsTest, APlotsPadLiesOverTheLandEverywhere) {
    for (const Plot& plot : kPlots) {
        for (const bool near : {true, false}) {
            SCOPED_TRACE(fmt::format("{} plot, {}", plot.name, near ? "near" : "far"));
            ExpectPaved(Meshes(plot, near), plot.min, plot.max,
                        near ? std::optional<IntPoint>(plot.tile) : std::nullopt);
        }
    }
}

// The company's workshop and filling station lie east of the east ring road, on the rising land: their concrete pads
// and their drives to the ring, near and far, are not pierced by the grass, where each was one flat piece under the
// land's mesh and the grass showed through the middle of the workshop's pad.
TEST_F(TownPlotPadsTest, TheCompanySitesPadsAndDrivesLieOverTheLand) {
    struct Ground {
        const char* name;
        Vector2 min;
        Vector2 max;
    };
    // From content/world/town.world.yaml; a drive from the road's edge to its site's west side.
    constexpr Ground kGrounds[] = {
        {"workshop", {360, -115}, {410, -75}},
        {"filling station", {348, -50}, {392, -20}},
        {"workshop's drive", {305, -99}, {360, -91}},
        {"filling station's drive", {305, -39}, {348, -31}},
    };
    for (const Ground& ground : kGrounds) {
        for (const bool near : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {}", ground.name, near ? "near" : "far"));
            ExpectPaved(Meshes(ground.min, ground.max, near), ground.min, ground.max);
        }
    }
}

// Round its rim a plot's pad leaves no slit to the land: where the land is left out for a cover's ring that reaches
// the rim, the rim stood at its lift of 6 cm, and on the rising land, where it lay on the land's mesh, it parted from
// the land's pieces cut at the ring's edge by up to a centimetre and a half along 10 m of the east plot's south rim.
TEST_F(TownPlotPadsTest, ThePadsRimLeavesNoSlitToTheLandRoundIt) {
    for (const Plot& plot : kPlots) {
        SCOPED_TRACE(fmt::format("{} plot", plot.name));
        auto meshes = Meshes(plot, true);
        meshes.push_back(Load(fmt::format("world/meshes/ground_cover_{}_{}.mesh", plot.tile.x, plot.tile.y)));
        ExpectNoSlitRound(plot.min, plot.max, meshes);
    }
}

// A job's tile starts from the land as the town lies there; the pad round it, and the plot's cover that stands in
// for it while no job runs, meet it at its edge, where the pad stood a step of 6 cm above it.
TEST_F(TownPlotPadsTest, ThePadAndTheCoverMeetTheTilesGroundAtItsEdge) {
    test::TemporaryDirectory folder;
    GroundTileTable table;
    table.saveFolder = folder.Path();
    table.defaultFolder = engine::build_info::BakedContentDirectory();
    constexpr float kTile = GroundTileTable::kTileSize;
    for (const Plot& plot : kPlots) {
        SCOPED_TRACE(fmt::format("{} plot", plot.name));
        const auto pad = Meshes(plot, true);
        const MeshData cover = Load(fmt::format("world/meshes/ground_cover_{}_{}.mesh", plot.tile.x, plot.tile.y));
        const GroundTile& tile = table.CreateTile(plot.tile.x, plot.tile.y, 0, false, 1, false, 32);
        const Vector2 min(static_cast<float>(plot.tile.x) * kTile, static_cast<float>(plot.tile.y) * kTile);
        const Vector2 max = min + Vector2(kTile, kTile);
        for (float along = 0.5f; along < kTile; along += 1) {
            // Just inside each edge, and the pad just outside it.
            const Vector2 edges[][2] = {{{min.x + 0.05f, min.y + along}, {-0.15f, 0}},
                                        {{max.x - 0.05f, min.y + along}, {0.15f, 0}},
                                        {{min.x + along, min.y + 0.05f}, {0, -0.15f}},
                                        {{min.x + along, max.y - 0.05f}, {0, 0.15f}}};
            for (const auto& [inside, out] : edges) {
                const float ground = tile.GetHeightAt(inside.x, inside.y);
                const std::optional<Top> outside = TopOf(pad, inside.x + out.x, inside.y + out.y);
                const std::optional<Top> covered = sitework::TopOf(cover, inside.x, inside.y);
                ASSERT_TRUE(outside && covered) << inside.x << ", " << inside.y;
                EXPECT_NEAR(outside->height, ground, 0.025f) << "the pad beside " << inside.x << ", " << inside.y;
                EXPECT_NEAR(covered->height, ground, 0.025f) << "the cover at " << inside.x << ", " << inside.y;
                ExpectUnderTheEdge(pad, inside, out, ground);
            }
        }
    }
}

// The yard's dig site is open ground for its ground tiles, which start from the land's height: the yard's pad round it
// comes down to that height at the dig's edge, where it stood a step of 6 cm above them, and its rim, which the ring
// round the dig reaches on the east, meets the land outside.
TEST_F(TownPlotPadsTest, TheYardsPadMeetsTheDigSitesTilesAtTheirEdge) {
    test::TemporaryDirectory folder;
    GroundTileTable table;
    table.saveFolder = folder.Path();
    table.defaultFolder = engine::build_info::BakedContentDirectory();
    constexpr float kTile = GroundTileTable::kTileSize;
    const auto pad = Meshes(kYardMin, kYardMax, true);
    for (float x = kDigMin.x; x < kDigMax.x; x += kTile) {
        const GroundTile& tile =
            table.CreateTile(static_cast<int>(x / kTile), static_cast<int>(kDigMin.y / kTile), 0, false, 1, false, 32);
        for (float along = 0.5f; along < kTile; along += 1) {
            // Just inside each edge of the dig site that the tile lies on, and the pad just outside it.
            std::vector<std::array<Vector2, 2>> edges{{Vector2(x + along, kDigMin.y + 0.05f), Vector2(0, -0.15f)},
                                                      {Vector2(x + along, kDigMax.y - 0.05f), Vector2(0, 0.15f)}};
            if (x == kDigMin.x) {
                edges.push_back({Vector2(kDigMin.x + 0.05f, kDigMin.y + along), Vector2(-0.15f, 0)});
            }
            if (x + kTile == kDigMax.x) {
                edges.push_back({Vector2(kDigMax.x - 0.05f, kDigMin.y + along), Vector2(0.15f, 0)});
            }
            for (const auto& [inside, out] : edges) {
                const std::optional<Top> outside = TopOf(pad, inside.x + out.x, inside.y + out.y);
                ASSERT_TRUE(outside) << inside.x << ", " << inside.y;
                EXPECT_NEAR(outside->height, tile.GetHeightAt(inside.x, inside.y), 0.025f)
                    << "the pad beside " << inside.x << ", " << inside.y;
                ExpectUnderTheEdge(pad, inside, out, tile.GetHeightAt(inside.x, inside.y));
            }
        }
    }
    ExpectNoSlitRound(kYardMin, kYardMax, pad);
}

} // namespace
} // namespace sitework

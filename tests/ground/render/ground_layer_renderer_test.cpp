/*
 * Drives the ground from an edit to what is drawn and what collides, and checks that the two
 * agree. A test lays tiles through the shared table, changes cell heights, runs the table's update
 * so that cell textures are written, and, where it looks at collisions, runs fixed steps so that
 * queued colliders refit. It then reads back pixels, template meshes, detail levels, collider
 * heights or ray hits. Heights in a texture are a code, red times 255 plus green, in thousandths
 * of a metre.
 */
#include "data/config/game_settings.h"
#include "engine_api/math/ray.h"
#include "engine_api/physics/heightfield_collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/texture2d.h"
#include "ground/render/ground_layer_renderer.h"
#include "ground/render/ground_renderer.h"
#include "ground/tiles/ground_collider.h"
#include "ground/tiles/ground_flags.h"
#include "ground/tiles/ground_tile.h"
#include "ground/tiles/ground_tile_manager.h"
#include "support/engine_test.h"
#include "support/outdoor_scene.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sitework::test {
namespace {

/// The ground manager and its rendering, with flat soil tiles at 10 m.
class GroundRenderTest : public EngineTest {
protected:
    // World height in metres. The cell texture stores this height as 30, so a height decoded from
    // it needs the view's offset, about -20, before it compares with this one.
    static constexpr float kBase = 10.0f;

    GroundRenderTest() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn(R"(GroundRenderer: {priority: 2, groundTypes: [{id: 1}, {id: 3, color: [0.6, 0.6, 0.6, 1]}]})");
        RunFrames(3);
        table = &GroundTileManager::Table();
    }

    // The coordinates count whole tiles of 25 m, so tile (1, 0) begins where tile (0, 0) ends and
    // the two share a line of posts.
    GroundTile& MakeTile(int x, int z) { return table->CreateTile(x, z, 0, true, 1, false, kBase); }

    // Needs a layer whose view is a GroundLayerRenderer, since the result of the cast is used at
    // once.
    static GroundLayerRenderer& ViewOf(GroundTile& layer) { return *dynamic_cast<GroundLayerRenderer*>(layer.View()); }
    // Gives the stored code and not metres: red and green hold the height, blue and alpha the
    // slopes, with 127 for level.
    static Color32 Pixel(GroundTile& layer, int col, int row) {
        return ViewOf(layer).GetCellTexture()->GetPixel32(col, row);
    }

    GroundTileTable* table = nullptr;
};

TEST_F(GroundRenderTest, EncodesHeightsAndSlopesIntoTheCellTexture) {
    GroundTile& tile = MakeTile(0, 0);
    // 117 * 255 + 165 = 30000 thousandths, which is 30 m; both slopes are level.
    EXPECT_EQ(Pixel(tile, 5, 5), (Color32{117, 165, 127, 127})) << "a flat cell at the base height stores 30";

    // A cell is 25 / 128 m, about 0.195 m, so 10.05 m is about 51.46 cells: the point falls well
    // inside cell 51 and not on a border where rounding could choose the neighbour.
    const Vector3 point{tile.GetMinCorner().x + 10.05f, 0, tile.GetMinCorner().z + 10.05f};
    const GroundCellCoord cell = table->GetCellAt(point);
    // The cell is flagged and also raised by 1 m. Its own pixel must hide the raise, while the
    // slope of the next column still takes it in, so the two checks below tell the drawn height
    // from the stored one.
    tile.Cells()[static_cast<std::size_t>(tile.Index(cell.col, cell.row))].SetFlags(kCellNoGround);
    tile.AddHeight(cell.col, cell.row, 1, true, 1.0f);
    tile.MarkMeshDirty();
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    EXPECT_EQ(Pixel(tile, cell.col, cell.row), (Color32{117, 165, 127, 127})) << "no ground: drawn at the base";
    const Color32 beside = Pixel(tile, cell.col + 1, cell.row);
    EXPECT_NE(beside.b, 127) << "the neighbour leans toward the raised cell";
}

TEST_F(GroundRenderTest, OnlyTheRowsAroundAChangedCellAreUploaded) {
    GroundTile& tile = MakeTile(0, 0);
    const std::shared_ptr<Texture2D>& texture = ViewOf(tile).GetCellTexture();
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    (void)texture->TakeAppliedRows(); // the first uploads, of the whole tile
    // Row 60 has a row on either side within the tile, so the range expected below is not cut
    // short by an edge.
    tile.AddHeight(40, 60, 1, true, -0.3f);
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    // The range is half open: a change in row 60 touches rows 59, 60 and 61, so the end is 62.
    // Taking the range also empties it, which is what lets the last check find nothing after an
    // update without edits.
    const RowRange rows = texture->TakeAppliedRows();
    EXPECT_EQ(rows.begin, 59) << "the cell's row and its neighbours', whose slopes lean toward it";
    EXPECT_EQ(rows.end, 62);
    table->Update(1.0f / 30, false);
    EXPECT_TRUE(texture->TakeAppliedRows().IsEmpty()) << "nothing changed, nothing travels";
}

TEST_F(GroundRenderTest, ALayerAboveShowsWhatChangesBelowIt) {
    GroundTile& root = MakeTile(0, 0);
    const Vector3 point{12.55f, 0, 12.55f};
    table->AddHeightAt(3, true, point, 0.5f); // gravel on the soil
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    ASSERT_TRUE(root.Child());
    GroundTile& gravel = root.GetTopTile();
    const GroundCellCoord cell = table->GetCellAt(point);
    const Color32 before = Pixel(gravel, cell.col, cell.row);

    // Only the soil is edited here. The gravel's pixel can change only because its texture holds
    // the height of its surface, the layers below included, and not its own thickness.
    root.AddHeight(cell.col, cell.row, 1, true, 0.25f);
    root.MarkMeshDirty();
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    const Color32 after = Pixel(gravel, cell.col, cell.row);
    // Red and green are joined before they are subtracted, because a rise of 250 codes mostly
    // carries from green into red. The 0.25 m added is 250 thousandths, and one code is left for
    // rounding.
    const int storedBefore = before.r * 255 + before.g;
    const int storedAfter = after.r * 255 + after.g;
    EXPECT_NEAR(storedAfter - storedBefore, 250, 1) << "the gravel's surface rose with the soil under it";
}

TEST_F(GroundRenderTest, TheColliderFollowsTheTopLayerAndTilesShareTheirMapTexture) {
    GroundTile& first = MakeTile(0, 0);
    GroundTile& second = MakeTile(1, 0);
    // Compares the texture pointers, so two equal copies would fail: the tiles must hold the very
    // same map.
    EXPECT_EQ(ViewOf(first).GetMaterial()->GetTexture("mapTexture"),
              ViewOf(second).GetMaterial()->GetTexture("mapTexture"));

    GroundCollider& collider = *ViewOf(first).GetCollider();
    EXPECT_TRUE(collider.IsRefitted());
    const Vector3 point{12.5f, 0, 12.5f};
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) { // a heap of gravel
            // Steps of 0.19 m are a little shorter than a cell's 0.195 m, so the seven by seven
            // points leave no cell out between the first and the last. A gap would pull down the
            // middle post that is read below.
            table->AddHeightAt(3, true,
                               point + Vector3{0.19f * static_cast<float>(i), 0, 0.19f * static_cast<float>(j)}, 0.8f);
        }
    }
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    // The update only queues the collider; its heights change in a fixed step. Reading them before
    // that would give the flat soil.
    EXPECT_TRUE(collider.IsQueued());
    RunFixedSteps(3);
    EXPECT_FALSE(collider.IsQueued());
    const std::span<const float> heights = collider.GetCollider()->Heights();
    // A side of 128 cells has 129 posts, so the middle post is number 64 * 129 + 64 = 8320.
    const int columns = collider.GetCollider()->Columns();
    // The middle of the field lies under the heap.
    const float middle = heights[static_cast<std::size_t>(64 * columns + 64)];
    EXPECT_GT(middle, kBase + 0.7f) << "the heap collides, not only the soil under it";
    const auto hit = Physics::Raycast(Ray({12.5f, kBase + 5, 12.5f}, Vector3::Down()), 20);
    ASSERT_TRUE(hit) << "rays meet the refitted field";
    EXPECT_GT(hit->point.y, kBase + 0.7f);
    const auto beside = Physics::Raycast(Ray({5, kBase + 5, 5}, Vector3::Down()), 20);
    ASSERT_TRUE(beside);
    EXPECT_NEAR(beside->point.y, kBase, 0.01f);
    // The last post of row 64 in the first tile, number 8384, and the first post of that row in
    // the second, number 8256, stand on the same spot. Their heights must be equal, although each
    // tile has a field of its own.
    const float edge = heights[static_cast<std::size_t>(64 * columns + columns - 1)];
    const float neighbour =
        ViewOf(second).GetCollider()->GetCollider()->Heights()[static_cast<std::size_t>(64 * columns)];
    EXPECT_FLOAT_EQ(edge, neighbour) << "no crack between the tiles";

    // Queued by hand and removed before any fixed step, so that the queue still names the collider
    // when its tile goes.
    collider.Queue();
    table->RemoveTile(0, 0, false);
    RunFixedSteps(2); // the queued collider of a removed tile refits nothing
    EXPECT_EQ(GroundCollider::PendingCount(), 0u);
}

TEST_F(GroundRenderTest, TheDrawnGroundHasAVertexOnEveryPostOfTheColliderAndDrawsItsHeight) {
    GroundTile& tile = MakeTile(0, 0);
    MakeTile(1, 0);
    // A trench whose walls are one cell, a heap and a pit along the border of the two tiles.
    for (int row = 20; row < 100; ++row) {
        for (int col = 40; col < 52; ++col) {
            tile.AddHeight(col, row, 1, false, -1.2f);
        }
    }
    // Columns 126 and 127 lie at the border with tile (1, 0), row 127 at the edge with no
    // neighbour, and (0, 0) in a corner. These are the places where a post has cells of another
    // tile, or fewer cells, around it.
    for (const auto& [col, row, rise] :
         {std::tuple{127, 60, 0.9f}, std::tuple{127, 61, 0.6f}, std::tuple{126, 61, -0.7f}, std::tuple{64, 127, 0.5f},
          std::tuple{0, 0, -0.4f}}) {
        tile.AddHeight(col, row, 1, false, rise);
    }
    for (int update = 0; update < 2; ++update) {
        table->Update(1.0f / 30, false);
        // Runs as many fixed steps as there are colliders waiting, so the count is taken after the
        // update that queues them.
        RunFixedSteps(static_cast<int>(GroundCollider::PendingCount()));
    }
    GroundLayerRenderer& view = ViewOf(tile);
    const HeightfieldCollider& field = *view.GetCollider()->GetCollider();
    const Mesh& grid = *GroundRenderer::Instance()->TemplateMesh(128, 128, 25, 25, 0);
    // Both have 129 * 129 = 16641 points. The comparison below goes by post number, so it needs
    // the counts to match first.
    ASSERT_EQ(grid.VertexCount(), field.Heights().size()) << "a vertex for each post";

    // The height that the shader gives each vertex, from the cell texture as it is drawn.
    const std::vector<Color32>& pixels = view.GetCellTexture()->GetPixels32();
    std::vector<float> stored;
    for (const Color32& pixel : pixels) {
        stored.push_back(static_cast<float>(pixel.r * 255 + pixel.g) / 1000.0f);
    }
    // The texture has one height per cell, but vertices stand on the corners between cells. This
    // turns 128 x 128 cell heights into 129 x 129 corner heights, numbered row by row like the
    // field's posts.
    const std::vector<float> drawn = GroundRenderer::CornerMeans(stored, tile.cellsX, tile.cellsZ);
    // Brings stored heights to world heights: flat ground is stored as 30 and lies at 10.
    const float offset = view.GetMaterial()->GetFloat("heightOffset") + view.GetObject()->GetTransform().Position().y;
    // The collider's position is the middle of its field, so half of the tile's 25 m is taken off
    // to reach the first post.
    const Vector3 fieldOrigin = view.GetCollider()->GetTransform().Position() - Vector3{12.5f, 0, 12.5f};
    const Vector3 drawnOrigin = view.GetObject()->GetTransform().Position();
    int misplaced = 0;
    int off = 0;
    float worst = 0;
    for (std::size_t i = 0; i < grid.Vertices().size(); ++i) {
        const Vector2 corner = grid.Uvs()[i];
        // A vertex carries its corner's column and row as its texture coordinate, so the post is
        // found whatever order the mesh keeps its vertices in. Corner (64, 2) is post 2 * 129 + 64
        // = 322.
        const auto post = static_cast<std::size_t>(corner.y) * 129 + static_cast<std::size_t>(corner.x);
        const Vector3 at = drawnOrigin + grid.Vertices()[i];
        const Vector3 postAt = fieldOrigin + Vector3{corner.x * field.Spacing(), 0, corner.y * field.RowSpacing()};
        misplaced += std::abs(at.x - postAt.x) > 1e-4f || std::abs(at.z - postAt.z) > 1e-4f ? 1 : 0;
        // One code is a millimetre, so the limit of 0.002 m leaves room for the rounding of the
        // stored heights. Misses are counted and the worst is kept, so that a failure gives one
        // line and not thousands.
        const float gap = std::abs(drawn[post] + offset - field.Heights()[post]);
        off += gap > 0.002f ? 1 : 0;
        worst = std::max(worst, gap);
    }
    EXPECT_EQ(misplaced, 0) << "every vertex stands where its post does";
    EXPECT_EQ(off, 0) << "and at its height, within a millimetre's code: off by up to " << worst << " m";
}

TEST_F(GroundRenderTest, BedsOfAsManyCellsButOfOtherSizesAreEachDrawnOverTheirOwnSize) {
    // The tipper's bed and the hauler's both have 16 x 32 cells.
    GroundRenderer& renderer = *GroundRenderer::Instance();
    // The cell counts are the same and only the metres differ. A grid looked up by its cell counts
    // alone would give the second bed the size of the first.
    for (const auto& [across, along] : {std::pair{2.28f, 4.8f}, std::pair{2.36f, 4.9f}}) {
        const Mesh& grid = *renderer.TemplateMesh(16, 32, across, along);
        Vector3 far;
        for (const Vector3& vertex : grid.Vertices()) {
            far = Vector3::Max(far, vertex);
        }
        EXPECT_EQ(far, (Vector3{across, 0, along})) << "the grid reaches the bed's far corner, and no farther";
    }
}

/// The ground drawn with the game's own ground material, on a tile at 10 m.
class GroundPictureTest : public EngineTest {
protected:
    GroundPictureTest() {
        Spawn("GroundTileManager: {priority: 1}");
        Spawn("GroundRenderer: {priority: 2, groundMaterial: ground/ground, groundTypes: [{id: 1}]}");
        RunFrames(3);
        table = &GroundTileManager::Table();
    }

    GroundTileTable* table = nullptr;
};

TEST_F(GroundPictureTest, TheDrawnWallsOfATrenchStandWhereItsColliderHasThem) {
    // A trench 1.2 m deep, its walls one cell each, along the whole tile: seen end on from beside the tile, a little
    // from above, its drawn profile at the far edge of the tile is the upper edge of the ground in the picture.
    constexpr float kCell = GroundTileTable::kCellSize;
    GroundTile& tile = table->CreateTile(0, 0, 0, true, 1, false, 10.0f);
    for (int row = 0; row < tile.cellsZ; ++row) {
        for (int col = 40; col < 52; ++col) {
            tile.AddHeight(col, row, 1, false, -1.2f);
        }
    }
    for (int update = 0; update < 2; ++update) {
        table->Update(1.0f / 30, false);
        RunFixedSteps(static_cast<int>(GroundCollider::PendingCount()));
    }
    // The border between columns 39 and 40, where the left wall stands. The trench runs the whole
    // length of the tile, so its profile at 12.5 m, where the rays fall, is the one at the far
    // edge.
    const float middle = 40 * kCell;
    // The view drops 30 * tan(5°), about 2.6 m, on its way to the far edge, so it is centred there
    // at about 9.4 m and shows roughly 8.4 to 10.4 m. That holds both the soil at 10 m and the
    // floor at 8.8 m.
    const Camera& camera =
        *Spawn(fmt::format("name: Camera\ntag: MainCamera\nposition: [{}, 12, -5]\nrotation: [5, 0, 0]\n"
                           "Camera: {{orthographic: true, orthographicSize: 1, farClipPlane: 100, "
                           "clearFlags: SolidColor, backgroundColor: [1, 0, 1, 1]}}",
                           middle))
             .GetComponent<Camera>();
    RunFrames(2);
    const std::shared_ptr<Texture2D> picture = CapturePicture("ground_trench_end_on");
    ASSERT_TRUE(picture);
    // The clear colour is pure magenta, which the ground is not expected to come near; the
    // thresholds allow for small colour errors.
    const auto background = [&](int x, int y) {
        const Color pixel = picture->GetPixel(x, y);
        return pixel.r > 0.9f && pixel.g < 0.1f && pixel.b > 0.9f;
    };
    int off = 0;
    float worst = 0;
    // Eight samples a cell, from two cells before the border to three after it, take in flat soil,
    // the wall and the trench floor.
    for (float x = middle - 2 * kCell; x <= middle + 3 * kCell; x += kCell / 8) {
        const auto hit = Physics::Raycast(Ray({x, 15, 12.5f}, Vector3::Down()), 10);
        ASSERT_TRUE(hit);
        // The topmost ground pixel of the column, as a height.
        const Vector3 top = camera.WorldToScreenPoint({x, 10.35f, 25});
        const Vector3 bottom = camera.WorldToScreenPoint({x, 8.45f, 25});
        const int column = static_cast<int>(top.x);
        int y = static_cast<int>(top.y);
        // Screen rows count upward, so this goes down from above the ground to the first pixel
        // that is not background. With no ground in the column it stops at the lower bound, which
        // leaves a gap far over the limit.
        while (y > static_cast<int>(bottom.y) && background(column, y)) {
            --y;
        }
        // Turns the pixel row back into metres by its share of the 1.9 m between the two marks: a
        // row halfway gives 10.35 - 0.95 = 9.4 m.
        const float drawn = 10.35f - (top.y - static_cast<float>(y)) / (top.y - bottom.y) * 1.9f;
        const float gap = std::abs(drawn - hit->point.y);
        off += gap > 0.01f ? 1 : 0;
        worst = std::max(worst, gap);
    }
    EXPECT_EQ(off, 0) << "the drawn wall is off the collider's by up to " << worst << " m";
}

TEST_F(GroundRenderTest, TheLowestQualityDrawsEveryLayerOnACoarserGrid) {
    GroundTile& tile = MakeTile(0, 0);
    const std::shared_ptr<Mesh>& grid = ViewOf(tile).GetObject()->GetComponent<MeshFilter>()->SharedMesh();
    const std::size_t fullTriangles = grid->Triangles().size();
    // Two triangles of three corners for each cell: 6 * 128 * 128 = 98304.
    EXPECT_EQ(fullTriangles, static_cast<std::size_t>(6 * tile.cellsX * tile.cellsZ));

    GameSettings::SetQualityPreset(2);
    // Doubling the stride both ways would leave a quarter of the triangles, so a third is a bound
    // that any coarser whole stride meets.
    EXPECT_LT(grid->Triangles().size(), fullTriangles / 3) << "the layer made before the change follows it";
    const Vector2 corner = grid->Uvs().back();
    EXPECT_EQ(corner, (Vector2{static_cast<float>(tile.cellsX), static_cast<float>(tile.cellsZ)}))
        << "the coarser grid still reaches the tile's last corner, so that it meets its neighbour";
    GroundTile& later = MakeTile(1, 0);
    EXPECT_EQ(ViewOf(later).GetObject()->GetComponent<MeshFilter>()->SharedMesh(), grid);

    GameSettings::SetQualityPreset(1);
    EXPECT_EQ(grid->Triangles().size(), fullTriangles) << "the medium quality draws every cell";
}

TEST_F(GroundRenderTest, AGridLetGoOnceADeviceHoldsItComesBackAsItWasAndAfterANewDetailLevel) {
    const std::shared_ptr<Mesh>& grid = GroundRenderer::Instance()->TemplateMesh(128, 128, 25, 25, 1);
    for (const int preset : {1, 2}) { // the lowest quality fills the grid again, at a coarser stride
        SCOPED_TRACE(fmt::format("preset {}", preset));
        GameSettings::SetQualityPreset(preset);
        const Mesh fresh = *grid; // a copy of the streams as they were made, read by no one

        // As the renderer does once a device holds it.
        grid->HoldForCopy();
        // The copy in fresh has to be made before this. The check that the streams are gone also
        // has to precede the reads below, since reading them brings them back.
        grid->LetGoOfStreams();
        EXPECT_FALSE(grid->HoldsStreams());
        EXPECT_EQ(grid->VertexCount(), fresh.VertexCount());
        EXPECT_EQ(grid->Vertices(), fresh.Vertices());
        EXPECT_EQ(grid->Normals(), fresh.Normals());
        EXPECT_EQ(grid->Uvs(), fresh.Uvs());
        EXPECT_EQ(grid->Triangles(), fresh.Triangles());
        EXPECT_TRUE(grid->HoldsStreams()) << "read, it keeps them";
    }
}

TEST_F(GroundRenderTest, EveryLevelsGridCoversTheTileOnceAndMeetsAnyOtherAtItsEdges) {
    GroundRenderer& renderer = *GroundRenderer::Instance();
    // A set of corners, so neither the order of the vertices nor a repeated one affects the
    // comparison. Two grids that share these border corners can lie side by side without a gap.
    const auto edgeCells = [](const Mesh& mesh) {
        std::set<std::pair<float, float>> cells;
        for (const Vector2 cell : mesh.Uvs()) {
            if (cell.x == 0 || cell.y == 0 || cell.x == 128 || cell.y == 128) {
                cells.insert({cell.x, cell.y});
            }
        }
        return cells;
    };
    for (const int preset : {0, 2}) {
        GameSettings::SetQualityPreset(preset);
        const Mesh& full = *renderer.TemplateMesh(128, 128, 25, 25, 0);
        std::size_t finer = full.Triangles().size();
        for (int level = 0; level < GroundRenderer::kDetailLevels; ++level) {
            SCOPED_TRACE(fmt::format("preset {}, level {}", preset, level));
            const Mesh& grid = *renderer.TemplateMesh(128, 128, 25, 25, level);
            EXPECT_EQ(edgeCells(grid), edgeCells(full)) << "the same vertices along every edge: no crack";
            const std::vector<Vector3>& points = grid.Vertices();
            const std::vector<int>& corners = grid.Triangles();
            // The areas are signed, positive for a triangle that faces up: a at (0, 0), b one
            // metre along z and c one metre along x give 0.5. With none negative, a hole makes the
            // sum fall short of 625 and an overlap makes it too large.
            double covered = 0;
            int flat = 0;
            int turned = 0;
            for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
                const Vector3 a = points[static_cast<std::size_t>(corners[t])];
                const Vector3 b = points[static_cast<std::size_t>(corners[t + 1])];
                const Vector3 c = points[static_cast<std::size_t>(corners[t + 2])];
                // Seen from above, every triangle turns the way the full grid's do.
                const double area = 0.5 * ((b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z));
                flat += std::abs(area) < 1e-6 ? 1 : 0;
                turned += area < 0 ? 1 : 0;
                covered += area;
            }
            EXPECT_EQ(flat, 0);
            EXPECT_EQ(turned, 0) << "no triangle faces down";
            EXPECT_NEAR(covered, 25.0 * 25.0, 1e-3) << "the triangles cover the tile once, with no hole";
            if (level > 0) {
                EXPECT_LT(grid.Triangles().size(), finer / 3) << "each level draws well under half the one before";
            }
            finer = grid.Triangles().size();
        }
    }
}

TEST_F(GroundRenderTest, FlatGroundIsDrawnCoarseAndWorkedGroundOnTheFullGridAtOnce) {
    GroundTile& tile = MakeTile(0, 0);
    GroundLayerRenderer& view = ViewOf(tile);
    // Asks the filter again at each call, because a new detail level puts another mesh in it.
    const auto drawn = [&] { return view.GetObject()->GetComponent<MeshFilter>()->SharedMesh(); };
    const GroundLayerRenderer::Viewpoint near{{12.5f, kBase + 15, -20}, 600};
    const GroundLayerRenderer::Viewpoint far{{12.5f, kBase + 15, -5000}, 600};
    view.ChooseDetail(near);
    EXPECT_EQ(view.DetailLevel(), GroundRenderer::kDetailLevels - 1)
        << "flat, it looks the same on the coarsest grid, from the frame in which it is laid";
    EXPECT_EQ(drawn(), GroundRenderer::Instance()->TemplateMesh(128, 128, 25, 25, view.DetailLevel()));

    // Rewriting the whole layer is treated differently from the edits further down: it goes to the
    // full grid too, but may be measured at the next choice.
    tile.UpdateAllPixels();
    tile.MarkMeshDirty();
    table->Update(1.0f / 30, false);
    EXPECT_EQ(view.DetailLevel(), 0) << "written whole, it shows on the full grid";
    view.ChooseDetail(near);
    EXPECT_EQ(view.DetailLevel(), GroundRenderer::kDetailLevels - 1) << "and it is measured again at once";

    // Work near every edge in one frame changes cells from one side of the layer to the other, yet only in places.
    for (const auto& [col, row] : {std::pair{40, 60}, std::pair{1, 1}, std::pair{126, 126}}) {
        tile.AddHeight(col, row, 1, true, 0.3f);
    }
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    EXPECT_EQ(view.DetailLevel(), 0) << "the dug cells show with the change, on the full grid";
    EXPECT_EQ(drawn(), GroundRenderer::Instance()->TemplateMesh(128, 128, 25, 25, 0));
    view.ChooseDetail(far);
    EXPECT_EQ(view.DetailLevel(), 0) << "ground being worked stays on the full grid";

    // Enough quiet frames for the ground to count as no longer worked. From here the distance
    // decides: the same heap needs the full grid from the near viewpoint and the coarsest from the
    // far one.
    RunFrames(40);
    view.ChooseDetail(near);
    EXPECT_EQ(view.DetailLevel(), 0) << "near, the heap needs every cell";
    view.ChooseDetail(far);
    EXPECT_EQ(view.DetailLevel(), GroundRenderer::kDetailLevels - 1) << "far off, it is smaller than a pixel";
    view.ChooseDetail(near);
    EXPECT_EQ(view.DetailLevel(), 0);
}

TEST_F(GroundRenderTest, ANewAssetDetailLevelMeasuresTheSurfaceAgainstItsGrids) {
    GroundTile& tile = MakeTile(0, 0);
    GroundLayerRenderer& view = ViewOf(tile);
    const GroundLayerRenderer::Viewpoint near{{12.5f, kBase + 15, -20}, 600};
    RunFrames(40);
    view.ChooseDetail(near);
    ASSERT_EQ(view.DetailLevel(), GroundRenderer::kDetailLevels - 1);

    // What was measured at the old strides says nothing of the new, coarser ones.
    GameSettings::SetQualityPreset(2);
    EXPECT_EQ(view.DetailLevel(), 0) << "the full grid is drawn until the surface is measured again";
    view.ChooseDetail(near);
    EXPECT_EQ(view.DetailLevel(), GroundRenderer::kDetailLevels - 1) << "flat, it is measured again at once";
    GameSettings::SetQualityPreset(1);
}

TEST_F(GroundRenderTest, TheLandsFieldSinksUnderATileLaidOverItAndComesBackAfter) {
    // The land on a coarser grid than the tile's edges, curved so that a finer grid must follow its triangles, and
    // over the tile's flat ground: as the rising land is over a plot laid from it.
    constexpr int kColumns = 11;
    constexpr float kSpacing = 15.0f;
    std::string heights;
    // At row 5, column 5 the land is 10 + 0.5 + 0.5 + 0.5 = 11.5 m high, and nowhere is it below
    // 10.5 m. The product of row and column twists the squares, so their two triangles are not in
    // one plane.
    for (int row = 0; row < kColumns; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            heights +=
                fmt::format("{}{}", heights.empty() ? "" : ", ",
                            kBase + 0.5f + 0.02f * static_cast<float>(row * column) + 0.1f * static_cast<float>(row));
        }
    }
    // Centred on (25, 25): its grid runs from -50 to 100, and the tile from 0 to 25 lies across its squares.
    const GameObject& land =
        Spawn(fmt::format("position: [25, 0, 25]\nHeightfieldCollider: {{columns: {}, spacing: {}, "
                          "heights: [{}]}}",
                          kColumns, kSpacing, heights));
    RunFixedSteps(1);
    // Returns the topmost surface, whichever collider it belongs to, so land left above the tile
    // would hide the tile's ground. A miss gives -1000, far from any height expected here.
    const auto heightAt = [](float x, float z) {
        const auto hit = Physics::Raycast(Ray({x, kBase + 50, z}, Vector3::Down()), 100);
        return hit ? hit->point.y : -1000.0f;
    };
    const std::vector<Vector3> beside = {{-3, 0, 12.5f}, {28, 0, 12.5f}, {12.5f, 0, -4}, {12.5f, 0, 29}, {-12, 0, 40}};
    std::vector<float> landBeside;
    for (const Vector3& point : beside) {
        landBeside.push_back(heightAt(point.x, point.z));
    }
    ASSERT_GT(heightAt(12.5f, 12.5f), kBase + 0.4f) << "the land lies over the tile's ground";
    // A copy of the values, because the field's heights are changed while the tile lies over it.
    const std::vector<float> own(land.GetComponent<HeightfieldCollider>()->Heights().begin(),
                                 land.GetComponent<HeightfieldCollider>()->Heights().end());

    MakeTile(0, 0);
    const Vector3 middle{12.5f, 0, 12.5f};
    for (int i = -3; i <= 3; ++i) {
        for (int j = -3; j <= 3; ++j) { // a pit dug in the tile
            table->AddHeightAt(
                1, true, middle + Vector3{0.19f * static_cast<float>(i), 0, 0.19f * static_cast<float>(j)}, -1.0f);
        }
    }
    table->Update(1.0f / 30, false);
    table->Update(1.0f / 30, false);
    RunFixedSteps(3);
    EXPECT_LT(heightAt(middle.x, middle.z), kBase - 0.9f) << "the pit is a pit for the wheels";
    EXPECT_NEAR(heightAt(20, 5), kBase, 0.01f) << "the tile's ground carries the wheels all over it";
    for (std::size_t i = 0; i < beside.size(); ++i) {
        EXPECT_NEAR(heightAt(beside[i].x, beside[i].z), landBeside[i], 1e-3f)
            << "the land beside the tile keeps its surface at " << beside[i].x << ", " << beside[i].z;
    }

    table->RemoveTile(0, 0, false);
    RunFixedSteps(1);
    const std::span<const float> after = land.GetComponent<HeightfieldCollider>()->Heights();
    // Exact equality: the old heights must come back themselves, not be worked out again from a
    // changed grid.
    EXPECT_EQ(std::vector<float>(after.begin(), after.end()), own) << "the land has its own grid back";
    EXPECT_EQ(land.GetComponent<HeightfieldCollider>()->Spacing(), kSpacing);
    EXPECT_GT(heightAt(middle.x, middle.z), kBase + 0.4f);
}

} // namespace
} // namespace sitework::test

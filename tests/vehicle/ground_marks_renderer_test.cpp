#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/mesh_filter.h"
#include "support/engine_test.h"
#include "vehicle/effects/ground_marks_renderer.h"

#include <optional>

namespace sitework::test {
namespace {

class GroundMarksRendererTest : public EngineTest {
protected:
    GroundMarksRendererTest()
        : marks(*Spawn("name: Marks\nGroundMarksRenderer: {}").GetComponent<GroundMarksRenderer>()) {
        RunFrames(1);
    }
    /// A point of a strip along +z on flat ground, at full pressure and slip.
    std::int32_t Add(std::int32_t previous, float z) {
        return marks.AddMark(previous, {0, 0, z}, Vector3::Up(), 1, 1, 0.4f);
    }

    GroundMarksRenderer& marks;
};

TEST_F(GroundMarksRendererTest, AStripJoinsItsPointsWithQuadsAndSkipsPointsTooClose) {
    const std::int32_t first = Add(-1, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(marks.GetQuadCount(), 0) << "a strip's first point adds no quad";
    const std::int32_t second = Add(first, 1);
    EXPECT_EQ(marks.GetQuadCount(), 1);
    EXPECT_EQ(Add(second, 1.05f), second) << "nearer than 0.1: dropped";
    EXPECT_EQ(marks.GetQuadCount(), 1);
    EXPECT_EQ(marks.AddMark(second, {0, 0, 2}, Vector3::Up(), 1, 0, 0.4f), -1) << "no slip, no mark";
    EXPECT_EQ(marks.AddMark(-1, {0, 0, 2}, Vector3::Up(), 1, 1, 0.4f), 2) << "the next point starts a new strip";
    EXPECT_EQ(marks.GetQuadCount(), 1);
    marks.mode = 7;
    EXPECT_EQ(Add(2, 3), -1) << "an unknown mode marks nothing";
}

TEST_F(GroundMarksRendererTest, TheOldestHalfFadesOnceTheBufferFillsAndAnOverwrittenPointStartsAfresh) {
    std::int32_t strip = Add(-1, 0);
    for (int i = 1; i <= 400; ++i) {
        strip = Add(strip, static_cast<float>(i) * 0.2f);
    }
    RunFrames(1);
    EXPECT_FLOAT_EQ(marks.GetQuadAlpha(0, false), 1.0f) << "under half full: nothing fades";
    for (int i = 401; i <= 2100; ++i) {
        strip = Add(strip, static_cast<float>(i) * 0.2f);
    }
    RunFrames(1);
    const std::int32_t oldest = marks.GetQuadCount() % marks.maxMarks;
    EXPECT_EQ(marks.GetQuadAlpha(oldest, false), 0.0f) << "the oldest quad fades from nothing";
    EXPECT_GT(marks.GetQuadAlpha(oldest + 600, false), 0.9f) << "the newer half keeps its strength";

    const std::int32_t count = marks.GetQuadCount();
    EXPECT_GE(marks.AddMark(0, {0, 0, -5}, Vector3::Up(), 1, 1, 0.4f), 0);
    EXPECT_EQ(marks.GetQuadCount(), count) << "point 0 was overwritten: no quad back to it";
}

// The marks hand their mesh the whole of each stream, and what reaches the device is what differs: a new quad of a
// straight strip on flat ground changes its four corners and the alphas of the fading band, and neither the normals
// nor the tangents, nor the texture's corners nor the triangles.
TEST_F(GroundMarksRendererTest, ANewQuadChangesOnlyItsCornersAndTheFadingAlphasOfTheMesh) {
    struct Copy : GpuCopy::Resource {};
    std::int32_t strip = Add(-1, 0);
    for (int i = 1; i <= 1500; ++i) {
        strip = Add(strip, static_cast<float>(i) * 0.2f);
    }
    RunFrames(1);
    const Mesh& mesh = *marks.GetComponent<MeshFilter>()->SharedMesh();
    mesh.Gpu().On<Copy>(1); // as a device's copy of it would
    const unsigned drawn = mesh.Revision();

    Add(strip, 1501 * 0.2f);
    RunFrames(1);
    const std::optional<MeshChanges> changes = mesh.ChangesSince(drawn);
    ASSERT_TRUE(changes);
    const auto slot = static_cast<std::size_t>((marks.GetQuadCount() - 1) % marks.maxMarks);
    EXPECT_EQ(changes->streams[0], (ElementRange{4 * slot, 4 * slot + 4})) << "the new quad's corners";
    EXPECT_TRUE(changes->streams[1].Empty()) << "the normals, all up";
    EXPECT_TRUE(changes->streams[2].Empty()) << "the tangents, those of the quad it replaces on a straight strip";
    EXPECT_FALSE(changes->streams[3].Empty()) << "the fading alphas";
    EXPECT_LT(changes->streams[3].Count(), mesh.Colors32().size());
    EXPECT_TRUE(changes->streams[4].Empty()) << "the texture's corners";
    EXPECT_TRUE(changes->triangles.Empty());
}

} // namespace
} // namespace sitework::test

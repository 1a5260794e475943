/*
 * Samples Bezier curves and sweeps a flat profile along a path, comparing points, rotations and
 * mesh indices with values that can be worked out by hand. The two halves meet in PoseValue:
 * GetPath returns such poses and Extrude takes them, though the extrusion test builds its own
 * path.
 */
#include "engine_api/rendering/mesh.h"
#include "foundation/splines/bezier_segment.h"
#include "foundation/splines/profile_extruder.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class BezierSegmentTest : public test::EngineTest {};

TEST_F(BezierSegmentTest, SamplesPosesFromEndToEnd) {
    BezierSegment segment;
    Transform& start = GameObject::Create("Start").GetTransform();
    Transform& end = GameObject::Create("End").GetTransform();
    start.SetPosition({0, 0, 0});
    end.SetPosition({10, 0, 0});
    segment.start = &start;
    segment.end = &end;
    // Unit scales put both handles at the origin.
    const std::vector<PoseValue> path = segment.GetPath(2);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_TRUE(path[0].position.Equals({0, 0, 0}));
    EXPECT_TRUE(path[1].position.Equals({10, 0, 0}));
    const std::array<Vector3, 4> points = segment.ControlPoints();
    // With a handle on the start point the tangent at t = 0 is zero and gives no direction, so the
    // end rotations are taken just inside the curve, at 0.001 and 0.999.
    EXPECT_EQ(path[0].rotation, BezierSegment::GetOrientation(points, 0.001f, BezierSegment::kPathUp));
    EXPECT_EQ(path[1].rotation, BezierSegment::GetOrientation(points, 0.999f, BezierSegment::kPathUp));
    EXPECT_EQ(path[1].rotation * Vector3::Forward(), Vector3(1, 0, 0));
    EXPECT_TRUE(segment.GetPath(0).empty());
}

TEST_F(BezierSegmentTest, EvaluatesTangentsNormalsAndOrientations) {
    const Vector3 points[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 =
    // 0.75.
    EXPECT_EQ(BezierSegment::Evaluate(points, 0.5f), Vector3(0.5f, 0.75f, 0));
    EXPECT_EQ(BezierSegment::GetTangent(points, 0.5f), Vector3(1, 0, 0));
    EXPECT_EQ(BezierSegment::GetNormal(points, 0.5f, {0, 1, 0}), Vector3(0, 1, 0));
    EXPECT_EQ(BezierSegment::GetNormal2D(points, 0.5f), Vector3(0, 1, 0));
    const Quaternion facing = BezierSegment::GetOrientation2D(points, 0.5f);
    EXPECT_EQ(facing * Vector3::Forward(), Vector3(1, 0, 0));
    EXPECT_EQ(facing * Vector3::Up(), Vector3(0, 1, 0));

    // Four equal points have no tangent, and the orientation falls back to identity.
    const Vector3 still[] = {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}};
    EXPECT_TRUE(BezierSegment::GetOrientation(still, 0.5f, {0, 1, 0}).Equals(Quaternion::Identity()));
    EXPECT_THROW(BezierSegment::Evaluate(std::span(points, 2), 0), std::out_of_range);
}

TEST_F(BezierSegmentTest, ExtrudesAProfileIntoRingsAndQuads) {
    const ExtrusionProfile profile{{{-1, 0}, {1, 0}}, {{0, 1}, {0, 1}}, {0, 1}, {0, 1}};
    const std::vector<PoseValue> path = {{{0, 0, 0}, Quaternion::Identity()},
                                         {{0, 0, 1}, Quaternion::Identity()},
                                         {{0, 0, 2}, Quaternion::Euler(0, 90, 0)}};
    Mesh mesh;
    ProfileExtruder::Extrude(mesh, profile, path);
    ASSERT_EQ(mesh.VertexCount(), 6);
    // Vertex 4 opens the third ring: the quarter turn about y takes (-1, 0, 0) to (0, 0, 1), and
    // the pose adds z = 2.
    EXPECT_EQ(mesh.Vertices()[4], Vector3(0, 0, 3));
    EXPECT_EQ(mesh.Normals()[3], Vector3(0, 1, 0));
    // A ring has two vertices here, so ring r starts at index 2r, and each step of the path adds
    // one quad made of two triangles.
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{2, 0, 1, 1, 3, 2, 4, 2, 3, 3, 5, 4}));
    EXPECT_FLOAT_EQ(mesh.Uvs()[5].y, 2 / 15.0f);
    EXPECT_EQ(mesh.Uvs()[5].x, 1);

    // Extruding replaces what the mesh held; a single ring has no neighbour to be joined to.
    ProfileExtruder::Extrude(mesh, profile, std::span(path.data(), 1));
    EXPECT_EQ(mesh.VertexCount(), 2);
    EXPECT_TRUE(mesh.Triangles().empty());

    // The line names point 3 of a profile that has one point. The throw leaves the mesh with the
    // two vertices of the call before.
    const ExtrusionProfile broken{{{0, 0}}, {{0, 1}}, {0}, {0, 3}};
    EXPECT_THROW(ProfileExtruder::Extrude(mesh, broken, path), std::out_of_range);
    EXPECT_EQ(mesh.VertexCount(), 2);
}

} // namespace
} // namespace sitework

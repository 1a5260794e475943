/*
 * Checks Catmull-Rom and natural cubic paths through control points, open and closed. Creating or
 * editing a path recomputes its segments and length at once, and positions are then read by a
 * parameter from 0 to 1 spread evenly over the segments. Following by distance also needs a
 * distance table, which has to be built first and is not refreshed by edits. The tests compare
 * with hand-worked coefficients, arc lengths and the joins between neighbouring segments.
 */
#include "foundation/splines/catmull_rom_spline.h"
#include "foundation/splines/natural_cubic_spline.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

class SplinePathTest : public test::EngineTest {};

TEST_F(SplinePathTest, APathOfOnePointHasNoLengthAndRefusesToBeFollowed) {
    CatmullRomSpline& path = CatmullRomSpline::Create({{1, 2, 3}}, SplineLoopMode::Open);
    EXPECT_EQ(path.GetLength(), 0);
    EXPECT_EQ(path.GetParameterAtDistance(5), 0);
    // With a single point there is no segment to measure: -1 reports that, and no table is left
    // behind. Asking for a length gives zero, but asking for a position, tangent or frame throws.
    EXPECT_EQ(path.BuildDistanceTable(10), -1);
    EXPECT_FALSE(path.DistanceTable());
    EXPECT_THROW(path.GetPoint(1), std::logic_error);
    EXPECT_THROW(path.GetFrame(0.5f), std::logic_error);
    EXPECT_THROW(CatmullRomSpline::Create().GetTangent(0), std::logic_error);
}

TEST_F(SplinePathTest, MapsTheParameterEvenlyOntoSegments) {
    CatmullRomSpline& path =
        CatmullRomSpline::Create({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, SplineLoopMode::Open);
    const struct {
        float u;
        int segment;
        float t;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 1, 0.5f}, {1, 2, 1}, {2, 2, 1}};
    for (const auto& c : cases) {
        // Starting from -1 makes an output that was never written show up as a mismatch.
        int segment = -1;
        float t = -1;
        path.ParameterToSegment(c.u, segment, t);
        EXPECT_EQ(segment, c.segment) << c.u;
        EXPECT_FLOAT_EQ(t, c.t) << c.u;
    }
    EXPECT_EQ(path.GetPoint(0.5f), Vector3(1.5f, 0, 0));
}

TEST_F(SplinePathTest, AStraightPathMeasuresAndFollowsByDistance) {
    CatmullRomSpline& path = CatmullRomSpline::Create({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, SplineLoopMode::Open);
    EXPECT_NEAR(path.GetLength(), 20, 1e-4);
    EXPECT_EQ(path.GetParameterAtDistance(0), 0);
    EXPECT_EQ(path.GetParameterAtDistance(20), 1);
    // Finding a parameter works without a table, as the two lines above show, but reading a point
    // by distance throws until one is built.
    EXPECT_THROW(path.GetPointAtDistance(5), std::logic_error);
    EXPECT_NEAR(path.BuildDistanceTable(50), 20, 1e-4);
    ASSERT_TRUE(path.DistanceTable());
    // Fifty steps have 51 borders, counting both ends.
    EXPECT_EQ(path.DistanceTable()->distances.size(), 51u);
    for (const float distance : {0.0f, 3.0f, 9.9f, 15.25f, 20.0f}) {
        EXPECT_NEAR(path.GetPointAtDistance(distance).z, distance, 2e-3) << distance;
    }
    EXPECT_EQ(path.GetTangentAtDistance(7), Vector3(0, 0, 1));
    // A straight line does not bend, so no direction can be chosen for the normal and binormal;
    // they are zero vectors, not arbitrary ones.
    EXPECT_EQ(path.GetCurvature(0.3f), 0);
    EXPECT_EQ(path.GetTorsion(0.3f), 0);
    const SplineFrame frame = path.GetFrame(0.3f);
    EXPECT_TRUE(frame.normal.Equals(Vector3::Zero()));
    EXPECT_TRUE(frame.binormal.Equals(Vector3::Zero()));

    // The length follows the edit immediately, without a separate call to recompute it.
    path.AddPoint({0, 0, 40});
    EXPECT_NEAR(path.GetLength(), 40, 1e-3);
    // The table is a snapshot: edits leave it until the next build.
    EXPECT_NEAR(path.DistanceTable()->totalLength, 20, 1e-4);
}

TEST_F(SplinePathTest, SearchesTheParameterAtAnArcLengthOnACurve) {
    NaturalCubicSpline& path =
        NaturalCubicSpline::Create({{0, 0, 0}, {10, 0, 3}, {12, 0, 14}, {0, 0, 20}}, SplineLoopMode::Open);
    const float total = path.GetLength();
    EXPECT_GT(total, 30);
    // A table of one step holds just the two ends. The parameters found below are still accurate
    // to 0.001, so they cannot come from interpolating that table.
    path.BuildDistanceTable(1);
    EXPECT_EQ(path.DistanceTable()->parameters, (std::vector<float>{0, 1}));
    for (const float share : {0.1f, 0.37f, 0.8f}) {
        const float u = path.GetParameterAtDistance(share * total);
        int segment = 0;
        float t = 0;
        path.ParameterToSegment(u, segment, t);
        // A node's cumulative length includes its own segment, so the distance at its start is
        // taken from the node before it, or is zero for the first.
        const float before = segment > 0 ? path.Node(segment - 1).cumulativeLength : 0.0f;
        EXPECT_NEAR(before + path.Node(segment).PartialLength(0, t), share * total, 1e-3) << share;
    }
    EXPECT_GT(path.GetCurvature(0.5f), 0);
    // Zero steps is refused as an argument, unlike a path that is too short, which gives -1.
    EXPECT_THROW(path.BuildDistanceTable(0), std::invalid_argument);
}

TEST_F(SplinePathTest, OpenCatmullRomEndsUseTheirOwnPointsAsNeighbours) {
    CatmullRomSpline& path = CatmullRomSpline::Create({{0, 0, 0}, {4, 0, 0}}, SplineLoopMode::Open);
    EXPECT_EQ(path.SegmentCount(), 1);
    const SplineNode& node = path.Node(0);
    // With no point before the first, that point stands in for its own neighbour, and half the
    // difference between the neighbours is (4 - 0) / 2 = 2.
    EXPECT_TRUE(node.b.Equals({2, 0, 0}));
    EXPECT_EQ(path.GetPoint(1), Vector3(4, 0, 0));

    // The new point becomes the far neighbour of the first segment. With both earlier points at
    // the origin, the Catmull-Rom weights give (4 * (4, 0, 0) - (4, 0, 4)) / 2 = (6, 0, -2), the
    // value expected below.
    path.AddPoint({4, 0, 4});
    EXPECT_EQ(path.SegmentCount(), 2);
    EXPECT_TRUE(path.Node(0).b.Equals({2, 0, 0}));
    // The first segment now bends towards the new point.
    EXPECT_TRUE(path.Node(0).c.Equals({6, 0, -2}));
    EXPECT_EQ(path.GetPoint(1), Vector3(4, 0, 4));
}

TEST_F(SplinePathTest, ClosedPathsRunBackToTheFirstPoint) {
    CatmullRomSpline& two = CatmullRomSpline::Create({{0, 0, 0}, {2, 0, 0}}, SplineLoopMode::Closed);
    EXPECT_EQ(two.SegmentCount(), 2);
    // Two points make two segments when closed, one out and one back. 0.75 is the middle of the
    // way back, and 1 is the first point again.
    EXPECT_EQ(two.GetPoint(0.75f), Vector3(1, 0, 0));
    EXPECT_EQ(two.GetPoint(1), Vector3(0, 0, 0));

    CatmullRomSpline& three = CatmullRomSpline::Create({{0, 0, 0}, {2, 0, 0}, {1, 0, 2}}, SplineLoopMode::Closed);
    // Removing a point changes the neighbours of the segments that remain, so they must match
    // those of a path built from the two remaining points.
    three.RemovePoint(0);
    const CatmullRomSpline& fresh = CatmullRomSpline::Create({{2, 0, 0}, {1, 0, 2}}, SplineLoopMode::Closed);
    for (int segment = 0; segment < 2; ++segment) {
        EXPECT_TRUE(three.Node(segment).d.Equals(fresh.Node(segment).d)) << segment;
    }

    CatmullRomSpline& open = CatmullRomSpline::Create({{0, 0, 0}, {2, 0, 0}, {1, 0, 2}}, SplineLoopMode::Open);
    const float openLength = open.GetLength();
    // Closing adds a third segment from the last point to the first, which also lengthens the
    // path.
    open.SetLoopMode(SplineLoopMode::Closed);
    EXPECT_EQ(open.SegmentCount(), 3);
    EXPECT_GT(open.GetLength(), openLength);
    EXPECT_EQ(open.GetPoint(1), Vector3(0, 0, 0));
}

TEST_F(SplinePathTest, NaturalCubicsHaveNoBendAtOpenEnds) {
    NaturalCubicSpline& path =
        NaturalCubicSpline::Create({{0, 0, 0}, {3, 1, 0}, {5, -2, 1}, {9, 0, 0}}, SplineLoopMode::Open);
    // Four points give nodes 0 to 2, so the open ends are the start of node 0 and the end of node
    // 2. The second derivative has to vanish at both.
    EXPECT_TRUE(path.Node(0).SecondDerivative(0) == Vector3::Zero());
    EXPECT_TRUE(path.Node(2).SecondDerivative(1) == Vector3::Zero());
    // First and second derivatives run on through the inner points.
    EXPECT_EQ(path.Node(0).FirstDerivative(1), path.Node(1).FirstDerivative(0));
    EXPECT_EQ(path.Node(0).SecondDerivative(1), path.Node(1).SecondDerivative(0));

    NaturalCubicSpline& loop = NaturalCubicSpline::Create({{0, 0, 0}, {4, 0, 0}}, SplineLoopMode::Closed);
    EXPECT_TRUE(loop.Node(0).b.Equals(Vector3::Zero()));
    EXPECT_TRUE(loop.Node(1).b.Equals(Vector3::Zero()));
    // 0.25 is the middle of the first of two segments, halfway between the points.
    EXPECT_EQ(loop.GetPoint(0.25f), Vector3(2, 0, 0));

    NaturalCubicSpline& closed =
        NaturalCubicSpline::Create({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, SplineLoopMode::Closed);
    for (int k = 0; k < 4; ++k) {
        // The remainder joins segment 3 back to segment 0, so the closing point is held to the
        // same smoothness as the others.
        const int next = (k + 1) % 4;
        EXPECT_EQ(closed.Node(k).FirstDerivative(1), closed.Node(next).FirstDerivative(0)) << k;
        EXPECT_EQ(closed.Node(k).SecondDerivative(1), closed.Node(next).SecondDerivative(0)) << k;
    }
}

TEST_F(SplinePathTest, EditsRecomputeAndAnUnchangedLoopModeDoesNothing) {
    NaturalCubicSpline& path = NaturalCubicSpline::Create({{0, 0, 0}, {1, 0, 0}}, SplineLoopMode::Open);
    path.InsertFirst({-1, 0, 0});
    // The index counts after the first insertion: index 1 is now (0, 0, 0), and the new point
    // lands at index 2.
    path.InsertPointAfter(1, {0.5f, 0, 1});
    EXPECT_EQ(path.ControlPointCount(), 4);
    EXPECT_EQ(path.GetControlPoint(2), Vector3(0.5f, 0, 1));
    EXPECT_EQ(path.GetPoint(0), Vector3(-1, 0, 0));
    const float length = path.GetLength();
    path.SetLoopMode(SplineLoopMode::Open);
    EXPECT_EQ(path.GetLength(), length);
    path.SetControlPoint(3, {1, 0, 5});
    EXPECT_GT(path.GetLength(), length);
    // With four points the last valid index is 3, so 4 throws.
    EXPECT_THROW(path.RemovePoint(4), std::out_of_range);
    path.ClearPoints();
    // An emptied path reports zero length instead of throwing.
    EXPECT_EQ(path.GetLength(), 0);
}

TEST_F(SplinePathTest, KeepsElevenSamplesPerNode) {
    CatmullRomSpline& path = CatmullRomSpline::Create({{0, 0, 0}, {0, 0, 1}}, SplineLoopMode::Open);
    SplineNode node = path.Node(0);
    // The buffer is made on this local copy of the node. The call returns true when it creates the
    // buffer and false when one is already there.
    EXPECT_TRUE(node.EnsureSampleBuffer());
    EXPECT_FALSE(node.EnsureSampleBuffer());
    node.FillSamples();
    // The eleven samples run from index 0 to 10 and include both ends, so 10 is the end of the
    // segment and 5 its middle.
    EXPECT_EQ((*node.samples)[10], Vector3(0, 0, 1));
    EXPECT_NEAR((*node.samples)[5].z, 0.5f, 1e-6);
}

TEST_F(SplinePathTest, ContentPlacesAPathOnAnObject) {
    GameObject& object = Spawn("CatmullRomSpline: {loopMode: Closed, points: [[0, 0, 0], [2, 0, 0], [2, 0, 2]]}");
    const Ref<CatmullRomSpline> path = object.GetComponent<CatmullRomSpline>();
    ASSERT_TRUE(path);
    // A path read from content is ready to use without a further call, and its loop mode is
    // applied: three points closed give three segments.
    EXPECT_EQ(path->SegmentCount(), 3);
    EXPECT_EQ(path->GetPoint(1), Vector3(0, 0, 0));
}

} // namespace
} // namespace sitework

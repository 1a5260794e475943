/*
 * Checks whether a line through several transforms touches a square outline lying on the ground,
 * including lines too short to form a segment.
 */
#include "engine_api/objects/transform.h"
#include "foundation/spatial/probe_polyline.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class ProbePolylineTest : public test::EngineTest {
protected:
    Ref<Transform> PointAt(const Vector3& position) {
        Transform& point = GameObject::Create("Probe point").GetTransform();
        point.SetPosition(position);
        return &point;
    }

    const std::vector<Vector3> outline = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
};

TEST_F(ProbePolylineTest, TouchesWhereAnySegmentReachesTheOutline) {
    ProbePolyline line;
    line.points = {PointAt({-5, 3, -5}), PointAt({-5, 3, 5}), PointAt({5, 0, 5})};
    EXPECT_TRUE(line.TouchesOutline(outline));
    // The first segment runs along x = -5, beside the square. Contact came from the second one,
    // which ends inside at (5, 0, 5), so dropping its end point removes the contact.
    line.points.pop_back();
    EXPECT_FALSE(line.TouchesOutline(outline));
}

TEST_F(ProbePolylineTest, OnePointNeverTouches) {
    ProbePolyline line;
    // The point lies in the middle of the square, yet without a second point there is no segment
    // to test.
    line.points = {PointAt({5, 0, 5})};
    EXPECT_FALSE(line.TouchesOutline(outline));
    EXPECT_FALSE(ProbePolyline{}.TouchesOutline(outline));
}

} // namespace
} // namespace sitework

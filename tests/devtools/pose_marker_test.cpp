/*
 * Checks when two pose marker records count as equal. Three markers are spawned so that the second
 * differs from the first only in kind and the third only in its z position, 4 instead of 3; each
 * failed match thus has one cause.
 */
#include "devtools/markers/pose_marker.h"
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

class PoseMarkerTest : public test::EngineTest {};

TEST_F(PoseMarkerTest, RecordsMatchOnlyWithTheSameKindAndPose) {
    const PoseMarker& a = *Spawn("name: A\nposition: [1, 2, 3]\nPoseMarker: {}").GetComponent<PoseMarker>();
    const PoseMarker& b = *Spawn("name: B\nposition: [1, 2, 3]\nPoseMarker: {kind: 3}").GetComponent<PoseMarker>();
    const PoseMarker& c = *Spawn("name: C\nposition: [1, 2, 4]\nPoseMarker: {}").GetComponent<PoseMarker>();
    const PoseMarkerRecord record(a);
    EXPECT_EQ(record.kind, PoseMarker::kDefaultKind);
    const PoseMarkerRecord same(a);
    const PoseMarkerRecord otherKind(b);
    const PoseMarkerRecord moved(c);
    EXPECT_TRUE(record.Equals(&same));
    EXPECT_FALSE(record.Equals(&otherKind));
    EXPECT_FALSE(record.Equals(&moved));
    // Comparing with null is allowed and gives false.
    EXPECT_FALSE(record.Equals(nullptr));
}

} // namespace
} // namespace sitework

/*
 * Checks the wheel loader's bucket linkage, first as plain triangle maths and then on a complete
 * loader standing on flat ground. The fixture spawns the machine and puts it in its working state;
 * tests then give the boom and crank joints normalised targets, let the simulation run, and
 * measure angles and distances between the model's transforms. Where a single part is under test,
 * its fields are changed and its Setup(), Apply(), Aim() or Solve() is called directly, so the
 * result is read before another frame runs. One test saves a loader, spawns a second from that
 * state and compares the two.
 */
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "machines/joints/jointed_machine_part.h"
#include "machines/linkage/jointed_part_follower.h"
#include "machines/linkage/linkage_aligner.h"
#include "machines/machine_fixture.h"
#include "machines/parts/linkage_solver.h"
#include "machines/parts/look_at_part.h"
#include "support/outdoor_scene.h"

#include <gmock/gmock.h>

#include <cmath>

namespace sitework::test {
namespace {

// The cosine of the wanted angle is (b*b + c*c - a*a) / (2*b*c), with a the side opposite it. For
// 3, 4, 5 that is (16 + 25 - 9) / 40 = 0.8, or 36.87 degrees. The cases 2, 1, 1 and 1e-9, 2, 2 lie
// at the ends of the range, where the cosine is -1 and practically 1.
TEST(LinkageSolverMath, LawOfCosinesGivesTheAngleOppositeTheFirstSide) {
    struct Case {
        double a, b, c, degrees;
    };
    for (const Case& triangle : {Case{5, 3, 4, 90}, Case{3, 4, 5, 36.869897645844}, Case{1, 1, 1, 60},
                                 Case{2, 1, 1, 180}, Case{1e-9, 2, 2, 0}}) {
        EXPECT_NEAR(LinkageSolver::LawOfCosinesAngle(triangle.a, triangle.b, triangle.c), triangle.degrees, 1e-4);
    }
    // Sides 3, 1, 1 would need a cosine of (1 + 1 - 9) / 2 = -3.5, which no angle has, so the
    // result is NaN and a caller has to test for it before turning anything by it.
    EXPECT_TRUE(std::isnan(LinkageSolver::LawOfCosinesAngle(3, 1, 1))); // no triangle
    EXPECT_DOUBLE_EQ(LinkageSolver::Length(2, 3, 6), 7);
}

/// The wheel loader of the game's content on flat ground, working.
class LoaderTest : public MachineTest {
protected:
    // The ground box is 1 high and centred at -0.5, so its top face lies at height 0. The loader
    // gets a second to settle before it is asked to work. The state change is checked with EXPECT
    // because gtest's ASSERT macros return from the function and do not compile in a constructor.
    LoaderTest() {
        Spawn("name: Ground\nBoxCollider: {size: [60, 1, 60], center: [0, -0.5, 0]}");
        loader = &SpawnMachine(kLoaderYaml);
        loader->Activate();
        RunSeconds(1);
        EXPECT_TRUE(loader->SetState(Machine::kWorking));
    }

    // Adds a follower to the prefab's body that reads the crank's normalised position: the stretch
    // from 0.2 to 0.8 of the crank's travel becomes a slide of 0 to 0.5 along the follower's local
    // y axis, which is index 1.
    static constexpr std::string_view kLoaderYaml = R"(name: Loader
prefab: machines/wheel_loader
overrides:
  Body:
    children:
      - name: Follower
        JointedPartFollower: {stateMask: 6, order: 45, source: /Body/Tilt Crank, inputMin: 0.2, inputMax: 0.8,
                              axisIndex: 1, travel: 0.5}
)";

    template <class T>
    T& Part(std::string_view path) {
        return PartOf<T>(*loader, path);
    }
    Transform& Bucket() { return loader->GetTransform().Find("Body/Boom/Bucket Lever/Bucket")->GetTransform(); }
    /// Degrees between the bucket's axes and the body's.
    float BucketTilt() { return Quaternion::Angle(Bucket().Rotation(), loader->GetBodyTransform().Rotation()); }
    // Uses world positions, so the two nodes may sit on different branches of the model.
    float Distance(std::string_view a, std::string_view b) {
        return Vector3::Distance(loader->GetTransform().Find(a)->Position(),
                                 loader->GetTransform().Find(b)->Position());
    }
    // Sets a target between 0 and 1 of the joint's travel and simulates 8 seconds to give it time
    // to arrive. Arrival is not checked here; a test that depends on it has to read GetPosition()
    // itself.
    void MoveTo(std::string_view path, float x) {
        Part<JointedMachinePart>(path).SetNormalizedTarget(nullptr, x);
        RunSeconds(8);
    }

    Machine* loader = nullptr;
};

constexpr std::string_view kBoom = "Body/Boom";
constexpr std::string_view kCrank = "Body/Tilt Crank";
// The two ends of the tilt link hang on different branches, the eye under the crank and the ear
// under the boom and bucket. The hierarchy does not fix the distance between them, so a constant
// distance shows that the linkage is being solved.
constexpr std::string_view kLinkEye = "Body/Tilt Crank/Link Eye";
constexpr std::string_view kEar = "Body/Boom/Bucket Lever/Bucket/Ear";

// The link's length is taken before a joint moves and is the reference at each boom height. The
// crank gets no new target, and tilt is measured against the body, so a level bucket means that
// the lever has cancelled the boom's whole turn.
TEST_F(LoaderTest, TheBucketStaysLevelWhileTheBoomLifts) {
    EXPECT_LT(BucketTilt(), 0.1f); // as authored: the solved lever puts it back on the body's axes
    const float link = Distance(kLinkEye, kEar);
    for (const float boom : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(boom);
        MoveTo(kBoom, boom);
        // Without this check, a boom that stayed where it was would pass the two checks below.
        EXPECT_NEAR(Part<JointedMachinePart>(kBoom).GetPosition(), boom, 0.02f);
        EXPECT_LT(BucketTilt(), 0.5f);
        EXPECT_NEAR(Distance(kLinkEye, kEar), link, 2e-3f); // the link keeps its length
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(LoaderTest, TheCrankTipsAndCurlsTheBucketByItsOwnAngleAtAnyHeight) {
    MoveTo(kBoom, 0.8f);
    for (const float crank : {1.0f, 0.0f}) {
        SCOPED_TRACE(crank);
        MoveTo(kCrank, crank);
        const float crankTurn = Quaternion::Angle(Part<JointedMachinePart>(kCrank).GetTransform().Rotation(),
                                                  loader->GetBodyTransform().Rotation());
        // Quaternion::Angle has no sign, so the comparison below would also hold if neither part
        // had turned, or if they had turned opposite ways. This bound rules out the first, and the
        // height of the edge settles the direction.
        EXPECT_GT(crankTurn, 40.0f);
        EXPECT_NEAR(BucketTilt(), crankTurn, 0.5f);
        // Tipped forward the cutting edge points down; curled back it points up.
        const float edge = Bucket().Forward().y;
        // The y part of a unit direction is the sine of its slope, so 0.5 demands more than 30
        // degrees below or above the horizontal.
        EXPECT_TRUE(crank > 0.5f ? edge < -0.5f : edge > 0.5f) << edge;
    }
}

// Barrel and rod must lie on one line and face each other, hence the negated direction for the
// rod. A dot product of 0.9999 allows about 0.8 degrees of error.
TEST_F(LoaderTest, RamsPointAtTheirOtherEndsAndStayInTheirPlane) {
    MoveTo(kBoom, 0.7f);
    MoveTo(kCrank, 0.9f);
    for (const auto& [barrel, rod] : {std::pair{"Body/Left Lift Ram Barrel", "Body/Boom/Left Lift Ram Eye/Rod"},
                                      std::pair{"Body/Tilt Ram Barrel", "Body/Tilt Crank/Ram Eye/Rod"}}) {
        SCOPED_TRACE(barrel);
        const Transform& from = loader->GetTransform().Find(barrel)->GetTransform();
        const Transform& to = loader->GetTransform().Find(rod)->GetTransform();
        const Vector3 between = (to.Position() - from.Position()).Normalized();
        EXPECT_GT(Vector3::Dot(from.Forward(), between), 0.9999f);
        EXPECT_GT(Vector3::Dot(to.Forward(), -between), 0.9999f);
        // Pointing at a target leaves the roll about that line open. A right axis parallel to the
        // body's shows that the barrel has not rolled; the absolute value also accepts one mounted
        // the other way round.
        EXPECT_NEAR(std::abs(Vector3::Dot(from.Right(), loader->GetBodyTransform().Right())), 1.0f, 1e-4f);
    }
}

/// The tilt link, turned by its aligner, runs from the crank's eye straight at the bucket's ear in the crank's plane,
/// whatever the boom and the crank do; turned away, it is back on the ear by the next frame.
TEST_F(LoaderTest, TheTiltLinkRunsFromTheCranksEyeToTheBucketsEar) {
    auto& link = Part<LinkageAligner>("Body/Tilt Crank/Link Eye/Link");
    ASSERT_TRUE(link.IsValid());
    EXPECT_NEAR(link.baseLength, 0.75f, 1e-3f); // the eye's distance from the crank's pivot
    // Looks up both positions at each call, because the bar and the ear move with the joints.
    const auto pointsAtTheEar = [&] {
        const Transform& bar = link.GetTransform();
        const Vector3 toEar = (loader->GetTransform().Find(kEar)->Position() - bar.Position()).Normalized();
        EXPECT_GT(Vector3::Dot(bar.Forward(), toEar), 0.9999f);
        EXPECT_NEAR(std::abs(Vector3::Dot(bar.Right(), loader->GetBodyTransform().Right())), 1.0f, 1e-3f);
    };
    // Between them the pairs take the boom and the crank to both ends of their travel and to a
    // point inside it.
    for (const auto& [boom, crank] : {std::pair{0.0f, 0.5f}, std::pair{1.0f, 0.0f}, std::pair{0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << boom << " " << crank);
        MoveTo(kBoom, boom);
        MoveTo(kCrank, crank);
        pointsAtTheEar();
    }
    // The joints get no new targets here, so the single frame that follows tests the aligner's own
    // correction and not the effect of a move.
    link.GetTransform().SetRotation(Quaternion::Identity());
    RunFrames(1);
    pointsAtTheEar();
}

// The share is (source - 0.2) / 0.6, held between 0 and 1, and the slide is 0.5 times the share. A
// source at 0.5 gives a share of 0.5 and a slide of 0.25, while sources at 0 and 1 stay at the
// ends.
TEST_F(LoaderTest, AFollowerSlidesOverItsShareOfTheSourcesTravel) {
    auto& follower = Part<JointedPartFollower>("Body/Follower");
    auto& crank = Part<JointedMachinePart>(kCrank);
    const Vector3 start = follower.GetStartPosition();
    struct Case {
        float source;
        float share;
    };
    for (const Case& test : {Case{0.0f, 0}, Case{0.2f, 0}, Case{0.5f, 0.5f}, Case{0.8f, 1}, Case{1.0f, 1}}) {
        crank.SnapToPosition(false, test.source);
        follower.Apply();
        EXPECT_NEAR(follower.GetTransform().LocalPosition().y - start.y, 0.5f * test.share, 1e-4f) << test.source;
    }
    // The last case left the follower 0.5 away from its start. The expectation reads
    // GetStartPosition() after Setup() has run again, so it does not rely on the value saved at
    // the top.
    follower.axisIndex = 3; // no such axis: it stays at its start
    follower.Setup();
    crank.SnapToPosition(false, 1.0f);
    follower.Apply();
    EXPECT_EQ(follower.GetTransform().LocalPosition(), follower.GetStartPosition());
}

TEST_F(LoaderTest, ALookAtPartWithOnlyItsPitchKeptNeitherYawsNorRolls) {
    auto& rod = Part<LookAtPart>("Body/Tilt Crank/Ram Eye/Rod");
    Transform& target = loader->GetTransform().Find("Body/Tilt Ram Barrel")->GetTransform();
    // A full aim at the moved target would need a yaw. With the y and z factors at 0 that yaw has
    // to be dropped, leaving the rod pitched but not exactly on its target.
    target.SetLocalPosition(target.LocalPosition() + Vector3{0.8f, 0, 0}); // off to the side
    rod.axisFactors = {1, 0, 0};
    rod.Aim();
    const Vector3 euler = rod.GetTransform().LocalEulerAngles();
    EXPECT_NEAR(euler.y, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
}

/// A loader saved with its boom up comes back parked, out of play, with every ram's barrel and rod on the eyes that
/// the restored boom and bucket put them at, not where they stood in the prefab.
TEST_F(LoaderTest, ALoadedLoaderShowsItsRamsOnTheirEyesBeforeItIsTakenIntoPlay) {
    MoveTo(kBoom, 1.0f);
    MachineSaveState loaded = SavedAndReadBack(*loader);

    // Stands 20 to the side, still on the 60 wide ground, while the first loader remains as the
    // reference for the link's length. The test neither activates it nor gives it a state, so the
    // checks see what restoring left behind.
    Machine& again = SpawnMachine("name: Loader Again\nprefab: machines/wheel_loader\nposition: [20, 0, 0]", &loaded);
    EXPECT_NEAR(PartOf<JointedMachinePart>(again, kBoom).GetPosition(), 1.0f, 0.05f) << "the boom is up again";
    const Transform& bucket = again.GetTransform().Find("Body/Boom/Bucket Lever/Bucket")->GetTransform();
    EXPECT_LT(Quaternion::Angle(bucket.Rotation(), again.GetBodyTransform().Rotation()), 0.5f)
        << "the linkage carries the bucket level up there";
    const auto span = [&again](std::string_view a, std::string_view b) {
        return Vector3::Distance(again.GetTransform().Find(a)->Position(), again.GetTransform().Find(b)->Position());
    };
    EXPECT_NEAR(span(kLinkEye, kEar), Distance(kLinkEye, kEar), 0.01f) << "and its link still joins crank and ear";
    const Transform& link = again.GetTransform().Find("Body/Tilt Crank/Link Eye/Link")->GetTransform();
    const Vector3 toEar = again.GetTransform().Find(kEar)->Position() - link.Position();
    EXPECT_LT(Vector3::Angle(link.Forward(), toEar), 1.0f) << "the link's bar points at the ear";
    const std::vector<Ref<LookAtPart>> rams = again.GetGameObject().GetComponentsInChildren<LookAtPart>(true);
    // Stops the test if the parts are not found; the loop would otherwise pass without checking a
    // ram.
    ASSERT_EQ(rams.size(), 6u);
    for (const Ref<LookAtPart>& ram : rams) {
        const Transform& part = ram->GetTransform();
        const float off = Vector3::Angle(part.Forward(), ram->target->Position() - part.Position());
        EXPECT_LT(off, 1.0f) << ram->GetGameObject().Name() << " points at its eye";
    }
}

TEST_F(LoaderTest, ALinkageAlignerWithNoLengthFoldsStraightBack) {
    // A lever beside the crank's link eye, in the plane of the linkage (its axis lies in the plane, across the
    // lever), pointed at the bucket's ear.
    GameObject& lever = Spawn("name: Lever\nLinkageAligner: {stateMask: 6, axis: [0, 1, 0]}");
    lever.GetTransform().SetParent(loader->GetTransform().Find(kLinkEye), false);
    // This offset of 0.5 from the link eye is the base length expected after Setup().
    lever.GetTransform().SetLocalPosition({0, 0, 0.5f});
    auto& aligner = *lever.GetComponent<LinkageAligner>();
    aligner.target = loader->GetTransform().Find(kEar);
    aligner.Setup();
    ASSERT_TRUE(aligner.IsValid());
    EXPECT_NEAR(aligner.baseLength, 0.5f, 1e-4f);
    aligner.Solve();
    const float pointing =
        Vector3::Angle(lever.GetTransform().Forward(), aligner.target->Position() - lever.GetTransform().Position());
    EXPECT_LT(pointing, 0.5f); // it turned in its plane to point at the ear
    aligner.ResetLength();     // no triangle until the next set-up: 180 degrees
    aligner.Solve();
    const Transform& pivot = *aligner.pivot;
    // With 180 degrees between the lever and the direction to its pivot, its forward axis is that
    // direction negated.
    const Vector3 toPivot = (pivot.Position() - lever.GetTransform().Position()).Normalized();
    EXPECT_LT(Vector3::Angle(lever.GetTransform().Forward(), -toPivot), 0.5f);
}

TEST_F(LoaderTest, ShowsTheLoaderWithItsBucketCarriedLevel) {
    // The raw string opens with two spaces so that its entries line up as list items under
    // "children:", as YAML requires of siblings.
    Spawn(fmt::format("name: Site\nchildren:\n{}{}{}", test::SunYaml("[40, -60, 0]"), test::kGroundYaml,
                      R"(  - name: Gravel
    position: [-3, 0, 9]
    MeshFilter: {mesh: models/props/gravel_pile}
    MeshRenderer: {material: materials/lit}
  - name: Camera
    tag: MainCamera
    position: [7.0, 3.3, 8.5]
    rotation: [13, -142, 0]
    Camera: {fieldOfView: 40, farClipPlane: 600}
)"));
    MoveTo(kBoom, 0.45f);
    MoveTo(kCrank, 0.3f);
    RunFrames(1);
    test::CapturePicture("wheel_loader");
    // At either end of its travel the crank tips the bucket by more than 40 degrees, so a part-way
    // crank has to stay below that.
    EXPECT_LT(BucketTilt(), 40.0f);
}

} // namespace
} // namespace sitework::test

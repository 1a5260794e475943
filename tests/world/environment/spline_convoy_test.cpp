/*
 * Checks that a convoy places its members on a path from one shared phase, each a spacing behind
 * the one before. The phase advances with time while the convoy is visible; a hidden one moves
 * only through Step, and a paused game stops that too.
 */
#include "data/config/game_flags.h"
#include "engine_api/objects/transform.h"
#include "support/engine_test.h"
#include "world/environment/spline_convoy.h"

namespace sitework {
namespace {

/// Two vehicles on a straight path 100 m long, a tenth of it apart, driving a hundredth of it a second.
class SplineConvoyTest : public test::EngineTest {
protected:
    SplineConvoyTest() {
        convoy = Spawn(R"(
name: Convoy
SplineConvoy: {path: Road, members: [Front, Back], spacing: 0.1, speed: 0.01, phase: 0.5}
children:
  - {name: Road, CatmullRomSpline: {points: [[0, 0, 0], [50, 0, 0], [100, 0, 0]]}}
  - {name: Front}
  - {name: Back}
)")
                     .GetComponent<SplineConvoy>();
        RunFrames();
    }
    ~SplineConvoyTest() override { GameFlags::Set(0); }

    float X(int member) { return convoy->members[static_cast<std::size_t>(member)]->Position().x; }

    Ref<SplineConvoy> convoy;
};

TEST_F(SplineConvoyTest, MembersKeepTheirSharesBehindThePhaseAndFaceAlongThePath) {
    // On the 100 m path phase 0.5 is 50 m, and the second member stands at 0.5 - 0.1 = 0.4, or 40
    // m. The tolerance covers the frame already driven.
    EXPECT_NEAR(X(0), 50, 0.5);
    EXPECT_NEAR(X(1), 40, 0.5);
    RunSeconds(10);
    EXPECT_NEAR(X(0), 60, 0.6) << "a hundredth of the path a second";
    EXPECT_NEAR(convoy->members[0]->Forward().x, 1, 1e-3);
    // 1.05 wraps to 0.05; the second member's 0.05 - 0.1 = -0.05 wraps to 0.95, which is 95 m.
    convoy->SetPhase(1.05f);
    RunFrames();
    EXPECT_NEAR(X(1), 95, 0.6) << "the phase wraps, and a member behind the start stands near the end";
}

TEST_F(SplineConvoyTest, AHiddenConvoyMovesOnlyWhenStepped) {
    convoy->SetHidden(true);
    const float before = X(0);
    RunSeconds(2);
    EXPECT_EQ(X(0), before);
    convoy->Step();
    EXPECT_GT(X(0), before);
    GameFlags::SetPaused(true);
    const float paused = X(0);
    convoy->Step();
    EXPECT_EQ(X(0), paused);
}

} // namespace
} // namespace sitework

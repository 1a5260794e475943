/*
 * Drives a curve tween by hand, in fixed steps, and reads what it writes into a target component
 * that records two values. A play first waits, then runs for its duration while pushing values
 * through the target interface, then waits again. The fixture puts tween and target on one object
 * and links them before a test calls Play.
 */
#include "engine_api/objects/game_object.h"
#include "foundation/math/easing_curves.h"
#include "support/engine_test.h"
#include "ui/animation/curve_tween.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

class TwoValues final : public Behaviour, public ICurveTweenTarget {
public:
    void SetTweenValueA(float value) override { a = value; }
    void SetTweenValueB(float value) override { b = value; }
    // No value written in these tests is negative, so -1 means that the tween has not written yet.
    float a = -1;
    float b = -1;
};

class CurveTweenTest : public test::EngineTest {
protected:
    CurveTweenTest() {
        GameObject& object = GameObject::Create("Tweened");
        values = &object.AddComponent<TwoValues>();
        tween = &object.AddComponent<CurveTween>();
        tween->target = values;
    }

    void Advance(float seconds, float step = 0.1f) {
        // The small tolerance absorbs the rounding of the summed steps, so 0.9 seconds makes nine
        // steps of 0.1 and not a tenth.
        for (float run = 0; run < seconds - 1e-4f; run += step) {
            tween->Advance(step);
        }
    }

    Ref<TwoValues> values;
    Ref<CurveTween> tween;
};

TEST_F(CurveTweenTest, APlayWaitsOutTheRestOfItsLeadThenRunsAndComesRound) {
    tween->Play();
    EXPECT_FLOAT_EQ(tween->Timer(), 4.0f) << "the delay less the lead";
    // About one second of the wait is left after Play: 0.9 is still inside it and 1.1 is past it.
    Advance(0.9f);
    EXPECT_EQ(values->a, -1) << "still waiting";
    Advance(0.2f);
    EXPECT_GT(values->a, 0.0f);
    EXPECT_NEAR(values->a, tween->Time() / tween->duration, 1e-5f) << "linear without a curve";
    Advance(2.8f);
    EXPECT_NEAR(tween->Time(), 2.9f, 0.05f);
    Advance(0.2f);
    EXPECT_EQ(tween->Time(), 0.0f) << "the run's end puts the time back";
    EXPECT_LT(tween->Timer(), tween->delay) << "and the wait comes round";
    const float waited = values->a;
    Advance(1.0f);
    EXPECT_EQ(values->a, waited) << "nothing moves in the wait";

    tween->Stop();
    EXPECT_FALSE(tween->IsPlaying());
    Advance(10.0f);
    EXPECT_EQ(values->a, waited);
}

TEST_F(CurveTweenTest, ChannelsTakeTheEasingTheirCurveOrTheProgressAndCWritesTheSecondValueLast) {
    tween->easeA = true;
    tween->animateB = true;
    tween->animateC = true;
    tween->curveModeC = true;
    tween->curveC = AnimationCurve::Constant(0, 1, 0.25f);
    tween->delay = 0;
    tween->lead = 0;
    tween->Play();
    // With no delay or lead the first step already moves the values. 1.5 seconds is half the
    // default run, and the further 0.3 below makes 1.8 of 3, or 0.6.
    tween->Advance(1.5f);
    const float u = 0.5f;
    EXPECT_FLOAT_EQ(values->a, EasingCurves::Curves[CurveTween::kEasingIndex](u));
    EXPECT_FLOAT_EQ(values->b, 0.25f) << "channel C over channel B";
    tween->animateC = false;
    tween->Advance(0.3f);
    EXPECT_FLOAT_EQ(values->b, 0.6f);
}

TEST_F(CurveTweenTest, WithoutADurationNothingMoves) {
    tween->duration = 0;
    tween->Play();
    // Progress is time over duration, which a zero duration leaves undefined, so the target must
    // stay unwritten.
    Advance(10.0f);
    EXPECT_EQ(values->a, -1);
}

} // namespace
} // namespace sitework

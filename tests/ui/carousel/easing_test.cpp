/*
 * Evaluates the carousel's easing curves between 10 and 30 and compares them with known points.
 * One test checks both ends of the curves; the other looks at the overshoots, the first contacts
 * and what happens beyond the end of the range.
 */
#include "ui/carousel/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

constexpr float kStart = 10.0f;
constexpr float kEnd = 30.0f;
constexpr float kSpan = kEnd - kStart;

TEST(Easing, EveryCurveRunsFromTheStartToTheEndSaveTheExponentialOnes) {
    // Relies on the enum running without gaps from Linear to ElasticInOut. Immediate is checked
    // apart, as it is at the end from the start.
    for (int i = static_cast<int>(CarouselTween::Linear); i <= static_cast<int>(CarouselTween::ElasticInOut); ++i) {
        const auto tween = static_cast<CarouselTween>(i);
        float atStart = kStart;
        float atEnd = kEnd;
        if (tween == CarouselTween::ExpoIn) {
            // 2^-10 is about 0.00098, so over a span of 20 the curve starts at 10.0195, far
            // outside the tolerance of 1e-4. The in-out curve has half that offset at both ends.
            atStart = kStart + kSpan * std::pow(2.0f, -10.0f);
        } else if (tween == CarouselTween::ExpoOut) {
            atEnd = kStart + kSpan * (1.0f - std::pow(2.0f, -10.0f));
        } else if (tween == CarouselTween::ExpoInOut) {
            atStart = kStart + kSpan / 2 * std::pow(2.0f, -10.0f);
            atEnd = kStart + kSpan / 2 * (2.0f - std::pow(2.0f, -10.0f));
        }
        EXPECT_NEAR(Easing::Evaluate(tween, kStart, kEnd, 0.0f), atStart, 1e-4f) << i;
        EXPECT_NEAR(Easing::Evaluate(tween, kStart, kEnd, 1.0f), atEnd, 1e-4f) << i;
    }
    EXPECT_EQ(Easing::Evaluate(CarouselTween::Immediate, kStart, kEnd, 0.0f), kEnd);
}

TEST(Easing, OvershootsAndContactsWhereTheCurvesSay) {
    float lowest = kStart;
    float highestSpring = kStart;
    for (float t = 0; t < 1; t += 0.01f) {
        lowest = std::min(lowest, Easing::Evaluate(CarouselTween::BackIn, kStart, kEnd, t));
        highestSpring = std::max(highestSpring, Easing::Evaluate(CarouselTween::Spring, kStart, kEnd, t));
    }
    // The curve first backs off by about a tenth of the span, to roughly 8. The tolerance covers
    // the coarse sampling.
    EXPECT_NEAR(lowest, kStart - 0.1f * kSpan, 0.01f * kSpan);
    EXPECT_GT(highestSpring, kEnd);
    EXPECT_NEAR(Easing::Evaluate(CarouselTween::BounceOut, kStart, kEnd, 1.0f / 2.75f), kEnd, 1e-4f);
    EXPECT_NEAR(Easing::Evaluate(CarouselTween::ElasticOut, kStart, kEnd, 0.075f), kEnd, 1e-4f);
    // Only the linear and the spring curves clamp.
    EXPECT_EQ(Easing::Evaluate(CarouselTween::Linear, kStart, kEnd, 2.0f), kEnd);
    // An unclamped square goes on growing: at 2 it gives 10 + 20 * 4 = 90.
    EXPECT_GT(Easing::Evaluate(CarouselTween::QuadIn, kStart, kEnd, 2.0f), kEnd);
}

} // namespace
} // namespace sitework

/*
 * Checks a curve of vectors that keeps one animation curve per axis. Keys are added, moved and
 * removed on the three axes together, so their counts and times must stay equal.
 */
#include "foundation/math/serializable_curve.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

TEST(SerializableCurveTest, EvaluatesThreeAxesAsOne) {
    const SerializableCurve curve = SerializableCurve::Linear(0, {0, 0, 0}, 1, {2, 4, 6});
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Evaluate(0.5f), Vector3(1, 2, 3));
    const SerializableCurveKey last = curve.GetKey(1);
    EXPECT_EQ(last.time, 1);
    EXPECT_TRUE(last.value.Equals({2, 4, 6}));
    // The incoming slope is the rise of (2, 4, 6) over one second; nothing follows the last key,
    // so its outgoing slope is zero.
    EXPECT_TRUE(last.inTangent.Equals({2, 4, 6}));
    EXPECT_TRUE(last.outTangent.Equals({0, 0, 0}));

    const SerializableCurve eased = SerializableCurve::EaseInOut(0, {0, 0, 0}, 1, {2, 4, 6});
    // A straight line would give x = 0.5 here. Easing starts slower, yet reaches exactly half at
    // the middle.
    EXPECT_LT(eased.Evaluate(0.25f).x, 0.5f);
    EXPECT_EQ(eased.Evaluate(0.5f), Vector3(1, 2, 3));
}

TEST(SerializableCurveTest, EditsKeepTheAxesInStep) {
    SerializableCurve curve;
    EXPECT_EQ(curve.Length(), 0);
    EXPECT_TRUE(curve.Keys().empty());
    EXPECT_TRUE(curve.Evaluate(3).Equals(Vector3::Zero()));

    EXPECT_EQ(curve.AddKey({1, {1, 1, 1}}), 0);
    // AddKey returns the index in time order: time 0 sorts before time 1 and gets index 0. A
    // second key at time 1 is refused with -1.
    EXPECT_EQ(curve.AddKey({0, {0, 2, 4}}), 0);
    EXPECT_EQ(curve.AddKey({1, {9, 9, 9}}), -1);
    EXPECT_EQ(curve.XKeys().size(), curve.ZKeys().size());
    // Moving the key from time 0 to time 2 carries it past the key at time 1, so its index becomes
    // 1.
    EXPECT_EQ(curve.MoveKey(0, {2, {5, 5, 5}}), 1);
    EXPECT_EQ(curve.GetKey(1).time, 2);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.Length(), 1);
    EXPECT_EQ(curve.YKeys().size(), 1u);

    curve.SetPostWrapMode(WrapMode::Loop);
    EXPECT_EQ(curve.PostWrapMode(), WrapMode::Loop);
    const SerializableCurve copy = SerializableCurve::FromCurves(
        AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 1, 1, 2), AnimationCurve::Linear(0, 2, 1, 3));
    EXPECT_EQ(copy.Evaluate(0.5f), Vector3(0.5f, 1.5f, 2.5f));
    // The y curve has no keys while the other two have two each, and such a mismatch throws.
    EXPECT_THROW(SerializableCurve::FromCurves(AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve{},
                                               AnimationCurve::Linear(0, 0, 1, 1)),
                 std::out_of_range);
}

} // namespace
} // namespace sitework

/*
 * Checks the tyre friction curves and the forces made from them. A TireFriction holds settings and
 * a model type, CreateModel validates the settings and builds the model, and the queries take a
 * TireContact with slip, load and grip. Curve tests read the bare coefficient through
 * CoefficientAt; others look at scaling, direction, slip limits and the handling of odd settings.
 * A change of settings or type in these tests is followed by CreateModel before the results are
 * read.
 */
#include "vehicle/tires/tire_contact.h"
#include "vehicle/tires/tire_friction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sitework {
namespace {

// Slides the contact along y only and turns the sign round, because the force opposes the slip.
// Load and grip keep their defaults, under which the force equals the coefficient the tests
// expect.
float CoefficientAt(const TireFriction& friction, float slip) {
    TireContact contact;
    contact.slip = {0.0f, slip};
    return -friction.ComputeForce(contact).y;
}

// The type has to be set before CreateModel, which reads it to choose the model.
TireFriction WithModel(FrictionModelType type) {
    TireFriction friction;
    friction.modelType = type;
    friction.CreateModel();
    return friction;
}

TEST(TireFrictionTest, CurvesFollowTheirShapeBetweenTheThreePoints) {
    // The default points are 0.95 at slip 0.5, 1.1 at 1.5 and 0.8 at 4. Below the first and beyond
    // the last the smooth curve is flat. The linear one at 0.75 is a quarter of the way up, 0.95 +
    // 0.25 x 0.15 = 0.9875, and at 3.0 it is 1.1 - 0.6 x 0.3 = 0.92.
    const struct {
        FrictionModelType type;
        float slip;
        float coefficient;
    } cases[] = {
        {FrictionModelType::Smooth, 0.2f, 0.95f},      {FrictionModelType::Smooth, 0.5f, 0.95f},
        {FrictionModelType::Smooth, 1.0f, 1.025f},     {FrictionModelType::Smooth, 1.5f, 1.1f},
        {FrictionModelType::Smooth, 2.75f, 0.95f},     {FrictionModelType::Smooth, 4.0f, 0.8f},
        {FrictionModelType::Smooth, 9.0f, 0.8f},       {FrictionModelType::Linear, 0.75f, 0.9875f},
        {FrictionModelType::Linear, 3.0f, 0.92f},      {FrictionModelType::Constant, 3.0f, 0.95f},
        {FrictionModelType::Parametric, 1.0f, 1.025f}, // zero tangents: the smooth curve
        {FrictionModelType::Parametric, 0.3f, 0.95f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " at " << c.slip);
        EXPECT_NEAR(CoefficientAt(WithModel(c.type), c.slip), c.coefficient, 1e-5f);
    }
    // The parametric tail leaves the peak along its default start tangent 0.5: 0.95 - 0.5 x 0.9 x 0.125 mid-way.
    EXPECT_NEAR(CoefficientAt(WithModel(FrictionModelType::Parametric), 2.75f), 0.89375f, 1e-5f);
}

TEST(TireFrictionTest, ValidationOrdersThePointsInTheSettings) {
    TireFriction friction;
    friction.settings.adhesion = {0.0f, 1.2f};
    friction.settings.peak = {-1.0f, 1.0f};
    friction.settings.limit = {0.5f, -0.3f};
    // Validation writes into the settings themselves. Slips are put in ascending order from a
    // least value of 0.01, so the peak at -1 rises to the adhesion slip, while the limit at 0.5 is
    // already in order and stays. The limit's coefficient of -0.3 is raised to 0.
    friction.CreateModel();
    EXPECT_FLOAT_EQ(friction.settings.adhesion.x, 0.01f);
    EXPECT_FLOAT_EQ(friction.settings.peak.x, 0.01f);
    EXPECT_FLOAT_EQ(friction.settings.limit.x, 0.5f);
    EXPECT_FLOAT_EQ(friction.settings.adhesion.y, 1.0f); // lowered to the peak
    EXPECT_FLOAT_EQ(friction.settings.limit.y, 0.0f);
}

TEST(TireFrictionTest, ForcesScaleWithLoadAndGripAndOpposeTheSlip) {
    TireFriction friction;
    TireContact contact;
    contact.loadFactor = 10000.0f;
    contact.gripFactor = 0.5f;
    // A contact without slip has no direction to push against, so the force must be 0 and not the
    // result of dividing by a zero length.
    EXPECT_EQ(friction.ComputeForce(contact).x, 0.0f);
    EXPECT_EQ(friction.ComputeForceForSlip(contact).y, 0.0f);

    contact.slip = {3.0f, 4.0f}; // |slip| 5: the tail, 0.8
    const Vector2 force = friction.ComputeForce(contact);
    // Load times grip is 10000 x 0.5 = 5000. The slip direction is (3, 4) / 5 = (0.6, 0.8), so the
    // force is -2400 along x and -3200 along y.
    EXPECT_NEAR(force.x, -0.6f * 0.8f * 5000.0f, 0.01f);
    EXPECT_NEAR(force.y, -0.8f * 0.8f * 5000.0f, 0.01f);
    EXPECT_FALSE(friction.IsGripping(contact));

    contact.slip = {0.0f, 0.25f}; // the adhesion secant: 0.95 / 0.5 per unit of slip
    EXPECT_NEAR(friction.ComputeForceForSlip(contact).y, -0.475f * 5000.0f, 0.01f);
    EXPECT_TRUE(friction.IsGripping(contact));

    contact.slip = {0.3f, 0.6f};
    // The adhesion slip of 0.5 is shared by both directions. With 0.3 used along x, the root of
    // 0.25 - 0.09 leaves 0.4; the 0.6 along y is already past 0.5, which leaves 0 and not the root
    // of a negative number.
    EXPECT_NEAR(friction.GetRemainingLateral(contact), 0.4f, 1e-6f);
    EXPECT_EQ(friction.GetRemainingLongitudinal(contact), 0.0f);
    EXPECT_EQ(friction.GetLimitSlip(contact).x, 4.0f);
    EXPECT_EQ(friction.GetPeakSlip(contact).y, 1.5f);
}

TEST(TireFrictionTest, PacejkaPointsAreFoundOnTheCurve) {
    TireFriction friction = WithModel(FrictionModelType::Pacejka);
    const TireContact contact;
    const float peak = friction.GetPeakSlip(contact).x;
    const float adhesion = friction.GetAdhesionSlip(contact).x;
    const float limit = friction.GetLimitSlip(contact).x;
    EXPECT_LT(adhesion, peak);
    EXPECT_LT(peak, limit);
    // The adhesion point is the slip at which the rising curve reaches 0.95, found to within the
    // tolerance.
    EXPECT_NEAR(FrictionModel::Pacejka(friction.settings, adhesion), 0.95f, 1e-3f);
    // The peak is the top of the sampled curve.
    EXPECT_GE(CoefficientAt(friction, peak), CoefficientAt(friction, peak - 0.05f));
    EXPECT_GE(CoefficientAt(friction, peak), CoefficientAt(friction, peak + 0.05f));
    // Beyond the limit slip the curve is held at its value there.
    EXPECT_FLOAT_EQ(CoefficientAt(friction, limit + 5.0f), CoefficientAt(friction, limit));

    // With E = 1 the curve rises all the way to the end of the search.
    friction.settings.pacejkaE = 1.0f;
    friction.settings.pacejkaC = 1.0f;
    friction.settings.pacejkaAdhesionLevel = 5.0f;
    friction.CreateModel();
    // The search ends at slip 15. A peak still rising there and an adhesion level of 5 that the
    // curve does not reach both fall back to that end.
    EXPECT_EQ(friction.GetPeakSlip(contact).x, 15.0f);
    EXPECT_EQ(friction.GetLimitSlip(contact).x, 15.0f);
    EXPECT_EQ(friction.GetAdhesionSlip(contact).x, 15.0f);
}

TEST(TireFrictionTest, AnUnknownModelTypeKeepsThePreviousModel) {
    TireFriction friction = WithModel(FrictionModelType::Linear);
    // One value above the known types and one below. CreateModel must leave the linear model in
    // place, shown by its type and by its value at 0.75.
    for (const int type : {5, -1}) {
        friction.modelType = static_cast<FrictionModelType>(type);
        friction.CreateModel();
        EXPECT_EQ(friction.Model().Type(), FrictionModelType::Linear);
        EXPECT_NEAR(CoefficientAt(friction, 0.75f), 0.9875f, 1e-5f);
    }
}

} // namespace
} // namespace sitework

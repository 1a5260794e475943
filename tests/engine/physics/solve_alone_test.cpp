#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sitework::engine {
namespace {

using Bits = std::array<std::uint64_t, 3>;

/// The bits of each side; any value of no number counts as one, as which of them an operation gives depends on the
/// order of its operands in the machine's code.
Bits BitsOf(const btVector3& vector) {
    const auto bits = [](btScalar value) {
        return std::bit_cast<std::uint64_t>(std::isnan(value) ? std::numeric_limits<btScalar>::quiet_NaN() : value);
    };
    return {bits(vector.x()), bits(vector.y()), bits(vector.z())};
}

/// A body of an island with no contact and no joint, as the step hands it to the solver.
struct Lone {
    std::string name;
    btScalar mass = 1.1;
    btVector3 inertia{0.3, 0.5, 0.2};
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    btVector3 velocity{0, 0, 0};
    btVector3 turning{0, 0, 0};
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    int flags = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    /// The rotation of a pose written since the inertia about the world's axes was worked out.
    std::optional<btMatrix3x3> posedSince;
};

std::vector<Lone> Lones() {
    const btMatrix3x3 tilted(btQuaternion(btVector3(0.3, 1, -0.2).normalized(), 0.7));
    constexpr btScalar kInfinity = std::numeric_limits<btScalar>::infinity();
    std::vector<Lone> lones = {
        {.name = "standing"},
        {.name = "standing with zeros of the other sign", .velocity{-0.0, 0, -0.0}, .turning{-0.0, -0.0, 0}},
        {.name = "standing with zeros of the other sign, pushed too lightly to count",
         .velocity{-0.0, -0.0, 0},
         .force{-std::numeric_limits<btScalar>::denorm_min(), 0, 0}},
        {.name = "a car driving on the road", .basis = tilted, .velocity{3.5, -0.0, 11.25}},
        {.name = "pushed and twisted without turning",
         .basis = tilted,
         .velocity{1, 2, -0.0},
         .force{0, -10.8, 4},
         .torque{0.5, -0.0, 2}},
        {.name = "twisted the other way", .torque{-0.0, -0.0, -3}},
        {.name = "turning about a slanted axis", .basis = tilted, .velocity{0, 1, 0}, .turning{0.4, -2.5, 1.5}},
        {.name = "turning with every gyroscopic impulse",
         .basis = tilted,
         .turning{-1.2, 0.3, 4},
         .torque{1, 0, 0},
         .flags = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                  BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY},
        {.name = "turning with none", .turning{0, 3, 0}, .flags = 0},
        {.name = "without mass", .mass = 0, .velocity{1, 0, 0}, .force{0, 5, 0}},
        {.name = "standing with an inertia too large to weigh", .inertia{1e200, 1e200, 1e200}},
        {.name = "standing with an inertia past every number", .inertia{kInfinity, 1, 1}},
        {.name = "standing on a pose without a rotation", .basis{0, 0, 0, 0, 0, 0, 0, 0, 0}, .velocity{0, 0, 2}},
        {.name = "standing on a pose of no number", .basis{NAN, 0, 0, 0, 1, 0, 0, 0, 1}},
        {.name = "standing on a pose of no number since its inertia was worked out",
         .posedSince = btMatrix3x3(NAN, 0, 0, 0, 1, 0, 0, 0, 1)},
    };
    return lones;
}

/// Makes the body that `lone` describes, ready for the solver as a step leaves it.
void Make(btRigidBody& body, const Lone& lone) {
    body.setMassProps(lone.mass, lone.inertia);
    body.setWorldTransform(btTransform(lone.basis, btVector3(4, 0.5, -7)));
    body.updateInertiaTensor();
    if (lone.posedSince) {
        body.getWorldTransform().setBasis(*lone.posedSince);
    }
    body.setLinearVelocity(lone.velocity);
    body.setAngularVelocity(lone.turning);
    body.applyCentralForce(lone.force);
    body.applyTorque(lone.torque);
    body.setFlags(lone.flags);
    body.setCompanionId(-1);
}

// A body alone in its island comes out of `SolveAlone` exactly as out of the solver itself: its velocities, its pose
// and its solver number, to the bit, whatever it carries, for split impulses or not.
TEST(SolveAlone, GivesALoneBodyWhatTheSolverGivesItToTheBit) {
    btBoxShape shape(btVector3(0.85, 0.6, 1.95));
    for (const bool split : {true, false}) {
        btContactSolverInfo info;
        info.m_timeStep = 1.0 / 50;
        info.m_numIterations = 30;
        info.m_splitImpulse = split;
        for (const Lone& lone : Lones()) {
            SCOPED_TRACE(lone.name + (split ? ", split" : ", not split"));
            const btRigidBody::btRigidBodyConstructionInfo construction(1, nullptr, &shape);
            btRigidBody solved(construction);
            btRigidBody alone(construction);
            Make(solved, lone);
            Make(alone, lone);
            btSequentialImpulseConstraintSolver solver;
            btCollisionObject* bodies[] = {&solved};
            solver.solveGroup(bodies, 1, nullptr, 0, nullptr, 0, info, nullptr, nullptr);
            SolveAlone(alone, info);
            EXPECT_EQ(BitsOf(alone.getLinearVelocity()), BitsOf(solved.getLinearVelocity()));
            EXPECT_EQ(BitsOf(alone.getAngularVelocity()), BitsOf(solved.getAngularVelocity()));
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(BitsOf(alone.getWorldTransform().getBasis()[row]),
                          BitsOf(solved.getWorldTransform().getBasis()[row]));
            }
            EXPECT_EQ(BitsOf(alone.getWorldTransform().getOrigin()), BitsOf(solved.getWorldTransform().getOrigin()));
            EXPECT_EQ(alone.getCompanionId(), solved.getCompanionId());
        }
    }
}

} // namespace
} // namespace sitework::engine

// The spring of a `WheelCollider`: a ray down from the top of its travel, and the force that the ground gives back.
#include "engine/physics/suspension.h"

#include "engine/physics/body_node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/changed_places.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/wheel_collider.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace sitework::engine {
namespace {

/// Whether two rays are the same to the bit, as a cast sees them: a zero's sign decides where a ray leaves a box.
bool SameRay(const Ray& a, const Ray& b) {
    const auto bits = [](const Vector3& v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    return bits(a.origin) == bits(b.origin) && bits(a.direction) == bits(b.direction);
}

/// The wheel's settings that its step reads, bit for bit.
std::array<float, 11> SettingsOf(const WheelCollider& wheel) {
    return {wheel.center.x,
            wheel.center.y,
            wheel.center.z,
            wheel.radius,
            wheel.suspensionDistance,
            wheel.suspensionSpring.spring,
            wheel.suspensionSpring.damper,
            wheel.suspensionSpring.targetPosition,
            wheel.forceAppPointDistance,
            wheel.steerAngle,
            wheel.bridgeAngle};
}

/// The body's pose and velocities as the solver holds them, bit for bit.
std::array<double, 18> MotionOf(const btRigidBody& body) {
    static_assert(sizeof(btScalar) == sizeof(double));
    std::array<double, 18> motion;
    const btTransform& pose = body.getWorldTransform();
    std::memcpy(&motion[0], pose.getOrigin().m_floats, 3 * sizeof(double));
    for (int row = 0; row < 3; ++row) {
        std::memcpy(&motion[3 + 3 * row], pose.getBasis()[row].m_floats, 3 * sizeof(double));
    }
    std::memcpy(&motion[12], body.getLinearVelocity().m_floats, 3 * sizeof(double));
    std::memcpy(&motion[15], body.getAngularVelocity().m_floats, 3 * sizeof(double));
    return motion;
}

/// The body's motion, read once a revision of the world for the wheels of its run: nothing else moves it.
const std::array<double, 18>& MotionOf(const btRigidBody& body, WheelRun& run) {
    PhysicsSystem& physics = PhysicsSystem::Get();
    const std::uint64_t now = physics.WorldRevision();
    if (run.motionAt != now) {
        run.motion = MotionOf(body);
        run.motionAt = now;
        run.motionRead = physics.CountMotionRead();
        run.matchedRead = 0;
    }
    return run.motion;
}

/// How hard the stop at the end of the travel is: the share of the speed into it that it takes away in one step.
constexpr float kStopStiffness = 1.0f;

std::vector<Ref<WheelCollider>> WheelsOf(const Rigidbody& body) {
    std::vector<Ref<WheelCollider>> wheels;
    for (const Ref<WheelCollider>& wheel : body.GetComponentsInChildren<WheelCollider>()) {
        if (wheel->IsActiveAndEnabled() && wheel->AttachedRigidbody().Get() == &body) {
            wheels.push_back(wheel);
        }
    }
    return wheels;
}

} // namespace

void Suspension::Clear(WheelCollider& wheel) {
    wheel.groundHit.reset();
    wheel.castAhead.reset();
}

float Suspension::SprungMass(const WheelCollider& wheel) {
    const Ref<Rigidbody> body = wheel.AttachedRigidbody();
    if (!body) {
        return 0;
    }
    const std::vector<Ref<WheelCollider>> wheels = WheelsOf(*body);
    const std::size_t count = wheels.size();
    if (count <= 1) {
        return body->Mass();
    }
    // The least-norm shares w with sum 1 whose weighted wheel positions (in the body's plane) meet the centre of
    // mass: w = Aᵀ(AAᵀ)⁻¹b for the rows 1, x and z. Negative shares, beyond the wheels, are left out.
    const Transform& frame = body->GetTransform();
    const Vector3 center = body->CenterOfMass();
    std::vector<Vector3> rows;
    for (const Ref<WheelCollider>& other : wheels) {
        const Vector3 at = frame.InverseTransformPoint(other->GetTransform().TransformPoint(other->center));
        rows.push_back({1, at.x - center.x, at.z - center.z});
    }
    double m[3][3] = {};
    for (const Vector3& row : rows) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                m[i][j] += static_cast<double>(row[i]) * row[j];
            }
        }
    }
    const btMatrix3x3 product(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
    if (std::abs(product.determinant()) < 1e-9) {
        return body->Mass() / static_cast<float>(count); // in a line: shared evenly
    }
    const btVector3 solved = product.inverse() * btVector3(1, 0, 0);
    double total = 0;
    double mine = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double share = std::max(0.0, solved.dot(btVector3(rows[i].x, rows[i].y, rows[i].z)));
        total += share;
        mine += wheels[i].Get() == &wheel ? share : 0;
    }
    return total > 0 ? static_cast<float>(body->Mass() * mine / total) : body->Mass() / static_cast<float>(count);
}

bool Suspension::Rests(const Rigidbody& body) {
    // The step has brought the world up to date: the body's own state is asked, without another flush.
    const BodyNode& node = BodyNode::Of(body);
    return node.InWorld() && !node.Body().isActive();
}

std::optional<RaycastHit> Suspension::GroundUnder(WheelCollider& wheel, const Rigidbody& body, const Ray& ray,
                                                  float reach, LayerMask layers, std::optional<WheelCast>& last,
                                                  const WheelsUntouched& together, bool& kept) {
    kept = false;
    PhysicsSystem& physics = PhysicsSystem::Get();
    std::optional<WheelCollider::CastAhead> ahead = std::exchange(wheel.castAhead, std::nullopt);
    const bool aheadAlong = ahead && SameRay(ahead->ray, ray) && ahead->length == reach && ahead->layers == layers &&
                            ahead->passedOver == &body;
    if (aheadAlong && ahead->revision == physics.WorldRevision()) {
        last.reset();
        return std::move(ahead->first);
    }
    physics.Flush(); // as a cast does: the changes waiting come into the world, and into its log, first
    ChangedPlaces& changes = physics.World().World().Changes();
    const std::uint64_t now = changes.Now();
    const ChangedPlaces::Box reached = ChangedPlaces::Box::Between(ToBullet(ray.origin), ToBullet(ray.GetPoint(reach)));
    // Things moved since the vehicle's cast (traffic on its way, a machine's arm), but none within the ray's box: the
    // ray meets what it met, and with no tie the order of the broad phase's walk, which their moves may change, chose
    // nothing.
    if (aheadAlong && !ahead->tied && changes.UntouchedSince(ahead->since, reached)) {
        last.reset();
        return std::move(ahead->first);
    }
    if (last && SameRay(last->ray, ray) && last->length == reach && last->layers == layers &&
        last->passedOver == body.GetTrackingId() &&
        ((together.untouched && together.asOf == now) || changes.UntouchedSince(last->since, reached))) {
        last->since = now;
        changes.Watch(reached);
        kept = true;
        return last->ground;
    }
    FirstHit found = FirstSolidHit(ray, reach, layers, body);
    if (found.tied) {
        last.reset();
    } else {
        last = WheelCast{
            ray, reach, layers, body.GetTrackingId(), now, found.hit, FromBullet(reached.min), FromBullet(reached.max)};
        changes.Watch(reached);
    }
    return std::move(found.hit);
}

bool Suspension::RepeatsStillStep(const WheelCollider& wheel, const Rigidbody& body, LayerMask layers, WheelCast& last,
                                  WheelRun& run) {
    // A vehicle's cast along the ray in this step is taken as ever.
    if (!last.still || wheel.castAhead || !wheel.groundHit || last.layers != layers ||
        last.passedOver != body.GetTrackingId()) {
        return false;
    }
    PhysicsSystem& physics = PhysicsSystem::Get();
    physics.Flush(); // as the cast's own question does
    const BodyNode& node = BodyNode::Of(body);
    const WheelCast::StillStep& still = *last.still;
    // The same pose of the wheel's transform casts the same ray, which the last step took again.
    if (!body.IsKinematic() || !node.InWorld() || wheel.GetTransform().Revision() != still.poseRevision ||
        physics.ColliderBodiesRevision() != still.colliderBodies || !SameBits(SettingsOf(wheel), still.settings)) {
        return false;
    }
    const std::array<double, 18>& motion = MotionOf(node.Body(), run);
    if (run.matchedRead == 0 || still.motionRead != run.matchedRead) {
        if (!SameBits(motion, still.bodyMotion)) {
            return false;
        }
        run.matchedRead = still.motionRead;
    }
    const WheelsUntouched& together = run.together;
    ChangedPlaces& changes = physics.World().World().Changes();
    const std::uint64_t now = changes.Now();
    const ChangedPlaces::Box reached{ToBullet(last.low), ToBullet(last.high)};
    if (!(together.untouched && together.asOf == now) && !changes.UntouchedSince(last.since, reached)) {
        return false;
    }
    last.since = now;
    changes.Watch(reached);
    return true;
}

void Suspension::Step(WheelCollider& wheel, const Rigidbody* body, float seconds, std::optional<WheelCast>& last,
                      WheelRun& run) {
    if (!body || !body->IsActiveAndEnabled()) {
        wheel.groundHit.reset();
        if (last) {
            last->still.reset(); // the hit it kept is gone
        }
        return;
    }
    BodyNode& node = BodyNode::Of(*body);
    if (wheel.motorTorque != 0) {
        // Once woken in the step, it stays awake until the solver's step: a wheel after the first wakes nothing.
        PhysicsSystem& physics = PhysicsSystem::Get();
        if (run.wokenAt != physics.WorldRevision() || !node.Body().isActive()) {
            physics.Wake(node.Body());
            run.wokenAt = physics.WorldRevision();
        }
    } else if (SleepsWithBody(wheel) && Rests(*body)) {
        return; // at rest nothing changes under it
    }
    const LayerMask layers = PhysicsSystem::Get().LayersMeeting(wheel.GetGameObject().Layer());
    // The wheels of a machine held still in the yard find what they found: they keep the hit that they set.
    if (last && RepeatsStillStep(wheel, *body, layers, *last, run)) {
        return;
    }
    const Transform& transform = wheel.GetTransform();
    const Vector3 up = transform.Up();
    const Vector3 top = transform.TransformPoint(wheel.center);
    const float reach = wheel.suspensionDistance + wheel.radius;
    bool kept = false;
    const std::optional<RaycastHit> ground =
        GroundUnder(wheel, *body, Ray(top, -up), reach, layers, last, run.together, kept);
    // Kept again under a kinematic body, with no other body under it to push, the step reads nothing else but the
    // wheel's pose and settings and the body's motion.
    const auto keepStill = [&] {
        if (!last) {
            return;
        }
        const std::array<double, 18>& motion = MotionOf(node.Body(), run);
        last->still = WheelCast::StillStep{transform.Revision(), PhysicsSystem::Get().ColliderBodiesRevision(),
                                           SettingsOf(wheel), motion, run.motionRead};
    };
    if (last) {
        last->still.reset();
    }
    const bool pushesNothing = body->IsKinematic() && node.InWorld();
    WheelHit& result = wheel.groundHit.emplace();
    if (!ground) {
        if (kept && pushesNothing) {
            keepStill();
        }
        return; // in the air: no collider, no force
    }
    const float compression = reach - ground->distance;
    // Unsteered, the wheel's forward turned by no angle about its finite up comes back as it was.
    const Vector3 ahead = transform.Forward();
    const Vector3 forward = wheel.steerAngle == 0.0f && SurvivesNoTurn(ahead) && up.IsFinite()
                                ? ahead
                                : Quaternion::AngleAxis(wheel.steerAngle, up) * ahead;
    const Vector3 normal = wheel.ContactNormal(ground->normal, up);
    result.point = ground->point;
    result.normal = normal;
    result.forwardDir = Vector3::ProjectOnPlane(forward, normal).Normalized();
    result.sidewaysDir = Vector3::Cross(normal, result.forwardDir).Normalized();
    result.collider = ground->collider;

    const Ref<Rigidbody> other = ground->GetRigidbody();
    const Vector3 groundVelocity = other ? other->GetPointVelocity(ground->point) : Vector3();
    const float closing = Vector3::Dot(body->GetPointVelocity(ground->point) - groundVelocity, up);
    const float travel = std::min(compression, wheel.suspensionDistance);
    float force = wheel.suspensionSpring.spring * travel - wheel.suspensionSpring.damper * closing;
    const bool onStop = compression > wheel.suspensionDistance && closing < 0;
    if (onStop) {
        // Beyond the travel the wheel stands on its stop, which takes the speed into it.
        force += kStopStiffness * SprungMass(wheel) * -closing / seconds;
    } else if (kept && pushesNothing && !other) {
        keepStill(); // the stop's share would read the other wheels too
    }
    force = std::max(force, 0.0f);
    result.force = force;
    // Pushed directly, so that a vehicle at rest on its springs may fall asleep.
    const auto push = [](const Rigidbody& pushed, const Vector3& amount, const Vector3& at) {
        BodyNode& node = BodyNode::Of(pushed);
        if (node.IsDynamic()) {
            node.Body().applyForce(ToBullet(amount), ToBullet(at) - node.Body().getCenterOfMassPosition());
        }
    };
    const float restingTravel = wheel.suspensionDistance * (1 - wheel.suspensionSpring.targetPosition);
    push(*body, normal * force, top - up * (restingTravel + wheel.radius - wheel.forceAppPointDistance));
    if (other) {
        push(*other, normal * -force, ground->point);
    }
}

} // namespace sitework::engine

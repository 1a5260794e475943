/// The spring of a `WheelCollider`: a ray down from the top of its travel, and the force that the ground gives back.
#pragma once

#include "engine/physics/physics_fwd.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/trackable.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/physics/wheel_collider.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sitework::engine {

struct FirstHit {
    std::optional<RaycastHit> hit;
    /// Whether another collider lies as near along the ray: which of the two comes first is then the order in which
    /// the walk of the broad phase met them, which the broad phase's own work may change without anything moving.
    bool tied = false;
};
/// The first solid hit of `layers` along the ray, passing over `passedOver`, as `Physics::RaycastAll` gives it first,
/// with no room asked for the others. A box or a ball is met in closed form (`ShapeTest::ClosedForm`), as all of a
/// wheel's rays meet them.
FirstHit FirstSolidHit(const Ray& ray, float maxDistance, LayerMask layers, const Rigidbody& passedOver);

struct SharedRayHits {
    std::optional<RaycastHit> nearest;
    std::optional<RaycastHit> first;
    /// Whether another collider of `first`'s layers lies as near as `first` (see `FirstHit::tied`).
    bool firstTied = false;
};
/// One ray that answers two solid queries passing over `passedOver`: `nearest`, what `Physics::Raycast` finds of
/// `nearestLayers`, and `first`, what `FirstSolidHit` finds of `firstLayers`; both meet a box or a ball in closed form.
SharedRayHits CastSharedRay(const Ray& ray, float maxDistance, LayerMask nearestLayers, LayerMask firstLayers,
                            const Rigidbody& passedOver);

/// A wheel's last cast along its own ray, which it takes again while nothing that the ray could meet came, went, moved
/// or changed within the ray's box (see `ChangedPlaces`), as a wheel of a machine standing still finds: a cast then
/// finds what this one found.
struct WheelCast {
    Ray ray;
    float length = 0;
    LayerMask layers;
    TrackingId passedOver;
    /// Where the world's log of changed places stood when it was cast.
    std::uint64_t since = 0;
    std::optional<RaycastHit> ground;
    /// The corners of the ray's box, as the log is asked about it.
    Vector3 low;
    Vector3 high;

    /// What the wheel's step read when it took this cast again under a kinematic body, with nothing to push: while
    /// the wheel's pose and settings and the body's motion stand so, the same step would set the same hit.
    struct StillStep {
        std::uint32_t poseRevision = 0;
        /// Which body each collider belonged to, as the ground's body is pushed.
        std::uint64_t colliderBodies = 0;
        std::array<float, 11> settings{};
        /// The body's pose in the solver and its two velocities, as the solver's numbers, and the read of them that
        /// this is a copy of (`WheelRun::motionRead`).
        std::array<double, 18> bodyMotion{};
        std::uint64_t motionRead = 0;
    };
    std::optional<StillStep> still;
};

/// Whether nothing noted in the world's log since the oldest of the last casts of one body's wheels meets the box of
/// all their rays, asked once for the wheels together: each of them whose ray stands as it stood then takes its last
/// cast without asking of its own box.
struct WheelsUntouched {
    bool untouched = false;
    /// Where the log stood when it was asked: what comes into it after that was not asked about.
    std::uint64_t asOf = 0;
};

/// What the wheels of one body find of it in a step, found by the first of them that asks and taken by the others
/// while the world's revision stands: nothing that a wheel's step does moves the body or wakes it again.
struct WheelRun {
    WheelsUntouched together;
    /// The world's revision at which a wheel of the run woke the body: the others' wakes would do nothing more.
    std::optional<std::uint64_t> wokenAt;
    /// The body's pose and velocities as the solver holds them, bit for bit, and the revision they were read at.
    std::optional<std::uint64_t> motionAt;
    std::array<double, 18> motion{};
    /// The number of that read, which no other read has (none is 0), and the read of which a wheel of the run held a
    /// copy that matched it: the copies of one read are the same numbers, so the wheels that kept copies of it together
    /// are answered by one comparison.
    std::uint64_t motionRead = 0;
    std::uint64_t matchedRead = 0;
};

class Suspension {
public:
    /// Casts the wheel's ray, or takes its last cast from `last` when that still stands and keeps the cast there,
    /// pushes its body off the ground and keeps the hit for `GetGroundHit`. `body` is the wheel's attached body, or
    /// null; `run` what the wheels of its body before it in the step found of it, and what was asked of the last
    /// casts of its body's wheels, this one's among them.
    static void Step(WheelCollider& wheel, const Rigidbody* body, float seconds, std::optional<WheelCast>& last,
                     WheelRun& run);
    /// Whether `body`, which is there, sleeps in the world: the wheels that sleep with it then keep their hits.
    static bool Rests(const Rigidbody& body);
    /// Whether the wheel's step under a resting body would leave everything as it is: it has found the ground, and
    /// nothing keeps the body awake.
    static bool SleepsWithBody(const WheelCollider& wheel) { return wheel.motorTorque == 0 && wheel.groundHit; }
    static float SprungMass(const WheelCollider& wheel);
    static void Clear(WheelCollider& wheel);

private:
    /// The nearest solid hit along the wheel's ray on anything but its own body, which the ray passes over without
    /// testing: cast already in this step when the vehicle asked along the same ray and nothing has changed since,
    /// or in an earlier step along the same ray when nothing that it could meet changed within its box since.
    /// `kept` tells whether it took the last cast again.
    static std::optional<RaycastHit> GroundUnder(WheelCollider& wheel, const Rigidbody& body, const Ray& ray,
                                                 float reach, LayerMask layers, std::optional<WheelCast>& last,
                                                 const WheelsUntouched& together, bool& kept);
    /// Whether the step would set what the last one set, as `last.still` tells; when it would, it keeps the cast as
    /// of now as that step did.
    static bool RepeatsStillStep(const WheelCollider& wheel, const Rigidbody& body, LayerMask layers, WheelCast& last,
                                 WheelRun& run);
};

} // namespace sitework::engine

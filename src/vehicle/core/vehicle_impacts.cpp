// The body's contacts as a vehicle reports them: impacts summed between jittered reports, and the scraping contact
// eased toward what touches now.
#include "vehicle/core/vehicle_impacts.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/debug_draw.h"
#include "engine_api/time/time.h"
#include "foundation/math/math_ex.h"
#include "machines/core/machine.h"
#include "vehicle/core/ground_material.h"
#include "vehicle/core/ground_material_manager_base.h"
#include "vehicle/core/vehicle_controller.h"

namespace sitework {

namespace {

/// A squared speed below this is no scrape to ease toward, nor an arrow to draw.
constexpr float kStillSqr = 0.001f;

} // namespace

// The last collider, the ground lookup's members and the random state are left as they are, so the
// jitter goes on from where it stood. With the reference time at 0, the first report waits only
// until the game clock has reached one interval.
void VehicleImpacts::Clear() {
    impactCount = 0;
    impactPositionSum = {};
    impactVelocitySum = {};
    impactSurfaceSum = 0;
    reportReferenceTime = 0.0f;
    impactPosition = {};
    impactVelocity = {};
    impactSurface = 0;
    scrapePosition = {};
    scrapeVelocity = {};
    scrapeSurface = 0;
}

// Gives 1 for a ground whose kind is 0, -1 for any other kind, and 0 when there is no manager or
// no ground is found. The signs are summed and the getters test for >= 0, so an unknown surface,
// or a tie of hard and soft, reads as hard.
int VehicleImpacts::SurfaceSign(const Collider& other) {
    if (!vehicle.groundMaterialManager) {
        return 0;
    }
    GroundMaterialManagerBase::GetCachedGroundMaterial(*vehicle.groundMaterialManager, other.SharedMaterial().get(),
                                                       &vehicle, collisionMaterial, collisionGround);
    if (!collisionGround) {
        return 0;
    }
    return collisionGround->surfaceKind == 0 ? 1 : -1;
}

// Sorts each contact by its closing speed, then folds the collision into at most one impact and
// one scrape, each at the mean of its contact points. One collision can give both.
void VehicleImpacts::ProcessContacts(const Collision& collision, bool isNew) {
    if (!vehicle.initialised || vehicle.disableContactReports || !vehicle.body || collision.contacts.empty()) {
        return;
    }
    const Transform& own = vehicle.GetBodyTransform();
    const Ref<Rigidbody> other = collision.GetRigidbody();
    const bool allImpacts =
        isNew && collision.relativeVelocity.SqrMagnitude() > vehicle.impactRelativeSpeed * vehicle.impactRelativeSpeed;
    Vector3 impactPositions;
    int impacts = 0;
    int impactSigns = 0;
    Vector3 scrapePositions;
    Vector3 scrapeVelocities;
    int scrapes = 0;
    int scrapeSigns = 0;
    // Every contact of a collision is with the same collider, so its surface is looked up once.
    currentOtherCollider = collision.collider;
    const int sign = collision.collider ? SurfaceSign(*collision.collider) : 0;
    const bool debug = vehicle.drawDebugLines && Gizmos::AreVisible();
    for (const ContactPoint& contact : collision.contacts) {
        // Velocity at the contact point itself, so the body's spin counts; a collider without a
        // rigidbody is taken as standing still.
        Vector3 v = vehicle.body->GetPointVelocity(contact.point);
        if (other) {
            v -= other->GetPointVelocity(contact.point);
        }
        // Negative while the body moves against the normal. With `impactNormalSpeed` 0.6, a
        // contact at -0.8 is an impact, one at -0.2 a scrape, and one parting at 0.7 is neither,
        // unless `allImpacts` takes it.
        const float vn = Vector3::Dot(v, contact.normal);
        if (vn < -vehicle.impactNormalSpeed || allImpacts) {
            impactPositions += contact.point;
            ++impacts;
            impactSigns += sign;
            if (debug) {
                Debug::DrawLine(contact.point, contact.point + MathEx::SoftClampMagnitude(v), Color::Red());
            }
        } else if (vn < vehicle.impactNormalSpeed) {
            scrapePositions += contact.point;
            scrapeVelocities += v;
            ++scrapes;
            scrapeSigns += sign;
            if (debug) {
                Debug::DrawLine(contact.point, contact.point + MathEx::SoftClampMagnitude(v), Color::Cyan());
            }
        }
        if (debug) {
            Debug::DrawLine(contact.point, contact.point + contact.normal * 0.25f, Color::Yellow());
        }
    }
    // The collision counts once however many contacts it has, so a wide touch does not outweigh a
    // narrow one in the mean. The surface signs still add up per contact: three hard contacts and
    // one soft give 2, which is hard.
    if (impacts >= 1) {
        impactPositionSum += own.InverseTransformPoint(impactPositions / static_cast<float>(impacts));
        impactVelocitySum += own.InverseTransformDirection(collision.relativeVelocity);
        ++impactCount;
        impactSurfaceSum += impactSigns;
    }
    if (scrapes >= 1) {
        const float n = static_cast<float>(scrapes);
        UpdateScrape(own.InverseTransformPoint(scrapePositions / n),
                     own.InverseTransformDirection(scrapeVelocities / n), scrapeSigns, Time::DeltaTime());
    }
}

void VehicleImpacts::UpdateScrape(const Vector3& position, const Vector3& scrape, int sign, float step) {
    // At a step of 0.02 s the position moves 0.2 of the way and the velocity 0.4. Without motion
    // only the velocity fades, by 0.2, while the last position and surface stay.
    if (scrape.SqrMagnitude() > kStillSqr) {
        scrapePosition = Vector3::Lerp(scrapePosition, position, step * 10.0f);
        scrapeVelocity = Vector3::Lerp(scrapeVelocity, scrape, step * 20.0f);
        scrapeSurface = sign;
    } else {
        scrapeVelocity = Vector3::Lerp(scrapeVelocity, {}, step * 10.0f);
    }
    // Comes after the easing so that it overrides it: out of driving the scrape stops at once
    // instead of fading.
    if (vehicle.machine && vehicle.machine->GetState() != Machine::kDriving) {
        scrapeVelocity = {};
        scrapeSurface = 0;
    }
    DrawArrow(scrapePosition, scrapeVelocity, Color::Cyan(), 0.05f);
}

void VehicleImpacts::DrawArrow(const Vector3& point, const Vector3& velocity, const Color& color, float seconds) const {
    if (vehicle.drawDebugLines && Gizmos::AreVisible() && velocity.SqrMagnitude() > kStillSqr) {
        const Transform& own = vehicle.GetBodyTransform();
        const Vector3 at = own.TransformPoint(point);
        Debug::DrawLine(at, at + MathEx::SoftClampMagnitude(own.TransformDirection(velocity)), color, seconds);
    }
}

void VehicleImpacts::Report() {
    const float now = Time::Now();
    // Impacts that come too early stay in the sums and go into the next report.
    if (now - reportReferenceTime < vehicle.reportInterval || impactCount < 1) {
        return;
    }
    const float n = static_cast<float>(impactCount);
    impactPosition = impactPositionSum / n;
    impactVelocity = impactVelocitySum / n;
    // Left as a sum, since only its sign is read.
    impactSurface = impactSurfaceSum;
    DrawArrow(impactPosition, impactVelocity, Color::Red(), 0.2f);
    // Set only while the listeners run, so that they can tell which vehicle reports; the averaged
    // values are already in place by then.
    VehicleController::ReportingVehicle = &vehicle;
    vehicle.ImpactReported.Raise();
    if (vehicle.impactListener) {
        vehicle.impactListener();
    }
    VehicleController::ReportingVehicle = nullptr;
    impactCount = 0;
    impactPositionSum = {};
    impactVelocitySum = {};
    impactSurfaceSum = 0;
    // A small xorshift keeps the schedule's spread without a shared generator.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // The low 24 bits, which a float holds exactly, spread over 0 to 1.
    const float unit = static_cast<float>(randomState & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
    // Moves the reference around `now`: with an interval of 0.2 s and a jitter of 0.4 it shifts by
    // up to 0.08 s, so the next report can come after 0.12 to 0.28 s.
    reportReferenceTime = now + vehicle.reportInterval * Mathf::Lerp(-vehicle.reportJitter, vehicle.reportJitter, unit);
}

} // namespace sitework

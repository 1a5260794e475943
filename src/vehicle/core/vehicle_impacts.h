/// The contacts of a vehicle's body as it reports them: impacts summed between reports, which come at a jittered
/// interval and raise the controller's `ImpactReported`, and the scraping contact, eased toward what touches now.
/// Positions and velocities are in the vehicle's frame; a surface sign is hard (1) or soft (-1), summed over the
/// contacts. Part of the vehicle controller, whose settings it reads.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstdint>

namespace sitework {

class Collider;
struct Collision;
struct Color;
struct GroundMaterial;
class PhysicMaterial;
class VehicleController;

class VehicleImpacts {
public:
    explicit VehicleImpacts(VehicleController& vehicle) : vehicle(vehicle) {}
    VehicleImpacts(const VehicleImpacts&) = delete;
    VehicleImpacts& operator=(const VehicleImpacts&) = delete;

    /// Every impact, scrape and report time starts afresh.
    void Clear();
    /// The contacts of one collision of the body: an impact where they close fast, a scrape where they slide.
    void ProcessContacts(const Collision& collision, bool isNew);
    /// Eases the scrape toward the one given; one of a machine out of driving is none.
    void UpdateScrape(const Vector3& position, const Vector3& velocity, int sign, float step);
    /// Raises the impacts summed since the last report, once the interval has passed.
    void Report();
    /// Impacts wait for their report.
    bool HasPending() const { return impactCount > 0; }

    Vector3 GetImpactVelocity() const { return impactVelocity; }
    Vector3 GetImpactPosition() const { return impactPosition; }
    Vector3 GetScrapeVelocity() const { return scrapeVelocity; }
    Vector3 GetScrapePosition() const { return scrapePosition; }
    bool IsImpactOnHardSurface() const { return impactSurface >= 0; }
    bool IsScrapeOnHardSurface() const { return scrapeSurface >= 0; }
    Collider* GetCurrentOtherCollider() const { return currentOtherCollider.Get(); }

private:
    int SurfaceSign(const Collider& other);
    /// With the debug lines shown, the arrow of a moving point of the vehicle's frame, kept for `seconds`.
    void DrawArrow(const Vector3& point, const Vector3& velocity, const Color& color, float seconds) const;

    VehicleController& vehicle;
    // Impacts summed between reports, in the vehicle's frame.
    int impactCount = 0;
    Vector3 impactPositionSum;
    Vector3 impactVelocitySum;
    int impactSurfaceSum = 0;
    float reportReferenceTime = 0.0f;
    Vector3 impactPosition;
    Vector3 impactVelocity;
    int impactSurface = 0;
    Vector3 scrapePosition;
    Vector3 scrapeVelocity;
    int scrapeSurface = 0;
    Ref<Collider> currentOtherCollider;
    const PhysicMaterial* collisionMaterial = nullptr;
    const GroundMaterial* collisionGround = nullptr;
    std::uint32_t randomState = 0x2545F491u;
};

} // namespace sitework

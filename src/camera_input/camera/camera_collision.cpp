// The physics questions that keep the orbit camera out of walls, machines and the ground: line casts from the machine
// to the camera, a cast from each point of the camera's near plane (which also meets the trees' crowns), a multi-hit
// ray and a sphere overlap.
#include "camera_input/camera/camera_collision.h"

#include "camera_input/camera/camera_obstacles.h"
#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"
#include "foundation/physics/physics_layer.h"
#include "foundation/physics/physics_layer_config.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

/// Whether the collider is a part of a piece of cargo that lies on a layer of its own, as a pallet tank's lid lies on
/// the layer that poured material lands on. The camera sees past cargo, as the masks leave out its layer, whatever
/// layer its parts are on: a load on the bed or on the hook never pulls it in against the machine.
bool IsPartOfCargo(const Collider& collider) {
    for (Ref<Transform> above = collider.GetTransform().Parent(); above; above = above->Parent()) {
        if (above->GetGameObject().Layer() == PhysicsLayer::Cargo) {
            return true;
        }
    }
    return false;
}

/// The first hit along the line that is not a part of cargo. The line goes on from just inside a part that it hits,
/// which a line that starts in a shape does not see.
std::optional<RaycastHit> LinecastPastCargo(const Vector3& from, const Vector3& to, LayerMask mask) {
    constexpr float kInside = 0.001f;
    constexpr int kMostParts = 8;
    const Vector3 along = (to - from).Normalized();
    Vector3 start = from;
    for (int part = 0; part < kMostParts; ++part) {
        std::optional<RaycastHit> hit = Physics::Linecast(start, to, QueryFilter::Solid(mask));
        if (!hit || !IsPartOfCargo(*hit->collider)) {
            return hit;
        }
        start = hit->point + along * kInside;
    }
    return std::nullopt;
}

} // namespace

void CameraCollision::DescribeFields(FieldTable<CameraCollision>& fields) {
    fields.Inherit<ManagedBehaviour>();
}
SITEWORK_COMPONENT(CameraCollision);

void CameraCollision::Awake() {
    ManagedBehaviour::Awake();
    // The game's layer table decides; a scene without one keeps every layer but the ignored ones.
    if (PhysicsLayerConfig::Instance()) {
        obstructionMask = PhysicsLayerConfig::GetCameraLineMask();
        worldMask = PhysicsLayerConfig::GetWorldCollisionMask();
        overlapMask = PhysicsLayerConfig::GetCameraSphereMask();
    }
    hitPoints.reserve(16);
}

float CameraCollision::LinecastDistance(const Vector3& from, const Vector3& to) const {
    const auto hit = LinecastPastCargo(from, to, obstructionMask);
    return hit ? (hit->point - to).Magnitude() : 0.0f;
}

float CameraCollision::LinecastDistanceWithHit(const Vector3& from, const Vector3& to,
                                               std::optional<RaycastHit>& hit) const {
    hit = LinecastPastCargo(from, to, obstructionMask);
    return hit ? (hit->point - to).Magnitude() : 0.0f;
}

float CameraCollision::TargetLinecast(const Vector3& from, const Vector3& to) const {
    const auto hit = Physics::Linecast(from, to, QueryFilter::Solid(worldMask));
    return hit ? (hit->point - to).Magnitude() : 0.0f;
}

float CameraCollision::NearPlaneClearance(const Transform& pivot, const Vector3& cameraPos, const Vector3& targetPos,
                                          float distance) {
    pivotForward = pivot.Forward();
    pivotRight = pivot.Right();
    pivotUp = pivot.Up();
    const Vector3 head = targetPos - pivotForward * distance;
    const float travel = (cameraPos - head).Magnitude();

    const Ref<Camera> camera = GameCameraController::GetCamera();
    if (!camera) {
        Log::Error("the camera collision has no main camera to take its near plane from");
        return 0;
    }
    const float nearClip = camera->NearClipPlane();
    const float halfHeight = std::tan(camera->FieldOfView() * 0.5f * Mathf::kDeg2Rad) * nearClip;
    const float aspect = static_cast<float>(static_cast<double>(Screen::Width()) / Screen::Height());
    const float halfWidth = halfHeight * aspect;

    const Vector3 centre = head + pivotForward * nearClip;
    const Vector3 up = pivotUp * halfHeight;
    const Vector3 right = pivotRight * halfWidth;
    nearPlanePoints = {centre, centre + up - right, centre + up + right, centre - up - right, centre - up + right};

    float nearest = travel * travel + 1;
    bool anyHit = false;
    for (const Vector3& point : nearPlanePoints) {
        const Vector3 end = point - pivotForward * travel;
        const auto hit = LinecastPastCargo(point, end, obstructionMask);
        if (hit) {
            nearest = std::min(nearest, (hit->point - point).SqrMagnitude());
            anyHit = true;
        }
        // The trees' crowns stop the camera as a wall does, though no machine meets them.
        if (const std::optional<float> entry = CameraObstacles::FirstEntry(point, end)) {
            nearest = std::min(nearest, *entry * *entry);
            anyHit = true;
        }
    }
    return anyHit ? travel - std::sqrt(nearest) : 0.0f;
}

const std::vector<Vector3>& CameraCollision::RaycastAllPoints(const Vector3& from, const Vector3& to) {
    hitPoints.clear();
    const Vector3 along = to - from;
    for (const RaycastHit& hit :
         Physics::RaycastAll(Ray(from, along), along.Magnitude(), QueryFilter::Solid(obstructionMask))) {
        if (!IsPartOfCargo(*hit.collider)) {
            hitPoints.push_back(hit.point);
        }
    }
    return hitPoints;
}

bool CameraCollision::CheckOverlap(const Vector3& position, float radius) const {
    const QueryFilter filter = QueryFilter::Solid(overlapMask);
    if (!Physics::CheckSphere(position, radius, filter)) {
        return false;
    }
    return std::ranges::any_of(Physics::OverlapSphere(position, radius, filter),
                               [](const Ref<Collider>& collider) { return !IsPartOfCargo(*collider); });
}

} // namespace sitework

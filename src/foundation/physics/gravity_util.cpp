// The strength of gravity and the unit direction up, against it, kept so that code that needs them every physics step
// does not work them out each time.
#include "foundation/physics/gravity_util.h"

#include "engine_api/physics/physics.h"
#include "engine_api/system/engine_static.h"

namespace sitework {
namespace {

struct GravityCache {
    bool cached = false;
    float magnitude = 0;
    Vector3 upDirection;
};
EngineStatic<GravityCache> cache;

GravityCache& Cached() {
    if (!cache->cached) {
        GravityUtil::Refresh();
    }
    return *cache;
}

} // namespace

Vector3 GravityUtil::Get() {
    return Physics::Gravity();
}

float GravityUtil::GetMagnitude() {
    return Cached().magnitude;
}

Vector3 GravityUtil::GetDirection() {
    return Cached().upDirection;
}

void GravityUtil::SetGravity(const Vector3& gravity) {
    if (gravity == Physics::Gravity()) {
        return;
    }
    Physics::SetGravity(gravity);
    Refresh();
}

void GravityUtil::Refresh() {
    const Vector3 gravity = Physics::Gravity();
    cache->magnitude = gravity.Magnitude();
    cache->upDirection = (-gravity).Normalized();
    cache->cached = true;
}

} // namespace sitework

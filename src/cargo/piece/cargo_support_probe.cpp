// A straight ray downwards that finds what lies under a held piece: the nearest solid hit that is not the piece itself
// (the ray may start inside the piece's own box) and not the machine that holds it.
#include "cargo/piece/cargo_support_probe.h"

#include "cargo/piece/cargo_component.h"
#include "engine_api/math/ray.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "machines/core/machine.h"

#include <array>

namespace sitework {

namespace {

constexpr std::size_t kHitBufferSize = 16;

} // namespace

std::optional<RaycastHit> CargoSupportProbe::FindBelow(const Vector3& from, float distance, LayerMask layers,
                                                       const CargoComponent* ignoredPiece,
                                                       const Machine* ignoredMachine) {
    std::array<RaycastHit, kHitBufferSize> buffer;
    std::optional<RaycastHit> nearest;
    for (const RaycastHit& hit :
         Physics::RaycastNonAlloc(Ray(from, Vector3(0, -1, 0)), buffer, distance, QueryFilter::Solid(layers))) {
        if (!hit.collider) {
            continue;
        }
        if (ignoredPiece && hit.collider->GetComponentInParent<CargoComponent>().Get() == ignoredPiece) {
            continue;
        }
        if (ignoredMachine && hit.collider->GetComponentInParent<Machine>().Get() == ignoredMachine) {
            continue;
        }
        if (!nearest || hit.distance < nearest->distance) {
            nearest = hit;
        }
    }
    return nearest;
}

} // namespace sitework

// Hangs the pool's halos on a traffic vehicle's lit lamps and gives them back when the lamps go out.
#include "traffic/vehicles/traffic_lamp_halos.h"

#include "engine_api/math/color.h"
#include "engine_api/objects/game_object.h"
#include "foundation/pools/prefab_pool.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "world/halos/light_halo.h"

namespace sitework {

namespace {
/// Where the tail lamps glow while only the head lamps are on, and while braking.
constexpr float kTailGlow = 0.45f;
constexpr float kBrakeGlow = 1;
const Color kTailColour(1, 0.1f, 0.06f, 1);
} // namespace

void TrafficLampHalos::Show(std::int32_t flags, bool inScene, const std::vector<Ref<Transform>>& headAnchors,
                            const std::vector<Ref<Transform>>& tailAnchors) {
    const bool headOn = (flags & kHeadLamps) != 0;
    // The tail lamps burn whenever the head lamps do, so braking by day lights them alone, and
    // releasing the brake by night leaves them lit.
    const bool tailOn = headOn || (flags & kBrakeLamps) != 0;
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    // Leaving here touches neither list: halos hung earlier stay hung until a later call in the
    // scene, or Hide, takes them back.
    if (!pool || !inScene) {
        return;
    }
    const auto place = [&](std::vector<Ref<GameObject>>& halos, const std::vector<Ref<Transform>>& anchors,
                           PrefabKind kind, bool on) {
        if (!on) {
            for (const Ref<GameObject>& halo : halos) {
                if (halo) {
                    // The halo is unhooked from the lamp anchor before its release, so that what
                    // the pool gets back no longer hangs on this vehicle.
                    halo->GetTransform().SetParent({}, true);
                    pool->Release(kind, *halo);
                }
            }
            halos.clear();
            return;
        }
        // Only an empty list is filled, so a call that merely changes the brake bit reuses the
        // halos already hung instead of adding a second set.
        if (halos.empty()) {
            for (const Ref<Transform>& anchor : anchors) {
                if (!anchor) {
                    continue;
                }
                const Ref<GameObject> halo = pool->Spawn(kind);
                if (!halo) {
                    continue;
                }
                halo->GetTransform().SetParent(anchor, false);
                halo->GetTransform().SetLocalPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
                halos.push_back(halo);
            }
        }
    };
    place(headHalos, headAnchors, PrefabKind::MachineHeadlight, headOn);
    place(tailHalos, tailAnchors, PrefabKind::MachineLamp, tailOn);
    // Head lamps alone give 0.45; with the brake bit set the same halos go to 1, and back on the
    // next call without it.
    const float glow = (flags & kBrakeLamps) != 0 ? kBrakeGlow : kTailGlow;
    for (const Ref<GameObject>& halo : tailHalos) {
        if (const Ref<LightHalo> light = halo ? halo->GetComponent<LightHalo>() : Ref<LightHalo>()) {
            light->tint = Color(kTailColour.r, kTailColour.g, kTailColour.b, glow);
        }
    }
}

void TrafficLampHalos::Hide() {
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    for (auto* halos : {&headHalos, &tailHalos}) {
        // The kind must match the one Show spawned the list with.
        const PrefabKind kind = halos == &headHalos ? PrefabKind::MachineHeadlight : PrefabKind::MachineLamp;
        for (const Ref<GameObject>& halo : *halos) {
            if (halo && pool) {
                halo->GetTransform().SetParent({}, true);
                pool->Release(kind, *halo);
            }
        }
        // Emptying the list makes a second Hide harmless, as when a pooled vehicle is later
        // destroyed.
        halos->clear();
    }
}

} // namespace sitework

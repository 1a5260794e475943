// A lamp of the scene that takes its light halo from the pool where it stands, and can make it blink: the halo flips
// between full and no brightness at random intervals of real time.
#include "world/effects/light_halo_blinker.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "foundation/pools/prefab_pool.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo.h"

namespace sitework {

void LightHaloBlinker::Start() {
    ManagedBehaviour::Start();
    const Ref<PrefabPool> pool = PrefabPool::GetInstance();
    halo = pool ? pool->Spawn(PrefabKind::LightHalo) : Ref<GameObject>{};
    if (!halo) {
        return;
    }
    haloLight = halo->GetComponent<LightHalo>();
    halo->GetTransform().SetPosition(GetTransform().Position());
    if (haloLight) {
        haloLight->CachePose();
        savedIntensity = haloLight->GetIntensity();
    }
    SubscribeUpdate(EnvironmentController::Instance());
}

void LightHaloBlinker::OnManagedUpdate() {
    if (!haloLight) {
        return;
    }
    haloLight->UpdateOcclusion();
    const float now = Time::RealtimeSinceStartup();
    if (blinking && now > nextToggleTime) {
        nextToggleTime = now + random.Range(kMinInterval, kMaxInterval);
        const bool wasLit = lit;
        lit = !lit;
        haloLight->SetIntensity(wasLit ? 0.0f : savedIntensity);
    }
}

void LightHaloBlinker::OnDestroy() {
    if (haloLight) {
        haloLight->SetIntensity(savedIntensity);
    }
    UnsubscribeUpdate();
    if (const Ref<PrefabPool> pool = PrefabPool::GetInstance(); pool && halo) {
        pool->Release(PrefabKind::LightHalo, *halo);
    }
    halo = nullptr;
    haloLight = nullptr;
    ManagedBehaviour::OnDestroy();
}

void LightHaloBlinker::DescribeFields(FieldTable<LightHaloBlinker>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("blinking", &LightHaloBlinker::blinking);
}

SITEWORK_COMPONENT(LightHaloBlinker);

} // namespace sitework

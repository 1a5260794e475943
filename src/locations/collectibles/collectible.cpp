// A hidden hard hat standing at one of the world's places, shown while the camera is near: it spins and bobs, offers
// one entry to pick it up, and after its pick-up spin it goes back to the location manager's pool.
#include "locations/collectibles/collectible.h"

#include "audio/core/audio_manager.h"
#include "camera_input/camera/game_camera_controller.h"
#include "data/localization/localization.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/graphics.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "locations/core/location_manager.h"
#include "texts/locations.h"
#include "ui/context_menu/context_menu.h"
#include "ui/icons/icon_id.h"

#include <cmath>

namespace sitework {

namespace {

// Runs one hat through its states: standing but hidden, shown and idling, spinning away after a
// pick-up, and back to the manager. `Init` must come first, because it gathers the renderers and
// colliders the other calls work on. `SetShown` ties drawing, the menu registration and the frame
// update together, so a hidden hat neither animates nor can be picked. `Collect` starts the spin,
// `UpdateSpin` carries it on frame by frame, and `FinishCollect` ends it by handing the hat back.
constexpr std::int32_t kPickUpSound = 32;

} // namespace

void Collectible::DescribeFields(FieldTable<Collectible>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("visual", &Collectible::visual);
    fields.Add("highlightMaterial", &Collectible::highlightMaterial);
    fields.Add("scaleCurve", &Collectible::scaleCurve);
}
SITEWORK_COMPONENT(Collectible);

void Collectible::Init() {
    ManagedBehaviour::Init();
    // Emptied first, so that a repeated `Init` does not offer the entry twice.
    entries.clear();
    ContextMenuEntry entry(Action(this, &Collectible::Collect));
    entry.iconId = IconId::PickUp;
    entry.label = Localization::GetText(text::kPickUp);
    entry.slot = 0;
    entries.push_back(std::move(entry));
    parts = GetComponentsInChildren<Collider>(true);
    meshFilter = GetComponentInChildren<MeshFilter>(true);
    renderers = GetComponentsInChildren<Renderer>(true);
    // The resting place of the visual within its parent; the idle bob takes x and z from here each
    // frame.
    basePosition = visual->LocalPosition();
}

std::string Collectible::GetContextCaption() const {
    return Localization::GetText(text::kHiddenHardHat);
}

void Collectible::SetActive(bool active, int placeIndex) {
    // Hidden first, so that a hat just made is never drawn before the camera has looked for it.
    SetShown(false);
    // Leaving the world cuts a running spin short, so the hat can be picked again when it next
    // stands somewhere.
    if (!active) {
        collecting = false;
    }
    GetGameObject().SetActive(active);
    index = placeIndex;
}

void Collectible::SetShown(bool show) {
    shown = show;
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            renderer->SetEnabled(show);
        }
    }
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (show) {
        if (manager) {
            SubscribeUpdate(manager);
        }
        // The flag keeps registering and unregistering in pairs, however often the same state is
        // asked for.
        if (!registered) {
            ContextMenu::RegisterProvider(this);
            registered = true;
        }
    } else {
        if (registered) {
            ContextMenu::UnregisterProvider(*this);
            registered = false;
        }
        // Without updates a spin would stop halfway and never reach `FinishCollect`, so a
        // collecting hat must stay shown or be taken out through `SetActive`.
        UnsubscribeUpdate();
    }
}

void Collectible::Collect() {
    if (!shown) {
        return;
    }
    if (const Ref<LocationManager> manager = LocationManager::Instance()) {
        manager->CollectItem(*this);
    }
    // From here `IsContextMenuAvailable` is false, which keeps the hat from being offered again
    // while it spins.
    StartCollect();
}

void Collectible::StartCollect() {
    collecting = true;
    elapsed = 0;
}

void Collectible::OnManagedUpdate() {
    UpdateSpin(Time::DeltaTime());
}

void Collectible::UpdateSpin(float dt) {
    if (collecting) {
        // Ever faster: the turn of a frame grows with the time since the pick-up.
        visual->Rotate(Vector3::Up(), kSpinSpeed * (dt + elapsed));
        elapsed += dt;
        // The curve is read at the seconds since the pick-up, not at a share from 0 to 1, so its
        // keys have to span `kCollectSeconds`.
        visual->SetLocalScale(baseScale * scaleCurve.Evaluate(elapsed));
        if (elapsed > kCollectSeconds) {
            FinishCollect();
        }
        // The hat may already be back in the pool at this point, so the idle motion below must not
        // touch it.
        return;
    }
    visual->Rotate(Vector3::Up(), kSpinSpeed * dt);
    const Ref<LocationManager> manager = LocationManager::Instance();
    if (manager && manager->collectiblesFaceCamera && GameCameraController::Instance()) {
        // Points from the camera to the hat. A positive dot product with the forward vector
        // therefore means the hat shows its back, and a half turn brings the front round again.
        const Vector3 toCamera = visual->Position() - GameCameraController::GetCameraPosition();
        if (Vector3::Dot(visual->Forward().Normalized(), toCamera) > 0) {
            visual->Rotate(Vector3::Up(), 180);
        }
    }
    // The sine takes radians: 25 x 0.1 gives 2.5 per second, one bob in about 2.5 seconds, between
    // -0.35 and 0.35. It reads the common clock, so all idle hats rise and sink together.
    const float bob = std::sin(kSpinSpeed * 0.1f * Time::Now()) * kBobHeight;
    visual->SetLocalPosition({basePosition.x, bob, basePosition.z});
}

void Collectible::FinishCollect() {
    elapsed = 0;
    collecting = false;
    baseScale = Vector3::One();
    // Scale and state are reset before the hat is released, since from then on it can be stood at
    // another place.
    visual->SetLocalScale(Vector3::One());
    if (const Ref<LocationManager> manager = LocationManager::Instance()) {
        manager->ReleaseCollectible(this);
    }
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlayUISound(kPickUpSound);
    }
}

void Collectible::DrawHighlight() const {
    if (highlightMaterial && meshFilter && meshFilter->SharedMesh()) {
        Graphics::DrawMesh(meshFilter->SharedMesh(), visual->LocalToWorldMatrix(), highlightMaterial);
    }
}

} // namespace sitework

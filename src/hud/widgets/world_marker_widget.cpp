// A marker that floats over a point of the world for a moment after something happened there: how full a bucket, a bed
// or a tank is, or how worn a machine has become, as an icon in a ring gauge.
#include "hud/widgets/world_marker_widget.h"

#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "hud/widgets/world_marker_layer.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

namespace sitework {

void WorldMarkerWidget::DescribeFields(FieldTable<WorldMarkerWidget>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("rectTransform", &WorldMarkerWidget::rectTransform);
    fields.Require("fillImage", &WorldMarkerWidget::fillImage);
    fields.Require("iconImage", &WorldMarkerWidget::iconImage);
    fields.Require("animator", &WorldMarkerWidget::animator);
    fields.Add("fillSpeed", &WorldMarkerWidget::fillSpeed);
}
SITEWORK_COMPONENT(WorldMarkerWidget);

void WorldMarkerWidget::JoinLayer(WorldMarkerLayer& owner) {
    layer = &owner;
    // The space the marker is placed in: its layer's, which covers the HUD.
    hudRect = &RectTransform::Of(owner);
    animator->InitializeHidden();
}

void WorldMarkerWidget::BindProgress(IMaterialContainer& container, Transform& at) {
    kind = Kind::Progress;
    source = &container;
    machine = {};
    fillValue = container.GetFillRatio();
    Bind(at, IconId::Dispense);
}

void WorldMarkerWidget::BindMachine(Machine& owner, Transform& at) {
    kind = Kind::MachineCondition;
    machine = &owner;
    source = nullptr;
    const Ref<MachineRecord> record = owner.GetRecord();
    fillValue = record ? record->GetCondition() : 1.0f;
    Bind(at, IconId::Repair);
}

void WorldMarkerWidget::Bind(Transform& at, IconId iconId) {
    target = &at;
    showTime = kShowSeconds;
    elapsed = 0;
    iconImage->SetSprite(InterfaceRoot::GetSprite(iconId));
    fillImage->SetFillAmount(fillValue);
    GetGameObject().SetActive(true);
    bound = true;
    // The game's interface has no late channel: there the marker steps in its update, after the camera has moved.
    if (const Ref<ILateUpdateChannel> late = InterfaceRoot::LateUpdateChannel()) {
        SubscribeLateUpdate(late);
    } else {
        SubscribeUpdate(InterfaceRoot::UpdateChannel());
    }
    animator->SetState(UIState::Normal);
}

void WorldMarkerWidget::Release() {
    animator->SetState(UIState::Hidden, true);
    elapsed = 0;
    bound = false;
    GetGameObject().SetActive(false);
    UnsubscribeLateUpdate();
    UnsubscribeUpdate();
}

void WorldMarkerWidget::OnManagedUpdate() {
    Step(Time::UnscaledDeltaTime());
}

void WorldMarkerWidget::OnManagedLateUpdate() {
    Step(Time::UnscaledDeltaTime());
}

void WorldMarkerWidget::Step(float dt) {
    if (!bound) {
        return;
    }
    // What the marker stood over has gone: it goes back to the pool rather than follow nothing.
    if (!target || (kind == Kind::MachineCondition && !machine)) {
        OnHidden();
        return;
    }
    const Ref<Camera> camera = GameCameraController::Instance() ? GameCameraController::GetCamera() : Ref<Camera>();
    const Vector3 world = target->Position();
    screenPoint = camera ? RectTransformUtility::WorldToScreenPoint(camera, world) : Vector2(world.x, world.y);
    if (hudRect && RectTransformUtility::ScreenPointToLocalPointInRectangle(*hudRect, screenPoint, {}, localPoint)) {
        rectTransform->SetAnchoredPosition(localPoint);
        float value = fillValue;
        if (kind == Kind::MachineCondition) {
            const Ref<MachineRecord> record = machine->GetRecord();
            value = Mathf::Lerp(fillValue, record ? record->GetCondition() : fillValue, dt * fillSpeed);
        } else if (source) {
            value = source->GetFillRatio();
        }
        fillValue = value;
        fillImage->SetFillAmount(value);
    }
    elapsed += dt;
    if (elapsed >= showTime) {
        animator->SetStateThen(UIState::Hidden, {this, &WorldMarkerWidget::OnHidden});
    }
}

void WorldMarkerWidget::OnHidden() {
    if (layer) {
        layer->HideMarker(*this);
    }
}

} // namespace sitework

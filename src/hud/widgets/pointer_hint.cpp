// The spinning marker that points the player at a place in the world: it follows an object, with an offset above it, or
// stands at a fixed point, turns about its own up axis, takes one of four icon styles, shows and hides through its
// state animator and can hide itself three seconds after it was shown.
#include "hud/widgets/pointer_hint.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

#include <array>

namespace sitework {
namespace {

struct HintStyle {
    IconId sprite;
    /// A colour of the interface's palette, by number.
    int paletteColour;
};
constexpr std::array<HintStyle, 4> kStyles{
    {{IconId::HintPin, 18}, {IconId::HintPinAlert, 12}, {IconId::HintPin, 16}, {IconId::HintPinPlace, 14}}};

} // namespace

void PointerHint::Init() {
    ManagedBehaviour::Init();
    animator->Init();
}

void PointerHint::ShowAtTarget(Ref<Transform> newTarget, bool autoHide, int style) {
    following = true;
    spinning = true;
    target = newTarget;
    hintTransform->SetPosition(target->Position() + offset);
    FinishShow(autoHide, style);
}

void PointerHint::ShowAtPosition(bool autoHide, int style, float x, float y, float z) {
    following = false;
    spinning = true;
    hintTransform->SetPosition(Vector3(x, y, z) + offset);
    FinishShow(autoHide, style);
}

void PointerHint::FinishShow(bool autoHide, int style) {
    ApplyStyle(style);
    Show();
    if (autoHide) {
        animator->SetStateThen(UIState::Active, {this, &PointerHint::StartAutoHide});
    } else {
        animator->SetState(UIState::Active);
    }
}

void PointerHint::ApplyStyle(int style) {
    if (style < 0 || style >= static_cast<int>(kStyles.size())) {
        return;
    }
    const HintStyle& chosen = kStyles[static_cast<std::size_t>(style)];
    iconImage->SetSprite(InterfaceRoot::GetSprite(chosen.sprite));
    iconImage->SetColor(ValueTextFormatter::PaletteTint(chosen.paletteColour));
}

void PointerHint::Show() {
    GetGameObject().SetActive(true);
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
}

void PointerHint::Hide() {
    animator->SetStateThen(UIState::Normal, {this, &PointerHint::OnHidden});
}

void PointerHint::OnHidden() {
    following = false;
    spinning = false;
    UnsubscribeUpdate();
    GetGameObject().SetActive(false);
}

void PointerHint::StartAutoHide() {
    StartCoroutine(HideLater());
}

Routine PointerHint::HideLater() {
    co_await Seconds(kAutoHideSeconds);
    Hide();
}

void PointerHint::OnManagedUpdate() {
    if (following) {
        // The object it marked is gone: the hint stays where it last stood.
        if (!target) {
            following = false;
        } else {
            hintTransform->SetPosition(target->Position() + offset);
        }
    }
    if (spinning) {
        hintTransform->Rotate(hintTransform->Up(), spinSpeed * Time::DeltaTime(), Space::Self);
    }
}

void PointerHint::DescribeFields(FieldTable<PointerHint>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("target", &PointerHint::target);
    fields.Add("offset", &PointerHint::offset);
    fields.Require("hintTransform", &PointerHint::hintTransform);
    fields.Require("animator", &PointerHint::animator);
    fields.Require("iconImage", &PointerHint::iconImage);
    fields.Add("spinSpeed", &PointerHint::spinSpeed);
}

SITEWORK_COMPONENT(PointerHint);

} // namespace sitework

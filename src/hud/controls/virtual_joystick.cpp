// The on-screen stick: a knob dragged inside a round pad sets one or two named axes between -1 and 1, with a dead zone
// in the middle.
#include "hud/controls/virtual_joystick.h"

#include "camera_input/input/input_axis_mapper.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/rect_transform_utility.h"
#include "engine_api/math/rect.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "hud/controls/control_input.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"

#include <algorithm>
#include <cmath>

namespace sitework {
namespace {

/// The rest of the travel past the dead zone, stretched back to the full range.
float BeyondDeadZone(float c, float deadZone) {
    // Works on one axis at a time. With a dead zone of 0.2, an input of 0.6 gives (0.6 - 0.2) /
    // 0.8 = 0.5 and -0.6 gives -0.5. The output starts from 0 at the edge of the zone instead of
    // jumping to 0.2, and still reaches 1 at full travel. The dead zone has to stay below 1, or
    // the divisor is no longer positive.
    if (std::abs(c) < deadZone) {
        return 0;
    }
    if (c > 0) {
        return std::clamp((c - deadZone) / (1 - deadZone), 0.0f, 1.0f);
    }
    return std::clamp((c + deadZone) / (1 - deadZone), -1.0f, 0.0f);
}

} // namespace

// Gives the two sprites for the opposite ends of one axis, in the table's order; SetAxisIcons
// decides which end gets the first one.
std::array<std::shared_ptr<Sprite>, 2> ControlIconPair(int pairId) {
    struct Pair {
        IconId first;
        IconId second;
    };
    // The arrows' icons are numbers from 348 to 379; those that no machine's pair shows have no names.
    static constexpr auto arrow = [](int number) { return static_cast<IconId>(number); };
    // By pair number from 1, the first seven those that `ControlIcons` names; an unknown number gives the neutral
    // arrow twice.
    static constexpr std::array<Pair, 16> kPairs{{{IconId::StickBoomUp, IconId::StickBoomDown},
                                                  {IconId::StickArmIn, IconId::StickArmOut},
                                                  {IconId::StickBucketCurl, IconId::StickBucketDump},
                                                  {IconId::StickSwingLeft, IconId::StickSwingRight},
                                                  {IconId::StickForksUp, IconId::StickForksDown},
                                                  {IconId::StickTiltBack, IconId::StickTiltForward},
                                                  {IconId::StickJibOut, IconId::StickJibIn},
                                                  {arrow(353), arrow(352)},
                                                  {arrow(378), arrow(379)},
                                                  {arrow(377), arrow(376)},
                                                  {arrow(351), arrow(349)},
                                                  {arrow(348), arrow(350)},
                                                  {arrow(366), arrow(367)},
                                                  {arrow(360), arrow(358)},
                                                  {arrow(357), arrow(359)},
                                                  {IconId::StickTiltForward, IconId::StickTiltBack}}};
    constexpr Pair kNeutral{arrow(356), arrow(356)};
    // Pair numbers count from 1 and the table from 0, so 1 reads entry 0 and 16 the last entry,
    // while 0, 17 or a negative number falls back to the neutral pair. The range test comes before
    // the lookup, so the table is not read out of bounds.
    const Pair pair = pairId >= 1 && pairId <= static_cast<int>(kPairs.size()) ? kPairs[pairId - 1] : kNeutral;
    return {InterfaceRoot::GetSprite(pair.first), InterfaceRoot::GetSprite(pair.second)};
}

void VirtualJoystick::Init() {
    if (initialized) {
        return;
    }
    VirtualControl::Init();
    interactionGroup = GetGameObject().GetComponent<CanvasGroup>();
    if (pulseAnimator) {
        pulseAnimator->Init();
    }
    // Without a knob the stick leaves before initialized is set. SetVisible and SetActive test the
    // flag again after calling Init, and so stop instead of going on to use the knob.
    if (!knob) {
        Log::Error(GetGameObject(), "the stick {} has no knob and is removed", GetGameObject().Name());
        Destroy(Ref<Object>(&GetGameObject()));
        return;
    }
    // Taken before any drag has moved the knob, since Apply measures every deflection from this
    // point.
    homePosition = KnobRect().AnchoredPosition();
    useX = axisMode == StickAxisMode::Both || axisMode == StickAxisMode::XOnly;
    useY = axisMode == StickAxisMode::Both || axisMode == StickAxisMode::YOnly;
    // Has to come after the knob check, because ShowTouched colours the knob without testing it.
    ShowTouched(false);
    initialized = true;
}

RectTransform& VirtualJoystick::KnobRect() const {
    return RectTransform::Of(*knob);
}

// Replaces the shared version, which would go on to show the control even after a failed set-up.
void VirtualJoystick::SetVisible(bool visible, bool alsoActivate) {
    if (!initialized) {
        Init();
        if (!initialized) {
            return; // it has no knob and is on its way out
        }
    }
    ShowControl(visible, alsoActivate);
}

void VirtualJoystick::SetActive(bool active) {
    if (!initialized) {
        Init();
        if (!initialized) {
            return;
        }
    }
    SetEnabled(active);
    if (interactionGroup) {
        interactionGroup->SetInteractable(active);
    }
    InputAxisMapper& mapper = ControlInput::Mapper();
    if (active) {
        if (useX) {
            // The axis is registered before it is written, and starts from 0 whatever value the
            // name had before.
            mapper.AddAxis(VirtualAxis(xAxisName));
            mapper.SetVirtualAxis(xAxisName, 0);
        }
        if (useY) {
            mapper.AddAxis(VirtualAxis(yAxisName));
            mapper.SetVirtualAxis(yAxisName, 0);
        }
        return;
    }
    // Comes before the axes are removed, because Reset still reads and writes them by name.
    Reset(true);
    // Both names, whatever the mode: a stick whose mode changed leaves nothing behind.
    for (const std::string& name : {xAxisName, yAxisName}) {
        if (mapper.HasAxis(name)) {
            mapper.RemoveAxis(VirtualAxis(name));
        }
    }
}

// Puts the look and the knob back first, then the axes. The knob must be moved before Apply is
// called, as Apply is given the knob's new position.
void VirtualJoystick::Reset(bool clearInput) {
    ShowTouched(false);
    KnobRect().SetAnchoredPosition({0, 0});
    InputAxisMapper& mapper = ControlInput::Mapper();
    // Apply runs only when a driven axis is still off 0; it rewrites the axes and redraws the
    // direction icons in the same pass. A stick whose axes already rest skips it.
    if ((useX && mapper.GetAxis(xAxisName) != 0) || (useY && mapper.GetAxis(yAxisName) != 0)) {
        Apply(KnobRect().AnchoredPosition());
    }
    // Writes a plain 0 to the driven axes, whatever Apply worked out from the knob's position.
    if (clearInput) {
        if (useX) {
            mapper.SetVirtualAxis(xAxisName, 0);
        }
        if (useY) {
            mapper.SetVirtualAxis(yAxisName, 0);
        }
    }
}

// A press alone already deflects the stick: the knob jumps to the finger and the axes follow, with
// no drag needed.
void VirtualJoystick::OnPointerDown(PointerEventData& event) {
    ShowTouched(true);
    DragTo(event.position);
}

void VirtualJoystick::OnInitializePotentialDrag(PointerEventData& event) {
    // The knob follows the finger from its first pixel, not after the drag threshold.
    event.useDragThreshold = false;
}

void VirtualJoystick::OnDrag(PointerEventData& event) {
    DragTo(event.position);
}

void VirtualJoystick::OnPointerUp(PointerEventData& /*event*/) {
    ShowTouched(false);
    Reset(false);
}

void VirtualJoystick::DragTo(Vector2 screenPoint) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, {}, local)) {
        // From the middle of the pad, where the knob rests, whatever corner the pad is pinned by.
        local = local - area->GetRect().Center();
    } else {
        // When the screen point cannot be placed on the pad, it counts as the middle instead of
        // leaving a stale deflection.
        local = {0, 0};
    }
    const auto travel = static_cast<float>(radius);
    if (useX) {
        local.x = std::clamp(local.x, -travel, travel);
    }
    if (useY) {
        local.y = std::clamp(local.y, -travel, travel);
    }
    // The axes come from the square, so that a corner gives full deflection on both; the knob stays in the circle.
    Apply(local);
    // With a radius of 100 and the knob's home in the middle, a finger at (150, 150) is first held
    // to (100, 100), which sets both axes to 1; the knob is then drawn at about (70.7, 70.7).
    // Clamping to the circle before Apply would limit a diagonal to about 0.7 of the travel on
    // each axis.
    if (axisMode == StickAxisMode::Both && local.Magnitude() > travel) {
        local = Vector2::ClampMagnitude(local, travel);
    }
    KnobRect().SetAnchoredPosition(local);
}

void VirtualJoystick::Apply(Vector2 knobPosition) {
    // Dividing by the radius turns the offset from home into a share of the travel, so the radius
    // must not be 0.
    Vector2 d = (knobPosition - homePosition) / static_cast<float>(radius);
    if (d.Magnitude() < deadZone) {
        d = {0, 0};
    } else {
        // Each axis also loses its own dead zone. With 0.2, a push of (0.9, 0.1) gives about
        // (0.875, 0), so a slight sideways slip of the finger does not reach the other axis.
        d = {BeyondDeadZone(d.x, deadZone), BeyondDeadZone(d.y, deadZone)};
    }
    InputAxisMapper& mapper = ControlInput::Mapper();
    if (useX) {
        mapper.SetVirtualAxis(xAxisName, d.x);
    }
    if (useY) {
        mapper.SetVirtualAxis(yAxisName, d.y);
    }
    // The icons are given the values after the dead zone, so iconThreshold is compared with what
    // the axes receive and not with the knob's raw offset.
    ShowDirections(d.x, d.y);
}

void VirtualJoystick::ShowDirections(float x, float y) {
    const auto show = [this](const Ref<Image>& icon, const Ref<Graphic>& marker, bool lit) {
        if (!icon) {
            return;
        }
        // An enabled marker keeps its icon dim however far the stick is pushed. The marker then
        // takes the icon's colour, so the two look alike.
        const bool held = marker && marker->IsEnabled();
        const Color colour = !held && lit ? brightIconColour : dimIconColour;
        icon->SetColor(colour);
        if (marker) {
            marker->SetColor(icon->GetColor());
        }
    };
    // The comparisons are strict: with a threshold of 0.5, a value of exactly 0.5 leaves the icon
    // dim and 0.6 lights it. With a threshold of 0 or more, opposite directions cannot be lit
    // together.
    show(iconYPositive, markerYPositive, y > iconThreshold);
    show(iconXPositive, markerXPositive, x > iconThreshold);
    show(iconYNegative, markerYNegative, y < -iconThreshold);
    show(iconXNegative, markerXNegative, x < -iconThreshold);
}

void VirtualJoystick::ShowTouched(bool touched) {
    const Color colour = touched ? activeColour : idleColour;
    // The background and the hint are optional, but the knob is not: Init refuses a stick without
    // one.
    if (background) {
        background->SetColor(colour);
    }
    knob->SetColor(colour);
    if (hintGroup) {
        hintGroup->SetAlpha(touched ? 1.0f : 0.0f);
    }
}

void VirtualJoystick::SetAxisMarkers(std::string_view axisName, bool on) {
    const auto set = [on](const Ref<Graphic>& marker) {
        if (marker) {
            marker->SetEnabled(on);
        }
    };
    // Switches both ends of the named axis together. A name that is neither of the stick's axes
    // changes nothing, and if both axes had the same name only the Y markers would be switched.
    if (axisName == yAxisName) {
        set(markerYPositive);
        set(markerYNegative);
    } else if (axisName == xAxisName) {
        set(markerXNegative);
        set(markerXPositive);
    }
}

void VirtualJoystick::SetAxisIcons(int xPair, int yPair, bool swapY) {
    const auto place = [this](int pairId, const Ref<Image>& first, const Ref<Image>& second) {
        // Pair 0 hides both icons and never reaches ControlIconPair, so the neutral arrows appear
        // only for other numbers outside the table.
        const bool shown = pairId != 0;
        first->SetEnabled(shown);
        second->SetEnabled(shown);
        if (shown) {
            // Holds one pair at a time: when both axes show icons, the Y pair replaces the X pair
            // here.
            lastIcons = ControlIconPair(pairId);
            first->SetSprite(lastIcons[0]);
            second->SetSprite(lastIcons[1]);
        }
    };
    // The first sprite of an X pair goes to the negative side, while for Y it goes to the positive
    // side unless swapY turns the pair over.
    place(xPair, iconXNegative, iconXPositive);
    if (swapY) {
        place(yPair, iconYNegative, iconYPositive);
    } else {
        place(yPair, iconYPositive, iconYNegative);
    }
}

void VirtualJoystick::DescribeFields(FieldTable<VirtualJoystick>& fields) {
    fields.Inherit<VirtualControl>();
    fields.Add("radius", &VirtualJoystick::radius);
    fields.Add("deadZone", &VirtualJoystick::deadZone);
    fields.Add("axisMode", &VirtualJoystick::axisMode);
    fields.Add("xAxisName", &VirtualJoystick::xAxisName);
    fields.Add("yAxisName", &VirtualJoystick::yAxisName);
    fields.Add("background", &VirtualJoystick::background);
    fields.Add("knob", &VirtualJoystick::knob);
    // The pad is the one required reference, as DragTo uses it unchecked. A missing knob is dealt
    // with in Init, and the canvas group is not listed because Init takes it from the stick's own
    // object.
    fields.Require("area", &VirtualJoystick::area);
    fields.Add("hintGroup", &VirtualJoystick::hintGroup);
    fields.Add("iconXNegative", &VirtualJoystick::iconXNegative);
    fields.Add("iconXPositive", &VirtualJoystick::iconXPositive);
    fields.Add("iconYPositive", &VirtualJoystick::iconYPositive);
    fields.Add("iconYNegative", &VirtualJoystick::iconYNegative);
    fields.Add("markerXNegative", &VirtualJoystick::markerXNegative);
    fields.Add("markerXPositive", &VirtualJoystick::markerXPositive);
    fields.Add("markerYPositive", &VirtualJoystick::markerYPositive);
    fields.Add("markerYNegative", &VirtualJoystick::markerYNegative);
    fields.Add("idleColour", &VirtualJoystick::idleColour);
    fields.Add("activeColour", &VirtualJoystick::activeColour);
    fields.Add("dimIconColour", &VirtualJoystick::dimIconColour);
    fields.Add("brightIconColour", &VirtualJoystick::brightIconColour);
    fields.Add("iconThreshold", &VirtualJoystick::iconThreshold);
}

SITEWORK_COMPONENT(VirtualJoystick);

} // namespace sitework

// A control that is on or off: a check box, a switch, a tab.
#include "engine_api/canvas/widgets/toggle.h"

#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/widgets/toggle_group.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Keeps an on/off state, shows it by fading two sets of graphics, and lets a group hold its
// members to one that is on. Clicks and submits ask for a change, which Set checks against the
// group; Store then writes it without asking the group. Membership follows activity: a toggle
// joins its group when enabled and leaves it when disabled, so the group's list covers the enabled
// ones.
void Toggle::DescribeFields(FieldTable<Toggle>& fields) {
    fields.Inherit<Selectable>();
    fields.Add("isOn", &Toggle::isOn);
    fields.Add("group", &Toggle::group);
    fields.Add("onGraphics", &Toggle::onGraphics);
    fields.Add("offGraphics", &Toggle::offGraphics);
}
SITEWORK_COMPONENT(Toggle);

void ToggleGroup::DescribeFields(FieldTable<ToggleGroup>& fields) {
    fields.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}
SITEWORK_COMPONENT(ToggleGroup);

void Toggle::SetGroup(Ref<ToggleGroup> value) {
    if (group == value) {
        return;
    }
    // Must come before the assignment, because LeaveGroup removes the toggle from whatever group
    // points to.
    LeaveGroup();
    group = value;
    if (IsActiveAndEnabled()) {
        JoinGroup();
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) {
        return;
    }
    // The group has a say only while both it and this toggle are active; otherwise the value
    // changes freely.
    const bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    if (grouped && value) {
        // The new one is on before the old one reports that it is off.
        isOn = true;
        ShowValue(false);
        group->SwitchOffAllBut(this, notify);
        if (notify) {
            onValueChanged.Raise(true);
        }
        return;
    }
    // This toggle is on and asked to go off, so a count of 1 means that it is the only one. With
    // two on, either may still go off.
    if (grouped && !group->AllowsSwitchOff() && group->ActiveToggles().size() <= 1) {
        return; // the last toggle that is on stays on
    }
    Store(value, notify);
}

// SwitchOffAllBut relies on this path: through Set, the rule about the last toggle could refuse
// the change.
void Toggle::Store(bool value, bool notify) {
    if (isOn == value) {
        return;
    }
    isOn = value;
    ShowValue(false);
    if (notify) {
        onValueChanged.Raise(value);
    }
}

void Toggle::ShowValue(bool instant) {
    const auto show = [&](const std::vector<Ref<Graphic>>& graphics, bool visible) {
        const Color tint{1, 1, 1, visible ? 1.0f : 0.0f};
        for (const Ref<Graphic>& graphic : graphics) {
            if (!graphic) {
                continue;
            }
            // An inactive toggle takes its final look at once rather than starting a fade.
            if (instant || !IsActiveAndEnabled()) {
                graphic->SetTint(tint);
            } else {
                graphic->CrossFadeTint(tint, Colors().fadeDuration);
            }
        }
    };
    show(onGraphics, isOn);
    show(offGraphics, !isOn);
}

void Toggle::JoinGroup() {
    if (!group) {
        return;
    }
    std::vector<Ref<Toggle>>& members = group->toggles;
    // The search keeps a toggle from being listed twice if it joins again.
    if (std::find(members.begin(), members.end(), Ref<Toggle>(this)) == members.end()) {
        members.push_back(this);
    }
    // A toggle that arrives switched on wins over the members that were on before, and no listener
    // hears of it.
    if (isOn) {
        group->SwitchOffAllBut(this, false);
    }
}

void Toggle::LeaveGroup() {
    if (group) {
        std::erase(group->toggles, Ref<Toggle>(this));
    }
}

void Toggle::OnPointerClick(PointerEventData& event) {
    if (Accepts(event)) {
        SetIsOn(!isOn);
    }
}

void Toggle::OnSubmit() {
    if (AcceptsInput()) {
        SetIsOn(!isOn);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowValue(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup();
    ShowValue(true);
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> on;
    for (const Ref<Toggle>& toggle : toggles) {
        if (toggle && toggle->IsOn()) {
            on.push_back(toggle);
        }
    }
    return on;
}

void ToggleGroup::SwitchOffAllBut(const Toggle* kept, bool notify) {
    // A listener may add or remove members, so the list is copied first.
    for (const Ref<Toggle>& toggle : std::vector(toggles)) {
        if (toggle && toggle.Get() != kept) {
            toggle->Store(false, notify);
        }
    }
}

} // namespace sitework

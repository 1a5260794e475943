/// A control that is on or off: a check box, a switch, a tab.
#pragma once

#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/objects/event.h"

#include <vector>

namespace sitework {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    /// Raised on every change, also one made by code.
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }

    /// In a group the toggle that was on reports its "off" first, when this one is on already. The last toggle that
    /// is on stays on, unless the group allows otherwise.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Ref<ToggleGroup> Group() const { return group; }
    void SetGroup(Ref<ToggleGroup> value);

    void OnPointerClick(PointerEventData& event) override;
    void OnSubmit() override;

    static void DescribeFields(FieldTable<Toggle>& fields);

protected:
    /// Shows its value from the start, also while it is switched off and so never enabled.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void Store(bool value, bool notify);
    void ShowValue(bool instant);
    void JoinGroup();
    void LeaveGroup();

    bool isOn = false;
    Ref<ToggleGroup> group;
    /// Faded in while the toggle is on, and while it is off.
    std::vector<Ref<Graphic>> onGraphics;
    std::vector<Ref<Graphic>> offGraphics;
};

} // namespace sitework

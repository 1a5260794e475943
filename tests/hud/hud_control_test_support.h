/// What the tests of the on-screen controls share: a player input that owns an axis mapper and steps the controls,
/// and a canvas of the HUD's reference size on a 1136x640 screen.
#pragma once

#include "camera_input/input/input_axis_mapper.h"
#include "hud/controls/control_input.h"
#include "ui/ui_test_support.h"

namespace sitework::test {

class TestPlayerInput : public Manager<TestPlayerInput>, public IControlInput {
public:
    InputAxisMapper& GetAxisMapper() override { return mapper; }
    Ref<IUpdateChannel> GetInputChannel() override { return Ref<IUpdateChannel>(this); }

    InputAxisMapper mapper{[] { return false; }};
};

class ControlTest : public UITest {
protected:
    ControlTest() {
        input = &GameObject::Create("Player Input").AddComponent<TestPlayerInput>();
        ControlInput::Set(Ref<IControlInput>(input));
        RunFrames();
    }

    /// One control of `prefab` at the middle of a HUD canvas; `components` is laid over it, such as
    /// `VirtualJoystick: {axisMode: XOnly}`.
    GameObject& SpawnControl(std::string_view prefab, std::string_view components = "") {
        GameObject& root = Spawn(fmt::format(R"(
name: Hud
RectTransform: {{}}
Canvas: {{referenceSize: [1136, 640]}}
children:
  - name: Control
    prefab: {}
    RectTransform: {{anchor: Center}}
    {}
)",
                                             prefab, components));
        RunFrames();
        return Find(root, "Control");
    }

    float Axis(std::string_view name) { return input->mapper.GetAxis(name); }

    TestPlayerInput* input = nullptr;
};

} // namespace sitework::test

/// A developer's switch of a set of materials between two shaders, with its button at the top right of the screen:
/// the traffic's cars between their lit look and their flat paint, to see their shapes and colours without the
/// light. One at a time: a second one removes itself. While it is on, the escape key ends the game.
#pragma once

#include "engine_api/gui/gui.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/shader.h"

#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

template <class T>
class FieldTable;

class ShaderToggle : public Behaviour {
public:
    static constexpr std::string_view kShaderALabel = "Traffic: flat";
    static constexpr std::string_view kShaderBLabel = "Traffic: lit";

    std::vector<std::shared_ptr<Material>> materials;
    std::shared_ptr<Shader> shaderA;
    std::shared_ptr<Shader> shaderB;
    bool useShaderB = true;

    /// The switch in the scene, if any.
    static Ref<ShaderToggle> Instance();
    /// Gives every material of the list shader B, or shader A.
    void Apply(bool useB);
    /// What the button does: the other shader.
    void Toggle();

    void OnGUI();

    static void DescribeFields(FieldTable<ShaderToggle>& fields);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::unique_ptr<GuiLayer> layer;
};

} // namespace sitework

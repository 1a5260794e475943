// A developer's switch of a set of materials between two shaders, with its button at the top right of the screen.
#include "devtools/panels/shader_toggle.h"

#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"

namespace sitework {
namespace {

constexpr int kLayerDepth = 1001;
// On a screen 1920 wide the button starts at 1780 and ends at 1910, 10 points from the edge.
constexpr Rect kButton{-140, 10, 130, 30}; // x from the right edge of the screen

Ref<ShaderToggle>& Registered() {
    static Ref<ShaderToggle> registered;
    return registered;
}

} // namespace

Ref<ShaderToggle> ShaderToggle::Instance() {
    return Registered();
}

// The first switch to wake stays registered. A later one returns before registering or touching
// the materials, and the checks in Update and OnGUI keep it from acting while it still exists.
void ShaderToggle::Awake() {
    if (Registered() && Registered().Get() != this) {
        Destroy(this);
        return;
    }
    Registered() = this;
    Apply(useShaderB);
}

void ShaderToggle::OnDestroy() {
    // Without this check, a duplicate's removal would clear the registration of the switch that
    // stays.
    if (Registered().Get() == this) {
        Registered() = {};
    }
}

void ShaderToggle::OnEnable() {
    layer = std::make_unique<GuiLayer>(kLayerDepth, [this] { OnGUI(); });
}

void ShaderToggle::OnDisable() {
    layer.reset();
}

// Empty entries are skipped, and a missing shader leaves the materials as they are. The materials
// keep the last shader after this component is gone, so whoever removes it first applies the one
// that should remain.
void ShaderToggle::Apply(bool useB) {
    const std::shared_ptr<Shader>& shader = useB ? shaderB : shaderA;
    if (!shader) {
        return;
    }
    for (const std::shared_ptr<Material>& material : materials) {
        if (material) {
            material->SetShader(shader);
        }
    }
}

void ShaderToggle::Toggle() {
    useShaderB = !useShaderB;
    Apply(useShaderB);
}

void ShaderToggle::Update() {
    if (Registered().Get() == this && Input::GetKeyDown(KeyCode::Escape)) {
        Application::Quit();
    }
}

void ShaderToggle::OnGUI() {
    if (Registered().Get() != this) {
        return;
    }
    const Rect rect{Gui::ScreenSize().x + kButton.x, kButton.y, kButton.width, kButton.height};
    Gui::SetNextControlName("Traffic Shading");
    // The label names the shader in use, not the one a click brings.
    if (Gui::Button(rect, GuiContent(std::string(useShaderB ? kShaderBLabel : kShaderALabel)))) {
        Toggle();
    }
}

void ShaderToggle::DescribeFields(FieldTable<ShaderToggle>& fields) {
    fields.Add("materials", &ShaderToggle::materials);
    fields.Add("shaderA", &ShaderToggle::shaderA);
    fields.Add("shaderB", &ShaderToggle::shaderB);
    fields.Add("useShaderB", &ShaderToggle::useShaderB);
}
SITEWORK_COMPONENT(ShaderToggle);

} // namespace sitework

// The sun: parallel light along the object's forward axis.
#include "engine_api/rendering/light.h"

#include "engine/rendering/scene_registry.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// Keeps enabled lights in the scene registry and names the fields that describe one. The registry
// holds plain pointers, so a light must be disabled before it is destroyed.
void Light::DescribeFields(FieldTable<Light>& fields) {
    fields.Add("color", &Light::color);
    fields.Add("intensity", &Light::intensity);
    fields.Add("castsShadows", &Light::castsShadows);
    fields.Add("shadowStrength", &Light::shadowStrength);
    fields.Add("shadowBias", &Light::shadowBias);
}
SITEWORK_COMPONENT(Light);

void Light::OnEnable() {
    engine::SceneRegistry::Get().lights.push_back(this);
}

void Light::OnDisable() {
    // Erases by value: the other lights keep their order, and a light not listed changes nothing.
    std::erase(engine::SceneRegistry::Get().lights, this);
}

} // namespace sitework

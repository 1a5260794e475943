// A keyword switched on one material.
#include "world/shading/material_keyword.h"

#include "engine_api/rendering/material.h"

namespace sitework {

// Remembers the keyword's state on one shared material and forwards only changes; the constructor
// reads it through `this->material`, because the parameter of that name is already moved from.
MaterialKeyword::MaterialKeyword(std::shared_ptr<Material> material, PropertyId name)
    : material(std::move(material)), name(name), enabled(this->material->IsKeywordEnabled(name)) {}

void MaterialKeyword::Enable() {
    if (!enabled) {
        enabled = true;
        material->EnableKeyword(name);
    }
}

void MaterialKeyword::Disable() {
    if (enabled) {
        enabled = false;
        material->DisableKeyword(name);
    }
}

} // namespace sitework

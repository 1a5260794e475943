/// A keyword switched on one material. Like `ShaderKeyword`, it reaches the material only on a change of the state
/// that it last set.
#pragma once

#include "engine_api/rendering/property_id.h"

#include <memory>

namespace sitework {

class Material;

class MaterialKeyword {
public:
    /// Starts from the material's state of the keyword.
    MaterialKeyword(std::shared_ptr<Material> material, PropertyId name);

    bool IsEnabled() const { return enabled; }
    void Enable();
    void Disable();
    void Set(bool on) { on ? Enable() : Disable(); }

private:
    std::shared_ptr<Material> material;
    PropertyId name;
    bool enabled = false;
};

} // namespace sitework

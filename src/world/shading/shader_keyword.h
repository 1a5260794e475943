/// A keyword switched for every shader at once. It remembers what it last set, so that switching it every frame
/// reaches the engine only on a change.
#pragma once

#include "engine_api/rendering/property_id.h"

namespace sitework {

class ShaderKeyword {
public:
    /// Starts from the engine's state of the keyword.
    explicit ShaderKeyword(PropertyId name);

    bool IsEnabled() const { return enabled; }
    void Enable();
    void Disable();
    void Set(bool on) { on ? Enable() : Disable(); }

private:
    PropertyId name;
    bool enabled = false;
};

} // namespace sitework

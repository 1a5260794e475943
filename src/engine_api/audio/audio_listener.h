/// The ears, usually on the camera. The one enabled last hears; with none, every source sounds as if it were flat.
#pragma once

#include "engine_api/objects/component.h"

namespace sitework {

class AudioListener final : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace sitework

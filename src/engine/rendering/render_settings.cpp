// The light and air of the scene, and how much work the picture may cost.
#include "engine_api/rendering/render_settings.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
EngineStatic<RenderSettings> renderSettings;
EngineStatic<QualitySettings> qualitySettings;
} // namespace

RenderSettings& RenderSettings::Current() {
    return *renderSettings;
}

QualitySettings& QualitySettings::Current() {
    return *qualitySettings;
}

} // namespace sitework

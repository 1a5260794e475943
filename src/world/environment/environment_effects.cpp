// The picture's post effects: the colour grade of the hour and the screen fade.
#include "engine_api/rendering/material.h"
#include "engine_api/time/time.h"
#include "world/environment/environment_controller.h"
#include "world/shading/shader_ids.h"

namespace sitework {

void EnvironmentController::ApplyColorGrade(float x) {
    if (!postEffects) {
        return;
    }
    // The shorter list sets the count, so an index is valid in both. A count of 0, as with the
    // variant, selects the single colorLookupTexture.
    const std::size_t count = colorLookupVariant ? 0 : std::min(colorGrades.size(), gradeLookups.size());
    std::size_t from = 0;
    std::size_t to = 0;
    float t = 0;
    if (count > 0 && x >= colorGrades[count - 1].key) {
        from = to = count - 1;
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (colorGrades[i].key <= x && x <= colorGrades[i + 1].key) {
            from = i;
            to = i + 1;
            const float span = colorGrades[to].key - colorGrades[from].key;
            // Two grades may share a key; the zero span then gives 0 instead of a division by
            // zero.
            t = span > 0 ? Mathf::Clamp01((x - colorGrades[from].key) / span) : 0;
            break;
        }
    }
    const std::shared_ptr<Texture>& first = count > 0 ? gradeLookups[from] : colorLookupTexture;
    const std::shared_ptr<Texture>& second = count > 0 ? gradeLookups[to] : colorLookupTexture;
    postEffects->SetTexture(ShaderIds::colorLookup3DId, first);
    postEffects->SetTexture(ShaderIds::colorLookupNext3DId, second);
    postEffects->SetFloat(ShaderIds::colorLookupBlendId, t);
    postEffects->SetFloat(ShaderIds::colorLookupStrengthId, first && second ? 1.0f : 0.0f);
}

Routine EnvironmentController::FadeIn(float seconds) {
    if (!fadeActive) {
        fadeAlpha = 0;
        if (postEffects) {
            postEffects->SetColor(ShaderIds::fadeColorId, {fadeColor.r, fadeColor.g, fadeColor.b, 0});
        }
        co_return;
    }
    fadeDuration = seconds;
    float elapsed = 0;
    const Color color = fadeColor;
    const auto show = [this, &color](float alpha) {
        fadeAlpha = alpha;
        if (postEffects) {
            postEffects->SetColor(ShaderIds::fadeColorId, {color.r, color.g, color.b, alpha});
        }
    };
    show(1);
    // Unscaled time keeps the fade running while game time is paused. A duration of 0 skips the
    // loop, and with it the division.
    while (elapsed < fadeDuration) {
        co_await EndOfFrame();
        elapsed += Time::UnscaledDeltaTime();
        show(1 - Mathf::Clamp01(elapsed / fadeDuration));
    }
    co_await EndOfFrame();
    fadeActive = false;
    show(0);
}

} // namespace sitework

// The day's colour grades blended about the daylight, the showroom's lookup while it is up, and the screen fade.
#include "world/environment/color_grading.h"

#include "engine_api/rendering/material.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "world/shading/shader_ids.h"

#include <functional>

namespace sitework {

namespace {

// Turns flat colour strips into volume lookups and hands the post effects two of them with a blend
// weight, next to the colour of the screen fade. Create builds one lookup per grade plus a single
// general one, and Apply then picks the pair around the daylight; a variant lookup, while set,
// replaces the grades. The side must equal ColorGrade::kSide, or the baked strips are refused:
// both are 32, so a strip is 1024 x 32.
constexpr int kLookupSide = 32;

/// A strip of the lookup's slices side by side.
bool FitsLookup(const Texture2D* strip) {
    return strip && strip->Width() == kLookupSide * kLookupSide && strip->Height() == kLookupSide;
}

} // namespace

void ColorGrading::DescribeFields(FieldTable<ColorGrading>& fields) {
    fields.Add("colorLookupStrip", &ColorGrading::colorLookupStrip);
    fields.Add("colorLookupPath", &ColorGrading::colorLookupPath);
    fields.Add("colorLookupPathAlt", &ColorGrading::colorLookupPathAlt);
    fields.Add("colorGrades", &ColorGrading::colorGrades);
    fields.Add("postEffects", &ColorGrading::postEffects);
    fields.Add("fadeActive", &ColorGrading::fadeActive);
    fields.Add("fadeDuration", &ColorGrading::fadeDuration);
    fields.Add("fadeColor", &ColorGrading::fadeColor);
}

// Reorders the texels from strip to volume: in the strip a row runs through all the slices, in the
// volume each slice is contiguous. Red 1, green 2, blue 3 moves from index 1 + 96 + 2048 = 2145 to
// 1 + 64 + 3072 = 3137. A strip that does not fit gives an empty result.
std::vector<Color32> ColorGrading::LookupVolume(const Texture2D* strip) {
    constexpr int side = kLookupSide;
    if (!FitsLookup(strip)) {
        return {};
    }
    const std::vector<Color32>& source = strip->GetPixels32();
    std::vector<Color32> volume(source.size());
    for (int b = 0; b < side; ++b) {
        for (int g = 0; g < side; ++g) {
            for (int r = 0; r < side; ++r) {
                volume[static_cast<std::size_t>(r + side * g + side * side * b)] =
                    source[static_cast<std::size_t>(r + side * b + side * side * g)];
            }
        }
    }
    return volume;
}

// Asks for the strip once here to check its size, and again in each redraw. The function is kept
// by the texture, so it must own all that it uses.
std::shared_ptr<Texture3D> ColorGrading::CreateLookup(const std::function<std::shared_ptr<const Texture2D>()>& strip) {
    constexpr int side = kLookupSide;
    const std::shared_ptr<const Texture2D> first = strip ? strip() : nullptr;
    if (!FitsLookup(first.get())) {
        Log::Warning("the colour lookup strip is missing or not {} x {}; the picture stays ungraded", side * side,
                     side);
        return nullptr;
    }
    // Only the post effects read a lookup, and only on the device: a copy in main memory would sit beside it unread.
    auto texture = std::make_shared<Texture3D>(side, side, side, TextureFormat::RGB24, false, PixelHome::DeviceOnly);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetName(std::to_string(std::hash<const Texture2D*>{}(first.get())));
    // The strip is given again for each copy rather than kept: a grade's is baked afresh, in as much memory as the
    // lookup itself.
    texture->SetRedraw([drawn = texture.get(), strip] {
        // The texture is held by plain pointer, since a shared one inside its own redraw would
        // keep it alive for good.
        const std::shared_ptr<const Texture2D> source = strip();
        if (std::vector<Color32> volume = LookupVolume(source.get()); !volume.empty()) {
            drawn->SetPixels32(volume);
        }
    });
    texture->Apply();
    return texture;
}

void ColorGrading::Create(float daylight) {
    // The engine keeps no volume textures among its files: each lookup is made from a strip, the scene's own or
    // that of a grade of the day.
    gradeLookups.clear();
    for (const ColorGrade& grade : colorGrades) {
        // The grade is captured by copy, so a redraw does not depend on the list staying in place.
        // A failed lookup is still added as null, which keeps both lists on the same index.
        gradeLookups.push_back(CreateLookup([grade] { return std::shared_ptr<const Texture2D>(grade.BakeStrip()); }));
    }
    // The scene's own strip goes before the first grade here, but Apply uses this lookup only when
    // there are no grades or a variant is set.
    if (colorLookupStrip || gradeLookups.empty()) {
        lookup = CreateLookup(SceneStrip());
    } else {
        lookup = gradeLookups.front();
    }
    Shader::Globals().SetTexture(ShaderIds::colorLookup3DId, lookup);
    if (postEffects) {
        RenderSettings::Current().postEffects = postEffects;
        Apply(daylight);
    }
}

// Needs no lookup, so the screen can be covered before Create has run.
void ColorGrading::Cover() {
    fadeAlpha = fadeActive ? 1.0f : 0.0f;
    if (postEffects) {
        RenderSettings::Current().postEffects = postEffects;
        postEffects->SetColor(ShaderIds::fadeColorId, {fadeColor.r, fadeColor.g, fadeColor.b, fadeAlpha});
    }
}

void ColorGrading::Release() {
    // Clears the setting only while it is still this object's, so that effects set by another
    // since then stay.
    if (RenderSettings::Current().postEffects == postEffects) {
        RenderSettings::Current().postEffects = nullptr;
    }
}

void ColorGrading::Apply(float x) {
    if (!postEffects) {
        return;
    }
    // A count of 0 sends both slots to the single lookup; the smaller size guards against grades
    // that have no lookup yet.
    const std::size_t count = variant ? 0 : std::min(colorGrades.size(), gradeLookups.size());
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
            // Two grades with the same key would otherwise divide by zero.
            t = span > 0 ? Mathf::Clamp01((x - colorGrades[from].key) / span) : 0;
            break;
        }
    }
    const std::shared_ptr<Texture>& first = count > 0 ? gradeLookups[from] : lookup;
    const std::shared_ptr<Texture>& second = count > 0 ? gradeLookups[to] : lookup;
    postEffects->SetTexture(ShaderIds::colorLookup3DId, first);
    postEffects->SetTexture(ShaderIds::colorLookupNext3DId, second);
    postEffects->SetFloat(ShaderIds::colorLookupBlendId, t);
    // With either lookup missing the strength is 0, so the picture is shown ungraded.
    postEffects->SetFloat(ShaderIds::colorLookupStrengthId, first && second ? 1.0f : 0.0f);
}

void ColorGrading::SetVariant(bool alternative, float daylight) {
    lookup.reset();
    const std::string& path = alternative ? colorLookupPathAlt : colorLookupPath;
    const auto strip = path.empty() ? nullptr : Resources::Load<Texture2D>(path);
    lookup = CreateLookup([strip]() -> std::shared_ptr<const Texture2D> { return strip; });
    // Set only when the alternative lookup was really made; after a failed load Apply goes back to
    // the grades, if there are any.
    variant = alternative && lookup;
    Shader::Globals().SetTexture(ShaderIds::colorLookup3DId, lookup);
    Apply(daylight);
}

void ColorGrading::Rebuild() {
    // Every device that the engine draws on holds volume textures.
    lookup = CreateLookup(SceneStrip());
    Shader::Globals().SetTexture(ShaderIds::colorLookup3DId, lookup);
}

std::function<std::shared_ptr<const Texture2D>()> ColorGrading::SceneStrip() const {
    // Captures the strip and not this object, so the redraw stays valid after the grading is gone.
    return [strip = colorLookupStrip]() -> std::shared_ptr<const Texture2D> { return strip; };
}

// The alpha comes from the argument; the colour's own is ignored.
void ColorGrading::ShowFade(const Color& color, float alpha) {
    fadeAlpha = alpha;
    if (postEffects) {
        postEffects->SetColor(ShaderIds::fadeColorId, {color.r, color.g, color.b, alpha});
    }
}

Routine ColorGrading::FadeIn(float seconds) {
    if (!fadeActive) {
        ShowFade(fadeColor, 0);
        co_return;
    }
    fadeDuration = seconds;
    float elapsed = 0;
    const Color color = fadeColor;
    ShowFade(color, 1);
    // The duration is read again each frame, so changing the field alters a running fade. At 0
    // seconds the loop is skipped and nothing is divided. Unscaled time lets the fade run while
    // the game is paused: 0.5 s into 2 s the alpha is 0.75.
    while (elapsed < fadeDuration) {
        co_await EndOfFrame();
        elapsed += Time::UnscaledDeltaTime();
        ShowFade(color, 1 - Mathf::Clamp01(elapsed / fadeDuration));
    }
    co_await EndOfFrame();
    // From here on, further calls only clear the fade and return at once.
    fadeActive = false;
    ShowFade(color, 0);
}

} // namespace sitework

/// The picture's post effects: the colour lookups of the grades of the day, blended about the daylight value, the
/// showroom's own lookup in their place while it is up, and the screen fade over them.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/color.h"
#include "world/environment/color_grade.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class Material;
class Texture;
class Texture2D;
class Texture3D;
template <class T>
class FieldTable;

class ColorGrading {
public:
    static void DescribeFields(FieldTable<ColorGrading>& fields);

    /// The texels of the 32 x 32 x 32 colour lookup from a strip of 32 slices side by side, red along each slice's
    /// rows, green up them and blue from slice to slice; none when there is no strip or it is of another size.
    static std::vector<Color32> LookupVolume(const Texture2D* strip);
    /// The lookup from the strip that `strip` gives, whose texels live on the device only: they are drawn from a
    /// strip given afresh whenever a device takes a copy. None, with a warning, when the strip fails.
    static std::shared_ptr<Texture3D> CreateLookup(const std::function<std::shared_ptr<const Texture2D>()>& strip);

    /// The lookups of the grades, made once; the scene's strip, or the first grade's, grades the picture.
    void Create(float daylight);
    /// The scene starts the screen covered, and the game's load uncovers it.
    void Cover();
    /// The menus draw their picture as it is.
    void Release();
    /// The two lookups around the daylight value and the share of the second, on the post effects.
    void Apply(float daylight);
    /// Loads the other look's colour lookup (the showroom's) or the normal one, and grades the picture with it.
    void SetVariant(bool alternative, float daylight);
    /// The lookup made again from the scene's strip.
    void Rebuild();
    /// Uncovers the screen over the seconds of unscaled time, when the scene starts it covered.
    Routine FadeIn(float seconds);

    const std::shared_ptr<Material>& GetPostEffects() const { return postEffects; }
    const std::shared_ptr<Texture>& GetLookup() const { return lookup; }
    bool IsFadeActive() const { return fadeActive; }
    float GetFadeDuration() const { return fadeDuration; }
    float GetFadeAlpha() const { return fadeAlpha; }

private:
    void ShowFade(const Color& color, float alpha);
    /// Gives the scene's strip as it is now, which the lookup made from it keeps.
    std::function<std::shared_ptr<const Texture2D>()> SceneStrip() const;

    std::shared_ptr<Texture2D> colorLookupStrip;
    /// The normal and the showroom's colour lookup strips, by resource path.
    std::string colorLookupPath;
    std::string colorLookupPathAlt;
    /// A grade for each time of day, by daylight; their lookups are made once at start-up.
    std::vector<ColorGrade> colorGrades;
    std::shared_ptr<Material> postEffects;
    bool fadeActive = false;
    float fadeDuration = 2.0f;
    Color fadeColor{0, 0, 0, 1};

    std::shared_ptr<Texture> lookup;
    std::vector<std::shared_ptr<Texture>> gradeLookups;
    /// The showroom's lookup grades the picture in place of the grades of the day.
    bool variant = false;
    /// How much the fade covers the screen now: the post effects' fade colour carries it.
    float fadeAlpha = 0;
};

} // namespace sitework

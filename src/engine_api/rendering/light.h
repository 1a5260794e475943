/// The sun: parallel light along the object's forward axis. Of several enabled lights, the brightest counts.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/component.h"

namespace sitework {

class Light : public Component {
public:
    static void DescribeFields(FieldTable<Light>& fields);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }

    bool CastsShadows() const { return castsShadows; }
    void SetCastsShadows(bool value) { castsShadows = value; }
    /// The share of the light that a shadow takes away.
    float ShadowStrength() const { return shadowStrength; }
    void SetShadowStrength(float value) { shadowStrength = value; }
    /// Metres by which a surface must lie behind another to be in its shadow.
    float ShadowBias() const { return shadowBias; }
    void SetShadowBias(float metres) { shadowBias = metres; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color{1.0f, 0.94f, 0.82f, 1};
    float intensity = 1;
    bool castsShadows = true;
    float shadowStrength = 0.92f;
    float shadowBias = 0.02f;
};

} // namespace sitework

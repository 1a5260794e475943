/// Moves a texture across its part's material while switched on: a conveyor's belt, a turning drum's pattern.
#pragma once

#include "engine_api/math/vector2.h"
#include "machines/core/machine_component.h"

#include <string_view>

namespace sitework {

class Renderer;

class TextureScroller final : public MachineComponent {
public:
    /// The scrolled texture of the material.
    static constexpr std::string_view kScrollTexture = "mainTexture";

    // Content.

    /// Texture units a second.
    Vector2 scrollSpeed{1.0f, 0.0f};
    bool scrolling = false;

    static void DescribeFields(FieldTable<TextureScroller>& fields);

    void OnInitialize() override;
    void OnMachineUpdate() override;

    void SetScrolling(bool on) { scrolling = on; }
    /// For an owner that sets the pace, such as a dispenser's conveyor: `scrollSpeed` times `rate`, negative runs
    /// backwards, and 0 stops the texture where it is.
    void SetScrollSpeed(float rate);
    Vector2 GetTextureOffset() const { return textureOffset; }

private:
    Ref<Renderer> scrollRenderer;
    Vector2 textureOffset;
    float speedRate = 1.0f;
};

} // namespace sitework

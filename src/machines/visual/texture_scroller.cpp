// Moves a texture across its part's material while switched on: a conveyor's belt, a turning drum's pattern.
#include "machines/visual/texture_scroller.h"

#include "engine_api/math/mathf.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"

#include <cmath>

namespace sitework {

namespace {

const PropertyId& ScrollProperty() {
    static const PropertyId property(TextureScroller::kScrollTexture);
    return property;
}

} // namespace

void TextureScroller::OnInitialize() {
    scrollRenderer = GetComponent<Renderer>();
}

void TextureScroller::OnMachineUpdate() {
    if (!scrolling) {
        return;
    }
    // A frame longer than a turn (a hitch) moves no farther than one.
    textureOffset = textureOffset + scrollSpeed * speedRate * std::fmod(Time::DeltaTime(), Mathf::kTwoPi);
    if (scrollRenderer) {
        scrollRenderer->GetMaterial()->SetTextureOffset(ScrollProperty(), textureOffset);
    }
}

void TextureScroller::SetScrollSpeed(float rate) {
    speedRate = rate;
    scrolling = rate != 0.0f;
}

void TextureScroller::DescribeFields(FieldTable<TextureScroller>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("scrollSpeed", &TextureScroller::scrollSpeed);
    fields.Add("scrolling", &TextureScroller::scrolling);
}

SITEWORK_MACHINE_PART(TextureScroller);

} // namespace sitework

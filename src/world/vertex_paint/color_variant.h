/// Layers of vertex colours: a layer holds, for each object it touches, a colour and a weight for each vertex (0
/// untouched, 1 fully painted) and how it blends over what lies below; a stack orders layers and composes the
/// enabled ones into one; an adjustment edits a layer's colours in hue, saturation and value and its weights.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class VertexColorObject;

/// One object within one layer.
struct ColorVariantEntry {
    Ref<VertexColorObject> target;
    std::vector<Color> colors;
    std::vector<float> weights;

    /// The same target, both arrays copied at the length of the colours.
    ColorVariantEntry Clone() const;
};

enum class ColorBlendMode : std::int32_t { Normal = 0, Add = 1, Multiply = 2, MultiplyTwice = 3 };

class ColorVariantSet {
public:
    static constexpr std::string_view kDefaultName = "Layer";

    std::string name{kDefaultName};
    std::int32_t tag = 0;
    std::vector<ColorVariantEntry> entries;
    /// Any other value leaves the colours as they are; the weights still grow.
    ColorBlendMode blendMode = ColorBlendMode::Normal;
    bool enabled = true;
    float opacity = 1;
    bool writeRed = true;
    bool writeGreen = true;
    bool writeBlue = true;
    bool writeAlpha = true;

    ColorVariantEntry* FindEntry(const VertexColorObject* target);
    /// A new entry has the target's vertex count of clear colours and zero weights; none for a gone target.
    ColorVariantEntry* GetOrAddEntry(const Ref<VertexColorObject>& target);
    void RemoveEntriesFor(const VertexColorObject* target);
    /// Every colour of the objects' entries the colour, every weight 1. A gone object is passed over.
    void Fill(const std::vector<Ref<VertexColorObject>>& targets, Color color);
    static ColorVariantSet Clone(const ColorVariantSet& layer);
    /// Blends the source layer over this one, entry by entry; a target this layer lacks comes in with the fill colour
    /// and zero weights first.
    void BlendFrom(const ColorVariantSet& source, Color fill);
    /// Hands each live target its colours.
    void ApplyToTargets() const;
    /// Drops entries of gone targets and every entry after a target's first.
    void RemoveDeadAndDuplicateEntries();
    void RetainTargets(const std::vector<Ref<VertexColorObject>>& targets);
    void RemoveUnweightedEntries();
};

class ColorVariantStack {
public:
    /// A new stack holds one new empty layer.
    ColorVariantStack();

    std::vector<ColorVariantSet> layers;

    ColorVariantSet& AddLayer();
    void Clear() { layers.clear(); }
    ColorVariantStack Clone() const;
    std::vector<const ColorVariantSet*> EnabledLayers() const;
    /// The enabled layers blended in order over a copy of the base (or over nothing); the stack stays as it is.
    ColorVariantSet Compose(const ColorVariantSet* base) const;
    /// The layers replaced by their composition.
    void Flatten();
    void RemoveDeadAndDuplicateEntries();
    void RetainTargets(const std::vector<Ref<VertexColorObject>>& targets);
};

class ColorVariantAdjustment {
public:
    enum Operation : std::int32_t {
        kHueShift = 0,
        kSaturation = 1,
        kBrightness = 2,
        kWeight = 3,
        kContrast = 4,
        kTint = 5,
    };

    /// Degrees.
    float hueShift = 0;
    float saturationFactor = 1;
    /// Below 1 darkens, above 1 brightens; 2 or more gives full value.
    float brightness = 1;
    float weightFactor = 1;
    float contrastPower = 1;
    float contrastOffset = 0.5f;
    Color tint{1, 0.92156863f, 0.015686275f, 1};
    float tintAmount = 1;
    bool tintByValue = false;
    bool tintBrightParts = false;

    void ApplyToColor(Color& color, float& weight, std::int32_t operation) const;
    void Apply(ColorVariantSet& layer, const std::vector<std::int32_t>& operations) const;
};

} // namespace sitework

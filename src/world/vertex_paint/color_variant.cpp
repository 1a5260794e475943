// Layers of vertex colours, their stack and their adjustment.
#include "world/vertex_paint/color_variant.h"

#include "engine_api/math/mathf.h"
#include "foundation/color/hsv_color.h"
#include "world/vertex_color/vertex_color_object.h"
#include "world/vertex_paint/vertex_color_tools.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace sitework {

namespace {
// Compares identity, one target after another, so RetainTargets costs up to entries times targets
// comparisons.
bool Contains(const std::vector<Ref<VertexColorObject>>& targets, const VertexColorObject* target) {
    return std::ranges::any_of(targets, [target](const Ref<VertexColorObject>& t) { return t.Get() == target; });
}
} // namespace

// Evens out the weights to one per colour: with 4 colours and 2 weights the copy gets two more
// weights of 0, and surplus weights are dropped.
ColorVariantEntry ColorVariantEntry::Clone() const {
    ColorVariantEntry copy{target, colors, weights};
    copy.weights.resize(colors.size());
    return copy;
}

// The pointer leads into the entry list, so it must not be kept across anything that adds or
// removes entries.
ColorVariantEntry* ColorVariantSet::FindEntry(const VertexColorObject* target) {
    if (!target) {
        return nullptr;
    }
    const auto found =
        std::ranges::find_if(entries, [target](const ColorVariantEntry& e) { return e.target.Get() == target; });
    return found != entries.end() ? &*found : nullptr;
}

// A new entry starts clear with weights of 0, so it has no say until something is painted or
// filled. Asking the target for its colours also makes its own mesh if it has none yet, which
// fixes the entry's length.
ColorVariantEntry* ColorVariantSet::GetOrAddEntry(const Ref<VertexColorObject>& target) {
    if (!target) {
        return nullptr;
    }
    if (ColorVariantEntry* entry = FindEntry(target.Get())) {
        return entry;
    }
    const std::size_t count = target->GetColors().size();
    entries.push_back({target, std::vector<Color>(count, Color::Clear()), std::vector<float>(count, 0.0f)});
    return &entries.back();
}

void ColorVariantSet::RemoveEntriesFor(const VertexColorObject* target) {
    std::erase_if(entries, [target](const ColorVariantEntry& e) { return e.target.Get() == target; });
}

// Sets weights to 1 as well, so the colour counts in full at each vertex. Null targets are
// skipped, and entries of objects outside the list stay as they are.
void ColorVariantSet::Fill(const std::vector<Ref<VertexColorObject>>& targets, Color color) {
    for (const Ref<VertexColorObject>& target : targets) {
        if (ColorVariantEntry* entry = GetOrAddEntry(target)) {
            std::ranges::fill(entry->colors, color);
            std::ranges::fill(entry->weights, 1.0f);
        }
    }
}

// Copies the layer's blend settings along with its entries, then evens out the weights of each
// entry.
ColorVariantSet ColorVariantSet::Clone(const ColorVariantSet& layer) {
    ColorVariantSet copy = layer;
    for (ColorVariantEntry& entry : copy.entries) {
        entry = entry.Clone();
    }
    return copy;
}

// Lays the source over this set using the source's blend mode, opacity and channel switches; this
// set's own settings play no part.
void ColorVariantSet::BlendFrom(const ColorVariantSet& source, Color fill) {
    for (const ColorVariantEntry& from : source.entries) {
        // Looked up anew for each source entry, because adding an entry below can move the ones
        // already there.
        ColorVariantEntry* into = FindEntry(from.target.Get());
        if (!into) {
            entries.push_back({from.target, std::vector<Color>(from.colors.size(), fill),
                               std::vector<float>(from.weights.size(), 0.0f)});
            into = &entries.back();
        }
        VertexColorTools::BlendVertexColors(into->colors, into->weights, from.colors, from.weights, source.blendMode,
                                            source.writeRed, source.writeGreen, source.opacity, source.writeBlue,
                                            source.writeAlpha);
    }
}

// The entries are const here, so the copying SetColors is chosen: a length that no longer fits the
// mesh leaves the stored colours intact.
void ColorVariantSet::ApplyToTargets() const {
    for (const ColorVariantEntry& entry : entries) {
        if (entry.target) {
            entry.target->SetColors(entry.colors);
        }
    }
}

// The first entry of a target is the one kept: targets A, B, A leave A, B.
void ColorVariantSet::RemoveDeadAndDuplicateEntries() {
    std::unordered_set<const VertexColorObject*> seen;
    std::erase_if(entries,
                  [&seen](const ColorVariantEntry& e) { return !e.target || !seen.insert(e.target.Get()).second; });
}

void ColorVariantSet::RetainTargets(const std::vector<Ref<VertexColorObject>>& targets) {
    std::erase_if(entries,
                  [&targets](const ColorVariantEntry& e) { return !e.target || !Contains(targets, e.target.Get()); });
}

// An entry without any weights counts as unweighted and goes too. Weights 0, 0, 0.2 keep their
// entry.
void ColorVariantSet::RemoveUnweightedEntries() {
    std::erase_if(entries, [](const ColorVariantEntry& e) {
        return std::ranges::all_of(e.weights, [](float weight) { return weight == 0; });
    });
}

// A new stack already holds one empty layer.
ColorVariantStack::ColorVariantStack() : layers(1) {}

ColorVariantSet& ColorVariantStack::AddLayer() {
    return layers.emplace_back();
}

ColorVariantStack ColorVariantStack::Clone() const {
    ColorVariantStack copy;
    for (const ColorVariantSet& layer : layers) {
        copy.layers.push_back(ColorVariantSet::Clone(layer));
    }
    return copy;
}

// Keeps the stack's order, which Compose relies on. The pointers lead into the stack, so use them
// before its layers change.
std::vector<const ColorVariantSet*> ColorVariantStack::EnabledLayers() const {
    std::vector<const ColorVariantSet*> enabled;
    for (const ColorVariantSet& layer : layers) {
        if (layer.enabled) {
            enabled.push_back(&layer);
        }
    }
    return enabled;
}

// Starts from a copy of the base, or from an empty set without one, and blends the enabled layers
// over it from first to last, so later layers lie on top. Neither the base nor the stack changes.
ColorVariantSet ColorVariantStack::Compose(const ColorVariantSet* base) const {
    ColorVariantSet result = base ? ColorVariantSet::Clone(*base) : ColorVariantSet{};
    for (const ColorVariantSet* layer : EnabledLayers()) {
        result.BlendFrom(*layer, Color::Clear());
    }
    return result;
}

// Composes before clearing, since Compose reads the layers. Disabled layers are not part of the
// result and are lost.
void ColorVariantStack::Flatten() {
    ColorVariantSet composed = Compose(nullptr);
    layers.clear();
    layers.push_back(std::move(composed));
}

void ColorVariantStack::RemoveDeadAndDuplicateEntries() {
    for (ColorVariantSet& layer : layers) {
        layer.RemoveDeadAndDuplicateEntries();
    }
}

void ColorVariantStack::RetainTargets(const std::vector<Ref<VertexColorObject>>& targets) {
    for (ColorVariantSet& layer : layers) {
        layer.RetainTargets(targets);
    }
}

// Applies one operation in place; a number that matches no case changes nothing.
void ColorVariantAdjustment::ApplyToColor(Color& color, float& weight, std::int32_t operation) const {
    HsvColor hsv = HsvColor::FromColor(color);
    switch (operation) {
    case kHueShift:
        // Either way round, the hue stays within one turn.
        color = hsv.ShiftedHue(hueShift).ToColor();
        break;
    case kSaturation:
        hsv.saturation *= saturationFactor;
        color = hsv.ToColor();
        break;
    case kBrightness:
        // Below 1 the value is scaled down, above 1 it moves towards full: a value of 0.4 becomes
        // 0.2 at brightness 0.5 and 0.7 at 1.5. From 2 upwards it reaches 1 and goes no further.
        if (brightness < 1) {
            hsv.value *= Mathf::Clamp01(brightness);
        } else if (brightness > 1) {
            hsv.value += (1 - hsv.value) * Mathf::Clamp01(brightness - 1);
        }
        color = hsv.ToColor();
        break;
    // The one operation that touches the weight and leaves the colour: a factor of 3 on 0.5 gives
    // 1, not 1.5.
    case kWeight: weight = Mathf::Clamp01(weightFactor * weight); break;
    case kContrast:
        // Above 1 the channels go through a power curve: with power 2 and offset 0, 0.5 drops to
        // 0.25 while 1 stays. Up to 1 they are drawn towards mid grey: power 0.5 takes 0.9 to 0.7,
        // and power 1 changes nothing.
        if (contrastPower > 1) {
            const auto stretch = [this](float channel) {
                return std::pow(channel + contrastOffset, contrastPower) - contrastOffset;
            };
            color = {stretch(color.r), stretch(color.g), stretch(color.b), stretch(color.a)};
        } else {
            const Color grey{0.5f, 0.5f, 0.5f, 1};
            color = grey + (color - grey) * Mathf::Clamp01(contrastPower);
        }
        break;
    case kTint: {
        float amount = tintAmount;
        // Weights the tint by how bright the colour is: for an amount of 0.8 and a value of 0.25,
        // tinting the bright parts uses 0.2 and tinting the dark parts 0.6.
        if (tintByValue) {
            amount *= tintBrightParts ? hsv.value : 1 - hsv.value;
        }
        color = color + (tint - color) * Mathf::Clamp01(amount);
        break;
    }
    default: break;
    }
}

// Each operation works on the result of the one before, so their order matters and a repeated one
// applies again. Where an entry's colours and weights differ in number, only the vertices that
// have both are adjusted.
void ColorVariantAdjustment::Apply(ColorVariantSet& layer, const std::vector<std::int32_t>& operations) const {
    for (ColorVariantEntry& entry : layer.entries) {
        for (std::size_t i = 0; i < entry.colors.size() && i < entry.weights.size(); ++i) {
            for (const std::int32_t operation : operations) {
                ApplyToColor(entry.colors[i], entry.weights[i], operation);
            }
        }
    }
}

} // namespace sitework

/// A small developer readout of the heap in use: a fill bar and a percentage, updated every frame.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>

namespace sitework {

class Image;
class Text;

class MemoryOverlay final : public Behaviour {
public:
    Ref<Image> fillImage;
    Ref<Text> percentText;

    static void DescribeFields(FieldTable<MemoryOverlay>& fields);

    /// The share of the heap that is in use, 0 to 1; 0 for a heap of nothing.
    static float UsedFraction(std::int64_t heap, std::int64_t used);
    static std::string FormatPercent(float fraction);
    float GetUsedFraction() const { return usedFraction; }
    /// Shows the figures of a heap.
    void Show(std::int64_t heap, std::int64_t used);

protected:
    void Update() override;

private:
    float usedFraction = 0.0f;
};

} // namespace sitework

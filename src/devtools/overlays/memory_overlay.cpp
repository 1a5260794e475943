// A small developer readout of the heap in use: a fill bar and a percentage, updated every frame.
#include "devtools/overlays/memory_overlay.h"

#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/system_info.h"

#include <fmt/format.h>

namespace sitework {

// Each frame Update passes the heap's figures to Show, which keeps the fraction and writes it to
// whichever of the two widgets is set.
void MemoryOverlay::DescribeFields(FieldTable<MemoryOverlay>& fields) {
    fields.Add("fillImage", &MemoryOverlay::fillImage);
    fields.Add("percentText", &MemoryOverlay::percentText);
}

float MemoryOverlay::UsedFraction(std::int64_t heap, std::int64_t used) {
    if (heap <= 0) {
        return 0.0f;
    }
    // The subtraction is done in 64-bit integers before the conversion to float. A heap of 200
    // with 50 used gives 1 - 150 / 200 = 0.25, shown as "Heap 25.0 %".
    return 1.0f - static_cast<float>(heap - used) / static_cast<float>(heap);
}

std::string MemoryOverlay::FormatPercent(float fraction) {
    return fmt::format("Heap {:.1f} %", fraction * 100.0f);
}

void MemoryOverlay::Show(std::int64_t heap, std::int64_t used) {
    usedFraction = UsedFraction(heap, used);
    if (fillImage) {
        fillImage->SetFillAmount(usedFraction);
    }
    if (percentText) {
        percentText->SetText(FormatPercent(usedFraction));
    }
}

void MemoryOverlay::Update() {
    Show(MemoryInfo::HeapSize(), MemoryInfo::HeapUsed());
}

SITEWORK_COMPONENT(MemoryOverlay);

} // namespace sitework

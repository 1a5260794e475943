// Layout for code that cannot wait for the end of the frame.
#include "engine_api/canvas/layout_rebuilder.h"

#include "engine/canvas/canvas_system.h"

namespace sitework {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (auto* system = engine::CanvasSystem::TryGet()) {
        system->Layout().RunNow(rect);
    }
}

} // namespace sitework

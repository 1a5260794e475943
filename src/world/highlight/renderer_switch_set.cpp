// The third layer of the highlight view: renderers that are shown together while this component is enabled, such as the
// marks of the ground tiles that a mission works on.
#include "world/highlight/renderer_switch_set.h"

#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"

#include <algorithm>

namespace sitework {

void RendererSwitchSet::DescribeFields(FieldTable<RendererSwitchSet>&) {}
SITEWORK_COMPONENT(RendererSwitchSet);

void RendererSwitchSet::Add(Ref<Renderer> renderer) {
    if (renderer && std::find(renderers.begin(), renderers.end(), renderer) == renderers.end()) {
        renderers.push_back(renderer);
    }
}

void RendererSwitchSet::Remove(const Ref<Renderer>& renderer) {
    if (!renderer) {
        return;
    }
    std::erase(renderers, renderer);
    renderer->SetEnabled(false);
}

void RendererSwitchSet::SwitchAll(bool on) {
    std::erase_if(renderers, [](const Ref<Renderer>& renderer) { return !renderer; });
    for (const Ref<Renderer>& renderer : renderers) {
        renderer->SetEnabled(on);
    }
}

} // namespace sitework

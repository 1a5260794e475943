/// The third layer of the highlight view: renderers that are shown together while this component is enabled, such
/// as the marks of the ground tiles that a mission works on.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <vector>

namespace sitework {

class Renderer;

class RendererSwitchSet final : public ManagedBehaviour {
public:
    static void DescribeFields(FieldTable<RendererSwitchSet>& fields);

    /// Once each.
    void Add(Ref<Renderer> renderer);
    /// A live renderer leaves the set switched off; one that is gone leaves it at the next switch.
    void Remove(const Ref<Renderer>& renderer);
    std::size_t Count() const { return renderers.size(); }

protected:
    void OnEnable() override { SwitchAll(true); }
    void OnDisable() override { SwitchAll(false); }

private:
    /// Drops the renderers that are gone: they can be neither switched nor removed.
    void SwitchAll(bool on);

    std::vector<Ref<Renderer>> renderers;
};

} // namespace sitework

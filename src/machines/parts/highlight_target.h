/// Marks a piece of a machine that its highlight view draws while the machine is highlighted, such as the handle
/// that a mission points at.
#pragma once

#include "foundation/core/managed_behaviour.h"

namespace sitework {

class Renderer;

class HighlightTarget final : public ManagedBehaviour {
public:
    bool includeInHighlight = false;

    /// Finds the renderer beside it; true when the piece takes part and has one.
    bool Setup();
    /// Into group 0 of the highlight view, and out of every group.
    void Show();
    void Hide();

    Ref<Renderer> GetDrawable() const { return drawable; }

    static void DescribeFields(FieldTable<HighlightTarget>& fields);

private:
    Ref<Renderer> drawable;
};

} // namespace sitework

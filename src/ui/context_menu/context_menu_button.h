/// One button slot of the context menu: it shows an entry's icon, runs its action and tells the menu which label the
/// finger is over.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>

namespace sitework {

class AnimatedButton;
class ContextMenu;
struct ContextMenuEntry;

class ContextMenuButton : public ManagedBehaviour {
public:
    void Initialize(std::int32_t slotIndex);
    void OnHover(bool entered);
    void SetShown(bool interactable, bool iconVisible);
    void Setup(const ContextMenuEntry& entry);

    Ref<ContextMenu> menu;
    Ref<AnimatedButton> button;
    std::string label;
    std::int32_t SlotBit() const { return slotBit; }

    static void DescribeFields(FieldTable<ContextMenuButton>& fields);

private:
    std::int32_t slotBit = 0;
};

} // namespace sitework

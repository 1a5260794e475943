/// One level's button on a perk's row: locked, owned or the next one that can be chosen, and marked while chosen
/// and not yet applied. Its icon copies the sprite and colour of the source image of its state.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>

namespace sitework {

class GameObject;
class Graphic;
class Image;

enum class PerkStepState : std::int32_t { Locked = 0, Owned = 1, Available = 2 };

class PerkStepView final : public ManagedBehaviour {
public:
    Ref<Image> icon;
    Ref<Image> lockedSource;
    Ref<Image> availableSource;
    Ref<Image> ownedSource;
    Ref<GameObject> selectionMarker;
    Ref<Graphic> frame;
    /// Optional: a second picture with its own four sources.
    Ref<Image> secondImage;
    Ref<Image> secondSelectedSource;
    Ref<Image> secondAvailableSource;
    Ref<Image> secondOwnedSource;
    Ref<Image> secondLockedSource;

    PerkStepState GetState() const { return state; }
    void SetState(PerkStepState value);
    bool GetSelected() const { return selected; }
    void SetSelected(bool value);

    static void DescribeFields(FieldTable<PerkStepView>& fields);

private:
    void Refresh();
    void RefreshSelection();

    PerkStepState state = PerkStepState::Available;
    bool selected = false;
};

} // namespace sitework

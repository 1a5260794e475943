/// One offered mission in the mission list: its picture and title, what it pays, its stages and rating, and whether
/// the company can take it now. A tile the player has not met before carries a badge, once. A tap on a mission that
/// can be taken opens its briefing; on one that cannot, says what is missing.
#pragma once

#include "screens/missions/mission_entry.h"
#include "ui/carousel/icon_cell.h"

#include <string_view>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class Graphic;
class Slider;
class Text;

class MissionTile : public IconCell<MissionEntry> {
public:
    /// Palette colour of the tile's frame.
    static constexpr int kFrameColour = 11;
    /// How opaque the content of a mission that cannot be taken is.
    static constexpr float kLockedAlpha = 0.5f;

    Ref<Text> titleText;
    Ref<AnimatedButton> button;
    Ref<Text> rewardText;
    Ref<Text> stageCountText;
    Ref<Slider> ratingSlider;
    /// The machine types the mission needs, by name.
    Ref<Text> machineText;
    /// Its object shows while the mission is unseen.
    Ref<Behaviour> unseenBadge;
    /// Shown for a project whose site is already open.
    Ref<CanvasGroup> unlockedMarker;
    Ref<Graphic> frameGraphic;
    Ref<GameObject> lockObject;
    Ref<CanvasGroup> contentGroup;

    bool Init(Ref<Trackable> owner) override;
    using IconCellBase::Init;
    void SetData(const MissionEntry& entry, Ref<Trackable> owner) override;
    void OnClick();
    bool IsStartable() const { return startable; }

    static void DescribeFields(FieldTable<MissionTile>& fields);

private:
    bool startable = false;
};

} // namespace sitework

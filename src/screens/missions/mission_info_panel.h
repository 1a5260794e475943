/// The overview of a mission in its briefing: its category, its picture, what it pays, how many stages it has, its
/// rating and the machine types it needs.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class Graphic;
class Image;
class MissionData;
class Slider;
class Sprite;
class Text;
class UIStateAnimator;

class MissionInfoPanel : public ManagedBehaviour {
public:
    // Palette colours of the picture and its frame while a picture shows, and the other way round without one.
    static constexpr int kShownColour = 1;
    static constexpr int kClearColour = 11;

    Ref<Text> categoryText;
    Ref<Image> picture;
    Ref<Graphic> pictureFrame;
    Ref<Text> rewardText;
    Ref<Text> stageCountText;
    /// Shows the rating; the player cannot move it.
    Ref<Slider> ratingSlider;
    /// The machine types the mission needs, by name.
    Ref<Text> machineTypeText;
    Ref<UIStateAnimator> stateAnimator;

    /// The names of the machine types, joined; empty for none.
    static std::string MachineListText(const std::vector<std::int32_t>& machineTypes);

    /// The text named this and the kind's name is the category's.
    static constexpr std::string_view kCategoryTextPrefix = "MissionKind";
    static constexpr std::string_view kMachineSeparator = ", ";
    /// The category's name for a mission kind: 0 training, 1 job, 2 project.
    static std::string CategoryTextName(std::int32_t missionKind);

    void Initialize();
    /// Reads the mission's requirements, which it works out once.
    void SetMission(MissionData& mission);
    void ShowPicture(std::shared_ptr<Sprite> sprite);
    void HidePicture();
    /// Releases the picture; the window calls it when it closes.
    void Clear();
    void SetShown(bool shown);

    static void DescribeFields(FieldTable<MissionInfoPanel>& fields);

private:
    bool pictureShown = false;
};

} // namespace sitework

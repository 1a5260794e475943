/// A tile of the career menu that leads to another window: a picture, a title, a description and a button that
/// opens the window. Two targets are special: one opens the game's web page, the other asks to leave the game. While
/// the tutorial or the introductory mission runs, the tiles of most windows are locked.
#pragma once

#include "screens/career/window_tile_data.h"
#include "ui/carousel/icon_cell.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sitework {

class AnimatedButton;
class Behaviour;
class Text;

/// Its target 82 opens the game's web page and 101 leaves the game.
class WindowTile : public IconCell<WindowTileData> {
public:
    /// The windows locked while the tutorial or the introductory mission runs.
    static constexpr std::array<std::int32_t, 10> kLockedInLessons{23, 36, 41, 42, 50, 52, 53, 61, 62, 63};
    /// The game's web page.
    static constexpr std::string_view kLinkPrefix = "https://";
    static constexpr std::string_view kLinkPath = "sitework.example/";

    Ref<Text> titleText;
    Ref<AnimatedButton> button;
    Ref<Text> descriptionText;
    /// Shown only on the tile of the fleet.
    Ref<Behaviour> fleetSummary;

    bool Init(Ref<Trackable> owner) override;
    using IconCellBase::Init;
    void SetData(const WindowTileData& data, Ref<Trackable> owner) override;
    void OnClick();
    /// The yes of the question whether to leave the game.
    void LeaveGame();
    static void OpenLink();

    /// Whether the tile of that window can be used now; a lesson is the tutorial or the introduction.
    static bool IsTargetEnabled(std::int32_t targetWindow, bool testBuild, bool lessonRunning);

    static void DescribeFields(FieldTable<WindowTile>& fields);
};

} // namespace sitework

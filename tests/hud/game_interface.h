/// The game's interface canvas as the game scene lays it out: the HUD and its pick list.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace sitework::test {

/// The canvas with the HUD and its pick list; `components` go on the canvas (such as `UIManager: {}`), and `children`,
/// written as items of its list of children, stand between the two, where the scene puts the hint layer.
inline std::string GameInterface(std::string_view components = "", std::string_view children = "") {
    return fmt::format(R"(
name: Game Interface
layer: 5
RectTransform: {{}}
Canvas: {{referenceSize: $theme.referenceSize}}
{}
children:
  - name: Hud
    prefab: ui/hud/hud
    HudController: {{listWindow: ../List Window}}
{}
  - name: List Window
    prefab: ui/hud/selection_list
)",
                       components, children);
}

} // namespace sitework::test

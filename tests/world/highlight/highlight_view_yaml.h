/// The highlight view's object with all its parts: the view, its mesh drawer, its preview layer and the renderers'
/// switches, each of the view's layers on the object itself.
#pragma once

#include <string_view>

namespace sitework::test {

constexpr std::string_view kHighlightViewYaml = R"(name: Highlight View
HighlightView: {highlightGroupsLayer: ., stagePreviewLayer: ., rendererHighlightLayer: .}
HighlightMeshDrawer: {}
HighlightMeshLayer: {}
RendererSwitchSet: {}
)";

} // namespace sitework::test

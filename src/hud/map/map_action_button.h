/// One row of the map's info panel: an icon, a label and the action it runs. The map panel pools them.
#pragma once

#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sitework {

class AnimatedButton;
class RectTransform;
class Text;

/// What a row offers.
struct MapActionData {
    std::string label;
    IconId iconId = IconId::None;
    bool enabled = true;
    std::function<void()> action;
};

class MapActionButton : public ManagedBehaviour {
public:
    Ref<AnimatedButton> button;
    Ref<Text> label;
    Ref<RectTransform> rect;

    static void DescribeFields(FieldTable<MapActionButton>& fields);

    void Show(const MapActionData& data);
    void Hide();
    const std::string& GetLabel() const { return shownLabel; }

protected:
    void Awake() override;

private:
    void OnClick();

    std::function<void()> boundAction;
    std::string shownLabel;
    bool clickBound = false;
};

} // namespace sitework

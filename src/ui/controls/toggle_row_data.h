/// What a toggle row is filled from: its action, icon, label, id and icon size.
#pragma once

#include "engine_api/objects/delegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace sitework {

class Sprite;

enum class ToggleRowSize : std::int32_t { Wide = 0, Large = 2, Small = 3 };
/// Which group of a filter page a row belongs to.
enum class ToggleRowKind : std::int32_t { None = 0, Category = 1, Feature = 2, Option = 3 };

struct ToggleRowData {
    Delegate<void(bool)> onChanged;
    std::shared_ptr<Sprite> sprite;
    std::string labelText;
    std::int32_t id = 0;
    ToggleRowSize sizeKind = ToggleRowSize::Wide;
    /// Loaded by name through the toggle's icon loader instead of `sprite`, for toggles that have one.
    std::string iconName;
    bool useIconName = false;
    ToggleRowKind kind = ToggleRowKind::None;

    /// The icon of a machine category is loaded by name: the prefix and the category's name, over sprite 190.
    static ToggleRowData ForCategory(Delegate<void(bool)> onChanged, std::int32_t value, std::shared_ptr<Sprite> sprite,
                                     std::string iconName) {
        ToggleRowData data;
        data.onChanged = std::move(onChanged);
        data.sprite = std::move(sprite);
        data.id = value;
        data.useIconName = true;
        data.iconName = std::move(iconName);
        data.kind = ToggleRowKind::Category;
        return data;
    }
    static ToggleRowData ForFeature(Delegate<void(bool)> onChanged, std::int32_t value, std::string text,
                                    std::shared_ptr<Sprite> sprite) {
        return Labelled(std::move(onChanged), value, std::move(text), std::move(sprite), ToggleRowKind::Feature);
    }
    static ToggleRowData ForOption(Delegate<void(bool)> onChanged, std::int32_t value, std::string text,
                                   std::shared_ptr<Sprite> sprite) {
        return Labelled(std::move(onChanged), value, std::move(text), std::move(sprite), ToggleRowKind::Option);
    }

private:
    static ToggleRowData Labelled(Delegate<void(bool)> onChanged, std::int32_t value, std::string text,
                                  std::shared_ptr<Sprite> sprite, ToggleRowKind kind) {
        ToggleRowData data;
        data.onChanged = std::move(onChanged);
        data.sprite = std::move(sprite);
        data.labelText = std::move(text);
        data.id = value;
        data.sizeKind = ToggleRowSize::Small;
        data.kind = kind;
        return data;
    }
};

} // namespace sitework

/// The interface's icons, as the HUD, the context menu and the lists ask for them. Content writes it as a map from
/// icon to sprite, so that only the icons in use need a line.
#pragma once

#include "ui/icons/icon_id.h"

#include <map>
#include <memory>

namespace sitework {

class ContentNode;
class Sprite;

class IconTable {
public:
    /// The sprite of `id`; none for an icon with no picture.
    std::shared_ptr<Sprite> Find(IconId id) const;
    void Set(IconId id, std::shared_ptr<Sprite> sprite);
    std::size_t Size() const { return sprites.size(); }

private:
    std::map<IconId, std::shared_ptr<Sprite>> sprites;
};

/// Reads `{Drive: ui/icons/steering_wheel, ...}`. A key is an icon's name, or its number as older content wrote it;
/// any other key fails with its line.
void ReadContent(IconTable& table, const ContentNode& node);

} // namespace sitework

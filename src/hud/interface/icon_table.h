/// The interface's icons by number, as the HUD, the context menu and the lists ask for them. Content writes it as a
/// map from number to sprite, so that only the numbers in use need a line.
#pragma once

#include <map>
#include <memory>

namespace sitework {

class ContentNode;
class Sprite;

class IconTable {
public:
    /// The icon of `id`; none for a number with no picture.
    std::shared_ptr<Sprite> Find(int id) const;
    void Set(int id, std::shared_ptr<Sprite> sprite);
    std::size_t Size() const { return sprites.size(); }

private:
    std::map<int, std::shared_ptr<Sprite>> sprites;
};

/// Reads `{198: ui/icons/drive, ...}`; a key that is not a number of zero or more fails with its line.
void ReadContent(IconTable& table, const ContentNode& node);

} // namespace sitework

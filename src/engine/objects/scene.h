/// A group of root objects that are loaded and unloaded together.
#pragma once

#include <string>
#include <vector>

namespace sitework {
class GameObject;
}

namespace sitework::engine {

struct Scene {
    std::string path;
    std::vector<GameObject*> roots;
    /// Its objects never wake: they are prefabs, or still being put together.
    bool isDormant = false;
};

} // namespace sitework::engine

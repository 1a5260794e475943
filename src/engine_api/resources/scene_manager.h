/// Loading and unloading scenes, which are named by their content path: "scenes/main".
#pragma once

#include "engine_api/resources/async_operation.h"

#include <string>
#include <string_view>

namespace sitework {

enum class LoadMode {
    Single,  // replaces the loaded scenes
    Additive // joins them
};

class SceneManager {
public:
    /// Loads and wakes the scene before returning. Throws `ContentError`, and then has changed nothing.
    static void LoadScene(std::string_view path, LoadMode mode = LoadMode::Single);
    /// The scene wakes at the start of a later frame.
    static AsyncOperation LoadSceneAsync(std::string_view path, LoadMode mode = LoadMode::Single);

    /// Destroys the scene's objects at the end of the frame. False if it isn't loaded.
    static bool UnloadScene(std::string_view path);
    static bool IsLoaded(std::string_view path);

    /// New root objects join the active scene, which is the one loaded last.
    static std::string ActiveScene();
};

} // namespace sitework

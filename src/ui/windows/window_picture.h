/// The picture of a window or a tile: loaded from the resources while its window is open, a placeholder in its place
/// until it is in, and released when the window closes.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "foundation/core/managed_behaviour.h"

#include <string>

namespace sitework {

class Graphic;
class Image;

class WindowPicture : public ManagedBehaviour {
public:
    /// A resource path; empty means no picture.
    std::string picturePath;
    Ref<Image> picture;
    Ref<Graphic> picturePlaceholder;

    /// Starts the load unless the picture is in already. The routine runs on this component, so a window that
    /// closes (and so switches it off) ends a load still under way; the next open starts it again.
    void Load();
    /// Puts the placeholder back and releases the sprite.
    void Unload();
    bool IsLoaded() const { return pictureLoaded; }
    bool IsLoading() const { return pictureRoutine.IsRunning(); }

    static void DescribeFields(FieldTable<WindowPicture>& fields);

private:
    Routine LoadRoutine(std::string path);

    bool pictureLoaded = false;
    Coroutine pictureRoutine;
};

} // namespace sitework

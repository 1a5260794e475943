/// A toggle whose icon is a picture of the resources, named by a path: the picture is loaded while the toggle is
/// shown and given back when it is hidden, so that long lists of pictured toggles hold only what is on screen.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "ui/controls/animated_toggle.h"
#include "ui/controls/i_icon_name_loader.h"

#include <memory>
#include <string>
#include <string_view>

namespace sitework {

class Image;
class Sprite;

class IconToggle : public AnimatedToggle, public IIconNameLoader {
public:
    /// Palette colours of the icon: a loaded picture shows as it is, an empty icon is dimmed.
    static constexpr int kLoadedColour = 1;
    static constexpr int kUnloadedColour = 11;

    Ref<Image> icon;

    /// Takes the path and marks the icon for loading, unless it is that path and loaded already. True when the path
    /// was the same.
    bool SetIconPath(std::string_view path);
    /// A list row's icon name is the picture's path.
    void SetIconName(const std::string& name) override { SetIconPath(name); }
    const std::string& GetIconPath() const { return iconPath; }
    bool IsIconLoaded() const { return iconLoaded; }
    bool IsLoading() const { return loadRoutine.IsRunning(); }

    /// Shown, it starts loading its icon; hidden, it stops a load and gives the picture back.
    void SetVisible(bool visible) override;
    /// The picture in place, or an empty icon for none.
    void SetIcon(std::shared_ptr<Sprite> sprite);
    void UnloadIcon();

    static void DescribeFields(FieldTable<IconToggle>& fields);

private:
    Routine LoadIcon();

    std::string iconPath;
    bool iconLoaded = false;
    bool hasIcon = false;
    Coroutine loadRoutine;
};

} // namespace sitework

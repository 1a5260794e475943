/// What every icon cell does whatever its item: an icon that is loaded by name only while the cell is visible and
/// released as it leaves, an optional state animator that shows the cell, and a placeholder until the icon is in.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/color.h"
#include "ui/carousel/carousel_cell.h"

#include <memory>
#include <string>

namespace sitework {

class Graphic;
class Image;
class MarqueeScroller;
class Sprite;
class Trackable;
class UIStateAnimator;

class IconCellBase : public CarouselCell {
public:
    /// One-time set-up; true when it had run already, so that subclasses skip their own.
    virtual bool Init(Ref<Trackable> owner);
    using ManagedBehaviour::Init;

    void SetIconName(std::string name);
    void SetIconColour(Color colour, bool applyNow);
    void ResetIcon();
    virtual void OnIconLoaded(std::shared_ptr<Sprite> sprite);
    virtual void UnloadIcon();
    void OnActiveChanged(bool active) override;
    void OnScrollingChanged(bool scrolling) override;

    bool IsIconLoaded() const { return iconLoaded; }
    bool IsLoading() const { return loadRoutine.IsRunning(); }
    Ref<Trackable> Owner() const { return owner; }

    Ref<Image> iconImage;
    Ref<Graphic> placeholder;
    Ref<UIStateAnimator> animator;
    Ref<MarqueeScroller> marquee;

    static void DescribeFields(FieldTable<IconCellBase>& fields);

protected:
    Routine LoadIcon(std::string name);

private:
    std::string iconName;
    bool hasIconName = false;
    bool hasIconColour = false;
    Color iconColour = Color::White();
    bool iconLoaded = false;
    bool initialized = false;
    Ref<Trackable> owner;
    bool hasAnimator = false;
    bool hasMarquee = false;
    Coroutine loadRoutine;
};

} // namespace sitework

/// What the missions ask of the in-game interface: the mission progress on the HUD, the navigation target of the
/// minimap, and the hints, pointers and interface goals of the tutorials. The HUD's classes implement the three views
/// and put themselves in while a game is loaded; with a view missing the calls do nothing and the queries answer false.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstdint>

namespace sitework {

class Location;
class MissionData;

/// The mission button's progress ring on the HUD.
class IMissionProgressView {
public:
    /// The mission's share done and the current stage's, each 0 to 1.
    virtual void SetMissionProgress(float progress, float stageRatio) = 0;

protected:
    ~IMissionProgressView() = default;
};

/// The navigation target shown by the minimap's marker and compass.
class INavigationTarget {
public:
    /// Sets the target; with `announce`, setting the current target again clears it, and either shows a toast.
    virtual void SetNavigationTarget(Ref<Location> target, bool announce) = 0;
    virtual void ClearNavigationTarget(bool announce) = 0;
    /// Clears the target only when it is `target`.
    virtual void ClearNavigationTargetIf(Ref<Location> target, bool announce) = 0;
    /// Moves the target marker to a point of the world.
    virtual void SetTargetPosition(const Vector3& position) = 0;
    virtual bool HasTarget() = 0;
    virtual Ref<Location> GetTarget() = 0;

protected:
    ~INavigationTarget() = default;
};

/// The tutorials' hints on the HUD's controls and windows, the pointer, and the interface goals.
class IInterfaceHints {
public:
    /// Shows the hint of the HUD control with that flag; false when the HUD is hidden or the control has none.
    virtual bool ShowControlHint(std::int32_t control, std::int32_t withNotice) = 0;
    virtual void HideControlHint(std::int32_t control, std::int32_t withNotice) = 0;
    virtual void ShowPointer(bool autoHide, std::int32_t style, const Vector3& position) = 0;
    virtual void HidePointer() = 0;
    /// Whether the interface goal of that kind holds; unless `testOnly`, shows the hint that leads there.
    virtual bool CheckInterfaceState(std::int32_t kind, bool testOnly) = 0;
    /// Takes down the hint of that goal unless `skip`.
    virtual void ReleaseInterfaceState(std::int32_t kind, bool skip) = 0;
    virtual void HighlightActionButtons(std::int32_t actionFlags, bool openActionPanel) = 0;
    virtual void ClearActionButtons(std::int32_t actionFlags, bool openActionPanel) = 0;
    /// Opens the career menu on the page of that mission.
    virtual void OpenPageFor(const MissionData& mission) = 0;

protected:
    ~IInterfaceHints() = default;
};

/// Where the missions find the three views; each is unset until the HUD puts it in.
class MissionInterface {
public:
    static void SetProgressView(Ref<IMissionProgressView> view);
    static void SetNavigation(Ref<INavigationTarget> navigation);
    static void SetHints(Ref<IInterfaceHints> hints);

    static Ref<IMissionProgressView> GetProgressView();
    static Ref<INavigationTarget> GetNavigation();
    static Ref<IInterfaceHints> GetHints();
};

} // namespace sitework

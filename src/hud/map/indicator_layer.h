/// What a world indicator target asks of the layer that shows it: the ground the screen shows, the projection of a
/// world point into the layer's rectangle, its margins and distances, its pool of views and its lists of targets
/// to add and to drop. The map panel is one; tests stand in their own.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class MapIndicatorView;
class WorldIndicatorTarget;

class IIndicatorLayer {
public:
    /// The ground under the screen's top left, top right and bottom left corners.
    virtual Vector3 GetTopLeftGround() const = 0;
    virtual Vector3 GetTopRightGround() const = 0;
    virtual Vector3 GetBottomLeftGround() const = 0;
    /// Pixels: the inset of the edges that off-screen indicators are pushed to, and the extra vertical margin.
    virtual float GetEdgeMargin() const = 0;
    virtual float GetVerticalMargin() const = 0;
    /// Squared pixels between members of a group beyond which they part.
    virtual float GetSplitDistanceSquared() const = 0;
    /// The expansion stage area that holds the point; 0 for none.
    virtual std::int32_t GetStageIdAt(const Vector3& point) const = 0;
    /// The screen point of a world point, and where it lands in the layer's rectangle.
    virtual void Project(const Vector3& world, Vector3& screen, Vector2& local) const = 0;
    /// The layer's rectangle in its own space: lower left corner and size.
    virtual Vector2 GetRectMin() const = 0;
    virtual Vector2 GetRectMax() const = 0;

    virtual Ref<MapIndicatorView> TakeView() = 0;
    virtual void ReleaseView(const Ref<MapIndicatorView>& view) = 0;
    /// A view that is being hidden while selected closes the info panel first.
    virtual void ClearSelection(const Ref<MapIndicatorView>& view) = 0;
    /// Targets to take on as single ones, and a target to drop, at the end of this frame's pass.
    virtual void AddGroups(const std::vector<std::shared_ptr<WorldIndicatorTarget>>& targets) = 0;
    virtual void MarkMerged(const std::shared_ptr<WorldIndicatorTarget>& target) = 0;

protected:
    ~IIndicatorLayer() = default;
};

} // namespace sitework

/// One thing the map marks: a machine, a place, a job or an expansion stage area, or a group of close ones of a
/// kind. It knows where the thing is, where that lands in the map's indicator layer (pushed in from the edges when
/// it lies beyond them), which icon it shows and whether it may be merged with its neighbours.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace sitework {

class IIndicatorLayer;
class Location;
class Machine;
class MapIndicatorView;
class MissionData;
struct MapStageArea;

/// Single bits, so that a filter can be a mask.
enum class IndicatorKind : std::int32_t { None = 0, Location = 1, Machine = 2, Mission = 4, StageArea = 8 };

/// The edge an indicator was pushed to; only one at a time.
enum class IndicatorEdge : std::int32_t { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };

class WorldIndicatorTarget : public std::enable_shared_from_this<WorldIndicatorTarget> {
public:
    using Members = std::vector<std::shared_ptr<WorldIndicatorTarget>>;
    /// What a single target stands for; a group stands for its members and holds none.
    using Subject = std::variant<std::monostate, Ref<Machine>, Ref<Location>, std::shared_ptr<MissionData>,
                                 std::shared_ptr<MapStageArea>>;

    explicit WorldIndicatorTarget(IIndicatorLayer& layer) : layer(&layer) {}

    /// The icon of a place by its kind's number.
    static IconId LocationIcon(std::int32_t kind);

    void SetMachine(const Ref<Machine>& machine);
    /// A running job sits at its area; an offered one at the place it names. An offer whose place is not found
    /// logs an error and keeps the position.
    void SetMission(const std::shared_ptr<MissionData>& mission, bool running);
    void SetLocation(const Ref<Location>& location);
    void SetStageArea(const std::shared_ptr<MapStageArea>& area);
    void SetPosition(const Vector3& point);
    /// Reads the flags of a machine or a place again.
    void Refresh();

    /// Places the target in the layer: clamped into the ground the screen shows, projected, and pushed in from the
    /// edges; the same for every member.
    void UpdateScreenPosition(float step);
    void SetShown(bool shown);
    /// Places the view at the target's point moved by its spread, the room it is given beside other marks at the
    /// same spot.
    void UpdateView(float step);
    void SetSpread(Vector2 offset) { spread = offset; }
    Vector2 Spread() const { return spread; }

    /// One group of the targets given, groups among them flattened into it; none for an empty list.
    static std::shared_ptr<WorldIndicatorTarget> CreateMergedTarget(const Members& targets);
    /// Gives back the members that drifted apart; a group left with one member goes too.
    void SplitApart();

    Vector2 ScreenPosition() const { return placedPosition; }
    const Vector3& WorldPosition() const { return worldPosition; }
    const Vector3& ScreenPoint() const { return screenPoint; }
    const Subject& Target() const { return target; }
    std::int32_t ZoneId() const { return zoneId; }
    std::int32_t LocationZoneId() const { return locationZoneId; }
    bool HasView() const { return static_cast<bool>(view); }
    const Ref<MapIndicatorView>& GetView() const { return view; }
    IndicatorKind Kind() const { return kind; }
    IconId Icon() const { return iconId; }
    bool IsCurrent() const { return isCurrent; }
    bool KeepsSeparate() const { return keepSeparate; }
    bool IsMerged() const { return isMerged; }
    IndicatorEdge Edge() const { return edge; }
    const Members& GetMembers() const { return members; }
    /// For the developers' log.
    std::string ToString() const;

private:
    void ComputeMergedPosition();
    bool IsStageArea() const { return std::holds_alternative<std::shared_ptr<MapStageArea>>(target); }

    IIndicatorLayer* layer;
    Ref<MapIndicatorView> view;
    Subject target;
    Vector3 worldPosition;
    Vector3 clampedPosition;
    std::int32_t zoneId = 0;
    std::int32_t locationZoneId = 0;
    Vector3 screenPoint;
    Vector2 localPoint;
    IndicatorKind kind = IndicatorKind::None;
    IconId iconId = IconId::None;
    bool isCurrent = false;
    bool keepSeparate = false;
    Vector2 placedPosition;
    Vector2 spread;
    Members members;
    bool isMerged = false;
    IndicatorEdge edge = IndicatorEdge::None;
};

} // namespace sitework

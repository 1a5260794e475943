// One thing the map marks: a machine, a place, a job or an expansion stage area, or a group of close ones of a kind.
#include "hud/map/world_indicator_target.h"

#include "engine_api/canvas/rect_transform.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "hud/map/indicator_layer.h"
#include "hud/map/map_indicator_view.h"
#include "hud/map/map_stage_area.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "locations/core/location_manager.h"
#include "locations/job_sites/job_site.h"
#include "locations/job_sites/job_site_registry.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "missions/runtime/mission.h"
#include "ui/icons/icon_id.h"

#include <algorithm>

namespace sitework {

namespace {

/// A group's own screen point is valid at once: it is placed with this step when made.
constexpr float kMergeStep = 1.0f / 120.0f;

/// Split list shared by every group: one pass at a time on the main thread.
EngineStatic<std::vector<std::shared_ptr<WorldIndicatorTarget>>> splitList;

// Hands the list out as the last pass left it, so a caller has to clear it before use, as
// SplitApart does.
std::vector<std::shared_ptr<WorldIndicatorTarget>>& SplitList() {
    return *splitList;
}

} // namespace

// A number that matches none of the listed kinds ends in the default and gets the general icon, so
// the cast needs no range check before it.
IconId WorldIndicatorTarget::LocationIcon(std::int32_t kind) {
    switch (static_cast<LocationKind>(kind)) {
    case LocationKind::StageYard: return IconId::MapStageYard;
    case LocationKind::Supplier: return IconId::MapSupplier;
    case LocationKind::Depot: return IconId::MapDepot;
    case LocationKind::Workshop: return IconId::MapWorkshop;
    case LocationKind::FuelStation: return IconId::MapFuelStation;
    case LocationKind::Dealer: return IconId::Unlock;
    case LocationKind::CompanySilo: return IconId::OnMission;
    case LocationKind::OpenArea: return IconId::MapOpenArea;
    default: return IconId::MinimapOther;
    }
}

void WorldIndicatorTarget::SetMachine(const Ref<Machine>& machine) {
    target = machine;
    kind = IndicatorKind::Machine;
    iconId = IconId::MapMachine;
    // Both flags follow IsActive: the active machine is marked as current and also kept out of
    // groups, so its mark is not lost in one. Refresh sets the pair again when that changes.
    isCurrent = keepSeparate = machine->IsActive();
    // Where the machine has gone: its own object stays where it was put down while its body drives off.
    SetPosition(machine->GetPosition());
}

void WorldIndicatorTarget::SetMission(const std::shared_ptr<MissionData>& mission, bool running) {
    target = mission;
    kind = IndicatorKind::Mission;
    iconId = IconId::MapMission;
    isCurrent = running;
    keepSeparate = true;
    if (running) {
        // With no current mission the position and zone stay as they were. The return below is
        // taken either way, because the search by name is for offers only.
        if (const Ref<Mission> current = MissionManager::GetCurrentMission()) {
            SetPosition(current->GetArea() ? current->GetArea()->position : current->GetTransform().Position());
        }
        return;
    }
    // An offer is played on the job site it names, unless another job holds it, or on a place of the world such as
    // the company's yard.
    const std::string& name = mission->useFixedLocation ? mission->fixedLocationName : mission->offeredLocationName;
    // Job sites are asked first, so a site wins over a location of the same name.
    if (const Ref<JobSite> site = JobSiteRegistry::FindSite(name, false)) {
        SetPosition(site->GetTransform().Position());
        return;
    }
    if (const Ref<Location> location = LocationManager::Lookup(name)) {
        SetPosition(location->position);
        return;
    }
    Log::Error("the map found no place for the offered job at {}", name);
}

void WorldIndicatorTarget::SetLocation(const Ref<Location>& location) {
    target = location;
    kind = IndicatorKind::Location;
    isCurrent = location->IsSelected();
    keepSeparate = true;
    iconId = LocationIcon(static_cast<std::int32_t>(location->kind));
    SetPosition(location->position);
    // This is the stage the place requires, while zoneId, set by SetPosition just above, is the
    // stage at its point on the map. The two can differ.
    locationZoneId = location->requiredStage;
}

void WorldIndicatorTarget::SetStageArea(const std::shared_ptr<MapStageArea>& area) {
    target = area;
    kind = IndicatorKind::StageArea;
    iconId = IconId::PickUp;
    isCurrent = keepSeparate = false;
    SetPosition(area->position);
}

// The setters and ComputeMergedPosition all move the target through here, which keeps zoneId in
// step with worldPosition. For a group it is the zone at the middle of its members, not
// necessarily the zone of each one.
void WorldIndicatorTarget::SetPosition(const Vector3& point) {
    worldPosition = point;
    zoneId = layer->GetStageIdAt(point);
}

// A group has no subject to read and its flags stay false, so it is passed over. Only flags are
// read here: the mark of a machine that has driven on moves when SetMachine or SetPosition is
// called again.
void WorldIndicatorTarget::Refresh() {
    if (isMerged) {
        return;
    }
    if (const auto* machine = std::get_if<Ref<Machine>>(&target); machine && *machine) {
        isCurrent = keepSeparate = (*machine)->IsActive();
    } else if (const auto* location = std::get_if<Ref<Location>>(&target); location && *location) {
        isCurrent = (*location)->IsSelected();
    }
}

// Works in two stages: the world point is clamped on the ground and projected, then the projected
// point is pushed in from the edges of the layer's rectangle. The world position itself is not
// changed, so the next call starts from the true place again.
void WorldIndicatorTarget::UpdateScreenPosition(float step) {
    const Vector3 topLeft = layer->GetTopLeftGround();
    const Vector3 topRight = layer->GetTopRightGround();
    const Vector3 bottomLeft = layer->GetBottomLeftGround();
    clampedPosition = worldPosition;
    // The corners are sorted by min and max because the left one need not have the smaller
    // coordinate, and std::clamp requires its low bound not to exceed the high one. With corners
    // at x 100 and -100, a point at x 250 is clamped to 100.
    clampedPosition.x = std::clamp(clampedPosition.x, std::min(topLeft.x, topRight.x), std::max(topLeft.x, topRight.x));
    clampedPosition.z =
        std::clamp(clampedPosition.z, std::min(bottomLeft.z, topLeft.z), std::max(bottomLeft.z, topLeft.z));
    layer->Project(clampedPosition, screenPoint, localPoint);
    placedPosition = localPoint;
    edge = IndicatorEdge::None;
    // A single stage area keeps its projected point and never reports an edge. A group holds no
    // subject, so it does get the push, whatever its members are.
    if (!IsStageArea()) {
        const float m = layer->GetEdgeMargin();
        const float e = layer->GetVerticalMargin();
        const Vector2 lo = layer->GetRectMin();
        const Vector2 hi = layer->GetRectMax();
        // Each test sees the position the one before left; in a corner the vertical test wins.
        if (placedPosition.x > hi.x - m) {
            placedPosition.x = hi.x - m;
            edge = IndicatorEdge::Right;
        }
        if (placedPosition.x < lo.x + m) {
            placedPosition.x = lo.x + m;
            edge = IndicatorEdge::Left;
        }
        // The vertical margin lowers both limits of the test but not the line a mark is put on.
        // With lo.y -300, hi.y 300, m 20 and e 10, a mark at 275 passes the limit of 270 and goes
        // to 280, while one at -285 is still above -290 and stays.
        if (placedPosition.y > hi.y - m - e) {
            placedPosition.y = hi.y - m;
            edge = IndicatorEdge::Top;
        }
        if (placedPosition.y < lo.y + m - e) {
            placedPosition.y = lo.y + m;
            edge = IndicatorEdge::Bottom;
        }
    }
    // Members are placed too, although the group stands for them on the map: SplitApart compares
    // their placed positions to see which have drifted apart.
    for (const std::shared_ptr<WorldIndicatorTarget>& member : members) {
        member->UpdateScreenPosition(step);
    }
}

void WorldIndicatorTarget::SetShown(bool shown) {
    if (shown) {
        view = layer->TakeView();
        if (view) {
            view->Bind(shared_from_this());
            RectTransform::Of(*view).SetAnchoredPosition(placedPosition + spread);
            // A place's own flag stands over the other marks, so that it can always be tapped. A view from the pool
            // keeps the place it had among the marks, so each one is put where its kind stands.
            if (kind == IndicatorKind::Location) {
                view->GetTransform().SetAsLastSibling();
            } else {
                view->GetTransform().SetAsFirstSibling();
            }
        }
        return;
    }
    if (!view) {
        return;
    }
    // The selection is cleared while the view is still bound to this target, before the layer
    // takes it back.
    if (view->IsSelected()) {
        layer->ClearSelection(view);
    }
    layer->ReleaseView(view);
    view = {};
}

void WorldIndicatorTarget::UpdateView(float step) {
    if (view) {
        view->Place(step, placedPosition + spread);
    }
}

// The group takes its layer, kind and icon from the front of the list, so the caller passes
// targets of one kind and one layer. The front must have been made with a layer, and groups in the
// list must still have members.
std::shared_ptr<WorldIndicatorTarget> WorldIndicatorTarget::CreateMergedTarget(const Members& targets) {
    if (targets.empty() || !targets.front()) {
        return {};
    }
    auto group = std::make_shared<WorldIndicatorTarget>(*targets.front()->layer);
    for (const std::shared_ptr<WorldIndicatorTarget>& element : targets) {
        if (!element->isMerged) {
            group->members.push_back(element);
            continue;
        }
        // Groups never nest: a group hands over its members and is left empty.
        group->members.insert(group->members.end(), element->members.begin(), element->members.end());
        element->members.clear();
    }
    // The members must be complete by now, since the position is their average, and the position
    // must be set before UpdateScreenPosition projects it.
    group->ComputeMergedPosition();
    group->kind = group->members.front()->kind;
    group->iconId = group->members.front()->iconId;
    group->isMerged = true;
    group->UpdateScreenPosition(kMergeStep);
    return group;
}

// Averages the world positions with equal weight, so members at x 0, 10 and 50 put the group at x
// 20. It divides by the member count, so it needs at least one.
void WorldIndicatorTarget::ComputeMergedPosition() {
    Vector3 sum = Vector3::Zero();
    for (const std::shared_ptr<WorldIndicatorTarget>& member : members) {
        sum += member->worldPosition;
    }
    SetPosition(sum / static_cast<float>(members.size()));
}

// Works on the placed positions from the last UpdateScreenPosition, so distances count as seen on
// the map and change with its zoom. The group must be owned by a shared_ptr, because it hands
// itself to the layer when it dissolves.
void WorldIndicatorTarget::SplitApart() {
    if (!isMerged) {
        return;
    }
    Members& apart = SplitList();
    apart.clear();
    const float limit = layer->GetSplitDistanceSquared();
    const auto isApart = [&apart](const std::shared_ptr<WorldIndicatorTarget>& t) {
        return std::find(apart.begin(), apart.end(), t) != apart.end();
    };
    // A member already set apart no longer pushes others out. With a limit of 900 and members at x
    // 0, 20 and 40, the first keeps the second (400) and drops the third (1600), though the third
    // is near the second. The first member is never dropped, so the group cannot end up empty
    // here.
    for (const std::shared_ptr<WorldIndicatorTarget>& kept : members) {
        if (isApart(kept)) {
            continue;
        }
        for (const std::shared_ptr<WorldIndicatorTarget>& other : members) {
            if (other != kept && !isApart(other) &&
                (other->placedPosition - kept->placedPosition).SqrMagnitude() >= limit) {
                apart.push_back(other);
            }
        }
    }
    if (apart.empty()) {
        return;
    }
    layer->AddGroups(apart);
    std::erase_if(members, isApart);
    // One member is no group: it goes back to the layer as a single target, and this emptied group
    // is reported to the layer.
    if (members.size() == 1) {
        layer->AddGroups(members);
        members.clear();
        layer->MarkMerged(shared_from_this());
        return;
    }
    // The middle has moved with the members that left. The screen position follows at the next
    // UpdateScreenPosition.
    ComputeMergedPosition();
}

// A group lists its members through their own ToString, each followed by a separator, as in "group
// (Depot; area; )".
std::string WorldIndicatorTarget::ToString() const {
    if (isMerged) {
        std::string text = "group (";
        for (const std::shared_ptr<WorldIndicatorTarget>& member : members) {
            text += member->ToString();
            text += "; ";
        }
        return text + ")";
    }
    if (const auto* mission = std::get_if<std::shared_ptr<MissionData>>(&target); mission && *mission) {
        return (*mission)->GetTitle();
    }
    if (const auto* machine = std::get_if<Ref<Machine>>(&target); machine && *machine) {
        const Ref<MachineRecord> record = (*machine)->GetRecord();
        return record ? record->modelName : "machine";
    }
    if (const auto* location = std::get_if<Ref<Location>>(&target); location && *location) {
        return (*location)->name;
    }
    return "area";
}

} // namespace sitework

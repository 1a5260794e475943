/// The tap menu of one location: when the player taps the place, the context menu offers what suits its kind and
/// the career now: expand the company to this plot (the only way to unlock an expansion stage), open the place, look
/// around it, drive a machine that waits there. Its outline shows in the highlight view. Placed below the location
/// manager, which sets it up and tears it down.
#pragma once

#include "engine_api/objects/delegate.h"
#include "engine_api/objects/ref.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/context_menu/context_menu_entry.h"
#include "ui/context_menu/context_menu_provider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class Collider;
class Location;
class MeshFilter;

class LocationPanel final : public ManagedBehaviour, public IContextMenuProvider {
public:
    /// Metres: the width of the band that outlines the place, and its lift over the ground.
    static constexpr float kOutlineWidth = 2.5f;
    static constexpr float kOutlineLift = 0.15f;

    std::string locationName;
    /// The machines that wait here; one only gives a machine entry.
    std::vector<int> waitingMachineIds;
    /// When set, the panel draws its location's outline into its own mesh at set-up.
    bool buildOutline = true;

    static void DescribeFields(FieldTable<LocationPanel>& fields);

    /// Set by the windows and the environment while they live: the page of a place, the site tour, and the
    /// mission machine's choice. Unset, the entry does nothing more.
    static EngineStatic<Delegate<void(const Location&)>> openLocationPage;
    /// Whether `openLocationPage` has a page for the place; unset, no place has one. A place without a page, like
    /// an unset site tour or mission-machine action, is left out of the menu rather than shown to do nothing.
    static EngineStatic<Delegate<bool(const Location&)>> hasLocationPage;
    static EngineStatic<Action> siteTour;
    static EngineStatic<Action> missionMachineAction;

    /// Run by the location manager at registration; a panel without its location offers nothing.
    void Init() override;
    void TearDown();
    /// Torn down by the reset of a game, and not set up since.
    bool IsTornDown() const { return tornDown; }
    const std::vector<int>& GetWaitingMachineIds() const { return waitingMachineIds; }
    Ref<Location> GetLocation() const { return location; }
    /// The amount by which the periodic site costs rise with the expansion stage.
    static std::int32_t GetStageCostStep(std::int32_t stage);

    /// The pick order of a place's menu. A place that lies inside another, such as a job's machine stand in the
    /// yard, is picked before the place around it wherever both are under the finger.
    static constexpr std::int32_t kMenuOrder = 4;
    static constexpr std::int32_t kInnerMenuOrder = kMenuOrder + 1;
    std::int32_t pickPriority = kMenuOrder;

    // IContextMenuProvider.
    std::int32_t GetPickPriority() const override { return pickPriority; }
    bool IsContextMenuAvailable() const override;
    std::span<const Ref<Collider>> GetContextColliders() const override { return tapTargets; }
    std::int32_t GetContextKind() const override;
    std::string GetContextCaption() const override;
    const std::vector<ContextMenuEntry>& GetContextEntries() override;
    /// Tells the mission objectives which action the player took here.
    void OnContextActionUsed(std::int32_t mask) override;

private:
    void MakeEntries();
    void UpdateMachineEntry();
    void UnlockStage();
    void OpenPlace();
    void LookAround();
    void UseWaitingMachine();
    void SwitchDispenser();
    void PlaySiteTour();
    void UseMissionMachine();
    void BuildOutlineMesh(MeshFilter& filter) const;

    /// Whether the entry's action reaches anything; the menu shows only those that do.
    bool LeadsSomewhere(const ContextMenuEntry& entry);

    Ref<Location> location;
    std::vector<ContextMenuEntry> entries;
    std::vector<ContextMenuEntry> shownEntries;
    std::optional<ContextMenuEntry> entryUnlockStage;
    std::optional<ContextMenuEntry> entryOpen;
    std::optional<ContextMenuEntry> entryKind0;
    std::optional<ContextMenuEntry> entryDispense;
    std::optional<ContextMenuEntry> entryKind9;
    std::optional<ContextMenuEntry> entryView;
    std::optional<ContextMenuEntry> entryMachine;
    std::vector<Ref<Collider>> tapTargets;
    Ref<MeshFilter> highlightMesh;
    bool highlighted = false;
    bool registered = false;
    bool tornDown = false;
};

} // namespace sitework

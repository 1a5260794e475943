/// The actions that a machine offers in the context menu: drive it, recover it, switch its work mode, couple, its
/// lights and beacons, load it onto a carrier or take it off, park it in a zone or let it out, check a deck's bays,
/// and send it away. The entries are built once at set-up; each opening hands out those that fit the machine's
/// situation, with their enabled flags.
#pragma once

#include "machines/core/machine_component.h"
#include "ui/context_menu/context_menu_provider.h"

#include <optional>
#include <vector>

namespace sitework {

class CargoHolder;
class HostCouplingPoint;
class MachineLights;
class MaterialDump;
class MachineSpawnZone;

class MachineContextActions final : public MachineComponent, public IContextMenuProvider {
public:
    /// Among the providers under a finger, machines come before the ground's locations.
    static constexpr std::int32_t kPickPriority = 256;

    void OnInitialize() override;
    void OnMachineDestroyed() override;

    std::int32_t GetPickPriority() const override { return kPickPriority; }
    bool IsContextMenuAvailable() const override;
    std::span<const Ref<Collider>> GetContextColliders() const override;
    std::int32_t GetContextKind() const override { return kContextMachine; }
    std::string GetContextCaption() const override;
    const std::vector<ContextMenuEntry>& GetContextEntries() override;
    void OnContextActionUsed(std::int32_t mask) override;

    static void DescribeFields(FieldTable<MachineContextActions>& fields);

private:
    void BuildEntries();
    void Unregister();
    void OfferSendAway();
    void ToggleZone();
    void CheckSpot();
    void OfferWhenControlled();

    std::vector<ContextMenuEntry> entries;
    std::optional<ContextMenuEntry> unloadEntry;
    std::optional<ContextMenuEntry> driveEntry;
    std::optional<ContextMenuEntry> sendAwayEntry;
    std::optional<ContextMenuEntry> dismissEntry;
    std::optional<ContextMenuEntry> recoverEntry;
    std::optional<ContextMenuEntry> indicatorsEntry;
    std::optional<ContextMenuEntry> workModeEntry;
    std::optional<ContextMenuEntry> zoneEntry;
    std::optional<ContextMenuEntry> spotCheckEntry;
    std::optional<ContextMenuEntry> couplingEntry;
    std::optional<ContextMenuEntry> lightsEntry;
    std::optional<ContextMenuEntry> beaconsEntry;
    std::optional<ContextMenuEntry> strapEntry;
    std::optional<ContextMenuEntry> dumpEntry;
    Ref<CargoHolder> loadBed;
    Ref<MachineSpawnZone> spawnZone;
    Ref<HostCouplingPoint> hostCoupling;
    bool hasCouplingPoint = false;
    Ref<MachineLights> lights;
    Ref<MaterialDump> dump;
    bool registered = false;
};

} // namespace sitework

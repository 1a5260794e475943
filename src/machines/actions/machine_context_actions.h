/// The actions that a machine offers in the context menu: drive it, recover it, switch its work mode, couple, its
/// lights and beacons, its tools, outlet and own actions, load it onto a carrier or take it off, park it in a zone or
/// let it out, check a deck's bays, strap its load, refill, refuel or sell its load on site, and send it away. The
/// entries are built once at set-up; each opening hands out those that fit the machine's situation, with their
/// enabled flags. Actions that cost or pay money ask first.
#pragma once

#include "machines/core/machine_component.h"
#include "ui/context_menu/context_menu_provider.h"

#include <optional>
#include <vector>

namespace sitework {

class ICargoStraps;
class FillContainer;
class GroundBlade;
class GroundSmoother;
class HostCouplingPoint;
class MachineLights;
class MachineSpawnZone;
class MaterialContainer;
class MaterialContainerGroup;
class MaterialDump;
class PartToggleAction;
class RoadWorkTool;
class TwoPositionHinge;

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
    /// Drive, send away or dismiss, recover, indicators, work mode, the zone and the carrier: what every machine has.
    void BuildMachineEntries(Machine& machine);
    void BuildCouplingEntries(GameObject& root);
    /// Refill a group of tanks, or sell the load of plain containers.
    void BuildLoadEntries(GameObject& root);
    void BuildLightEntries(GameObject& root, int control);
    void BuildToolEntries(GameObject& root);
    /// Refuel, the machine's own action and its two-position flaps.
    void BuildOwnPartEntries(GameObject& root);
    void Unregister();
    void OfferSendAway();
    void ToggleZone();
    void CheckSpot();
    void OfferWhenControlled();
    void OfferOnSiteService();
    void OfferSellLoad();
    void OfferRefill();
    void OfferRefuel();
    /// Every two-position flap to the other position of the first, so that a pair moves as one.
    void ToggleHinges();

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
    std::optional<ContextMenuEntry> cargoHolderEntry;
    std::optional<ContextMenuEntry> sellLoadEntry;
    std::optional<ContextMenuEntry> refillEntry;
    std::optional<ContextMenuEntry> toolPartAEntry;
    std::optional<ContextMenuEntry> toolPartBEntry;
    std::optional<ContextMenuEntry> dispenserEntry;
    std::optional<ContextMenuEntry> roadToolEntry;
    std::optional<ContextMenuEntry> roadStowEntry;
    std::optional<ContextMenuEntry> refuelEntry;
    std::optional<ContextMenuEntry> linkedActionEntry;
    std::optional<ContextMenuEntry> customActionEntry;
    std::optional<ContextMenuEntry> hingeEntry;
    Ref<ICargoStraps> cargoHolder;
    Ref<MachineSpawnZone> spawnZone;
    Ref<HostCouplingPoint> hostCoupling;
    bool hasCouplingPoint = false;
    std::vector<Ref<MaterialContainer>> materialContainers;
    Ref<MaterialContainerGroup> tankGroup;
    Ref<MachineLights> lights;
    Ref<GroundBlade> toolPartA;
    Ref<GroundSmoother> toolPartB;
    Ref<MaterialDump> dispenser;
    Ref<RoadWorkTool> roadTool;
    Ref<FillContainer> fuelValue;
    Ref<PartToggleAction> customAction;
    std::vector<Ref<TwoPositionHinge>> hinges;
    bool registered = false;
};

} // namespace sitework

/// The quick coupler of a machine: it picks up a tool lying in reach whose attach points include its name, places it
/// on its mount and hands the tool's parts to the machine, so that they work as the machine's own; the same key drops
/// it again where it stands. Any part of the tool may refuse either.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "foundation/physics/enter_exit_trigger_owner.h"
#include "machines/core/machine_component.h"
#include "machines/parts/part_station.h"

#include <string>
#include <vector>

namespace sitework {

class ToolCoupler final : public MachineComponent, public EnterExitTriggerOwner {
public:
    std::string pointName;
    Ref<Transform> mount;
    /// Shown while a tool is in reach and not attached.
    Ref<GameObject> indicator;
    /// Parts (each an `IToolLinkPart`) tied to the tool's first link, and to its second and third.
    Ref<Component> firstLink;
    Ref<Component> secondLink;
    /// Whose trigger messages the coupler hears.
    Ref<GameObject> eventSource;
    /// The tools that come with the machine: a save keeps where each stands and which is coupled, and they go with
    /// the machine when it goes.
    std::vector<Ref<PartStation>> tools;

    bool IsAttached() const { return attached; }
    Ref<PartStation> GetTool() const { return tool; }
    const AttachPointRecord& GetPoint() const { return point; }

    /// Listens to the trigger, or stops.
    void SetTriggerRelay(bool on);
    /// Attaches the tool in reach, or drops the attached one, at the end of the frame.
    void StartCouplerRoutine();

    void OnInitialize() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnMachineUpdate() override;
    /// A move that puts the machine back to its rest pose (a recovery, a job placing it) brings the tools that it
    /// does not hold back to their places beside it.
    void OnTeleported(int flags, int mode) override;
    void OnMachineDestroyed() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    GameObject& GetEventSource() override { return eventSource ? *eventSource : GetGameObject(); }
    void HandleEnter(Collider& other) override;
    void HandleExit(Collider& other) override;

    static void DescribeFields(FieldTable<ToolCoupler>& fields);

    /// What the HUD's attach button shows while it changes tools.
    static constexpr std::int32_t kToolHudAction = 0x40000;

private:
    Routine CouplerRoutine();
    /// Lets a tool that was let go come down until it rests on the ground below it.
    Routine SetDownRoutine(Ref<PartStation> dropped);
    /// Shows the HUD's attach button while the machine in the player's hands has a tool on or in reach.
    void UpdateButton();
    void HideButton();
    void Detach();
    /// Hands the tool's parts back and leaves it where it stands, asking none of them.
    void Release();
    void Attach();
    void SetIndicator(bool shown);
    /// Takes as the tool in reach one that already lies within the trigger, which came there while it did not listen.
    void FindToolInReach();

    struct ToolRest {
        Vector3 position;
        Quaternion rotation;
    };

    bool attached = false;
    bool buttonShown = false;
    bool buttonHolding = false;
    Ref<PartStation> tool;
    AttachPointRecord point;
    /// Where each of `tools` stood beside the machine as it came, against the machine's body.
    std::vector<ToolRest> restPoses;
};

} // namespace sitework

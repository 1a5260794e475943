/// The base of every part of a machine: wheels, arms, tools, hitches, lamps. The machine that owns the part ticks it
/// in its own phases and tells it of state changes, teleports, perks, saving and loading; the part works only while
/// its state mask meets the machine's state and its coupling mask meets the machine's coupling.
///
///     class RoofBeacon final : public MachineComponent {
///     public:
///         void OnMachineUpdate() override; // ticked in the update phase alone
///     };
///     SITEWORK_MACHINE_PART(RoofBeacon); // in its source file, in place of SITEWORK_COMPONENT
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace sitework {

class GameStateRecord;
class Machine;
class Rigidbody;

class MachineComponent : public ManagedBehaviour {
public:
    /// The phases in which a part class is ticked: those whose hook it overrides.
    enum TickPhase : std::uint8_t { kUpdatePhase = 1, kLatePhase = 2, kFixedPhase = 4, kAllPhases = 7 };
    /// Part ids from this one up are not saved, though their save hook still runs.
    static constexpr std::uint32_t kFirstUnsavedId = 1000000;

    // Hooks, called by the owning machine. The base versions do nothing unless stated.

    /// Once, after every part has its owner and before any part's `PostInitialize`; also when attached later.
    virtual void OnInitialize() {}
    virtual void OnMachineUpdate() {}
    virtual void OnMachineLateUpdate() {}
    virtual void OnMachineFixedUpdate() {}
    /// The machine has just put the part back to its rest pose, for the reason given to it.
    virtual void OnPoseRestored(int /*mode*/) {}
    /// After every state change, for every part.
    virtual void OnMachineStateChanged(int /*oldState*/, int /*newState*/) {}
    /// The player took control of the machine, or applied perk levels to it.
    virtual void OnPerksChanged() {}
    /// Asked by a tool coupler before it attaches the tool that this part is on.
    virtual bool CanAttach(Transform& /*mount*/, const Vector3& /*position*/, const Quaternion& /*rotation*/) {
        return true;
    }
    virtual bool CanDetach() { return true; }
    virtual void OnAttached(int /*value*/, const Vector3& /*position*/, const Quaternion& /*rotation*/) {}
    /// Before the part's removed flag is set.
    virtual void OnRemovedFromMachine() {}
    /// After a teleport that asked for it.
    virtual void OnResetPlacement() {}
    /// Just before the machine's object is destroyed.
    virtual void OnMachineDestroyed() {}
    /// At the start of every teleport, before anything of the machine has moved.
    virtual void OnTeleporting(int /*flags*/, int /*mode*/) {}
    /// At the end of every teleport.
    virtual void OnTeleported(int /*flags*/, int /*mode*/) {}
    /// A part with state of its own puts a new record of its class into `saveState`, calls this base, which stamps
    /// the id (and makes a plain record when there is none), then copies its values in.
    virtual void WriteSaveState();
    /// A part with state calls this base, which makes a plain record when there is none, then takes its values from
    /// `saveState` when that is a record of its own class.
    virtual void ReadSaveState();
    /// Once a load has read back every part of the machine, for every part in part order, with an id or without: a
    /// part that only follows others (a ram's half, a linkage, a hose) puts itself where they stand now.
    virtual void OnMachineLoaded() {}

    // Set-up, run by the machine over all parts, each step before the next.

    /// The owner, and the part's own body.
    void Initialize(Machine& owner);
    /// Takes the rest pose and settles which nested part owns a body's pose.
    void PostInitialize();

    Machine& GetMachine() const { return *machine; }
    Ref<Machine> GetMachineRef() const { return machine; }
    bool IsOwnerActive() const;
    /// The part's state mask meets the machine's state, and its coupling mask the machine's coupling.
    bool IsEnabledInMachineState() const;
    bool OwnsPhysicsPose() const { return ownsPhysicsPose; }
    bool ManagesOwnPhysics() const { return managesOwnPhysics; }
    bool ManagesOwnPose() const { return managesOwnPose; }
    bool IsInitialized() const { return initialized; }
    bool IsRemoved() const { return removed; }
    Ref<Rigidbody> GetPartBody() const { return partBody; }
    bool HasPartBody() const { return hasPartBody; }

    /// For a part that drives its own body (a hook, a load holder): the machine leaves it alone.
    void ClaimPhysics();
    /// For a part whose body is the machine's own (the vehicle): poses are left alone, freezing is not.
    void ClaimPose();

    void NotifyStateChanged(int oldState, int newState) { OnMachineStateChanged(oldState, newState); }
    /// Slot 1 (`initial`) is the rest pose; slot 2 carries the part through a teleport. Both are relative to the
    /// machine's body.
    void SavePose(bool initial);
    void RestorePose(bool initial);
    void SetInitialPose(const Vector3& position, const Quaternion& rotation);
    void SetPhysicsFrozen(bool frozen, bool force);
    void MarkRemoved() { removed = true; }
    void ClearRemoved() { removed = false; }
    void SetInitializedFlag(bool value) { initialized = value; }

    /// The phases in which this part's class is ticked.
    TickPhase GetTickPhases() const;

    /// Records which hooks a part class overrides. `SITEWORK_MACHINE_PART` calls it.
    template <class T>
    static bool RegisterPartClass() {
        static_assert(std::is_base_of_v<MachineComponent, T>);
        int phases = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnMachineUpdate), void (MachineComponent::*)()>) {
            phases |= kUpdatePhase;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnMachineLateUpdate), void (MachineComponent::*)()>) {
            phases |= kLatePhase;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnMachineFixedUpdate), void (MachineComponent::*)()>) {
            phases |= kFixedPhase;
        }
        return RegisterTickPhases(typeid(T), static_cast<TickPhase>(phases));
    }

    /// Machine states in which the part works; 0 is reported at set-up.
    std::int32_t stateMask = 0;
    /// Coupling flags in which the part works: 1 free, 2 has an implement, 4 hangs on a host, 8 carried.
    std::int32_t couplingMask = 15;
    /// The machine sorts its parts by this, ascending.
    std::int32_t order = 25;
    /// Key of the part's save record within its machine; 0: not saved.
    std::int32_t id = 0;

    Vector3 initialLocalPosition;
    Quaternion initialLocalRotation;
    Vector3 savedLocalPosition;
    Quaternion savedLocalRotation;
    /// The part's saved state; shared with the machine's save record.
    std::shared_ptr<GameStateRecord> saveState;

    static void DescribeFields(FieldTable<MachineComponent>& fields);

private:
    static bool RegisterTickPhases(const std::type_info& type, TickPhase phases);
    /// Gives up pose ownership in every other part at and below this one; `sharingState` only those whose state mask
    /// meets this one's.
    void TakeOverPoseOwnership(bool sharingState);

    Ref<Machine> machine;
    Ref<Rigidbody> partBody;
    bool managesOwnPose = false;
    bool initialized = false;
    bool removed = false;
    bool ownsPhysicsPose = true;
    bool hasPartBody = false;
    bool managesOwnPhysics = false;
};

} // namespace sitework

/// Lets content name a machine part class, and records in which phases its machine ticks it.
#define SITEWORK_MACHINE_PART(Class)                                                                                   \
    SITEWORK_COMPONENT(Class);                                                                                         \
    [[maybe_unused]] static const bool SITEWORK_JOIN(kPartPhases, __LINE__) =                                          \
        ::sitework::MachineComponent::RegisterPartClass<Class>()

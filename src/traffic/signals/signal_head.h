/// A signal head with three lamps (stop, caution, go) and three secondary lamps for a crossing phase, and the
/// controller that cycles the heads of one junction: one head after another, or two opposing groups in turn with
/// one-off crossing phases queued between them. The heads' states are 0 go, 1 caution, 2 stop; a lamp is lit by
/// switching its object on.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

enum class SignalState : std::int32_t {
    Go = 0,
    Caution = 1,
    Stop = 2,
};
SITEWORK_ENUM_NAMES(SignalState, Go, Caution, Stop);

class SignalHead : public ManagedBehaviour {
public:
    /// One-shot requests, applied on the next frame: stop first, then go, then caution.
    bool forceStop = false;
    bool forceCaution = false;
    bool forceGo = false;
    SignalState state = SignalState::Go;
    /// Seconds of go while a controller runs this head.
    float goTime = 5;
    Ref<Transform> stopLamp;
    Ref<Transform> cautionLamp;
    Ref<Transform> goLamp;
    /// Switched only for a crossing phase.
    Ref<Transform> secondaryStop;
    Ref<Transform> secondaryCaution;
    Ref<Transform> secondaryGo;
    /// Seconds since the head went to go; 0 in the other states.
    float timeInGo = 0;

    /// Stores the state; the lamps change only when all three main lamps are there.
    void SetState(SignalState value, bool secondary);
    /// The head's per-frame work runs through the traffic manager.
    void Subscribe();
    void Unsubscribe();

    static void DescribeFields(FieldTable<SignalHead>& fields);

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnManagedUpdate() override;

private:
    bool initialised = false;
};

enum class SignalCycleMode : std::int32_t {
    Sequence = 0,
    TwoDirections = 1,
};
SITEWORK_ENUM_NAMES(SignalCycleMode, Sequence, TwoDirections);

class SignalController : public Behaviour {
public:
    /// Repeats while running; otherwise one pass, then it stops.
    bool repeat = true;
    SignalCycleMode mode = SignalCycleMode::Sequence;
    /// The heads of the sequence mode, in order, collected from the controller's hierarchy.
    std::vector<Ref<SignalHead>> sequenceHeads;
    std::vector<Ref<SignalHead>> directionA;
    std::vector<Ref<SignalHead>> directionB;
    /// One-off crossing phases, run between direction changes.
    std::vector<Ref<SignalHead>> crossingQueue;
    /// In the two-direction mode, the group that goes next.
    bool directionAGo = true;
    std::int32_t index = 0;
    bool autoStart = true;
    bool running = false;
    float cautionTime = 2;
    float clearanceTime = 2;
    /// Crossing phases run only while `crossingCount` is below this.
    std::int32_t crossingLimit = 4;
    std::int32_t crossingCount = 0;

    void CollectHeads();
    void StartCycle();
    /// Queues a crossing phase for the head, once.
    void RequestCrossing(Ref<SignalHead> head);

    static void DescribeFields(FieldTable<SignalController>& fields);

protected:
    void Awake() override;
    void Start() override;

private:
    Routine RepeatingCycle();
    Routine SingleCycle();
    /// One pass of the cycle, up to where it starts over.
    Routine Pass();
    static void SetAll(const std::vector<Ref<SignalHead>>& heads, SignalState state, bool secondary = false);
};

} // namespace sitework

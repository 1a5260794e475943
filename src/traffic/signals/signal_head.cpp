// A signal head with its three lamps and three secondary lamps, and the controller that cycles the heads of one
// junction.
#include "traffic/signals/signal_head.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "traffic/manager/traffic_manager.h"

#include <algorithm>

namespace sitework {
namespace {

void Light(const Ref<Transform>& lamp, bool on) {
    if (lamp) {
        lamp->GetGameObject().SetActive(on);
    }
}

} // namespace

// The head.

void SignalHead::Init() {
    ManagedBehaviour::Init();
    Light(secondaryStop, true);
    Light(secondaryCaution, false);
    Light(secondaryGo, false);
    initialised = true;
    Subscribe();
}

void SignalHead::OnEnable() {
    if (initialised) {
        Subscribe();
    }
}

void SignalHead::OnDisable() {
    Unsubscribe();
}

void SignalHead::Subscribe() {
    SubscribeUpdate(TrafficManager::Instance());
}

void SignalHead::Unsubscribe() {
    UnsubscribeUpdate();
}

void SignalHead::SetState(SignalState value, bool secondary) {
    state = value;
    if (!stopLamp || !cautionLamp || !goLamp) {
        return;
    }
    Light(stopLamp, value == SignalState::Stop);
    Light(cautionLamp, value == SignalState::Caution);
    Light(goLamp, value == SignalState::Go);
    if (secondary) {
        Light(secondaryStop, value == SignalState::Stop);
        Light(secondaryCaution, value == SignalState::Caution);
        Light(secondaryGo, value == SignalState::Go);
    }
}

void SignalHead::OnManagedUpdate() {
    timeInGo = state == SignalState::Go ? timeInGo + Time::DeltaTime() : 0;
    if (forceStop) {
        forceStop = false;
        SetState(SignalState::Stop, false);
    }
    if (forceGo) {
        forceGo = false;
        SetState(SignalState::Go, false);
    }
    if (forceCaution) {
        forceCaution = false;
        SetState(SignalState::Caution, false);
    }
}

void SignalHead::DescribeFields(FieldTable<SignalHead>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("forceStop", &SignalHead::forceStop);
    fields.Add("forceCaution", &SignalHead::forceCaution);
    fields.Add("forceGo", &SignalHead::forceGo);
    fields.Add("state", &SignalHead::state);
    fields.Add("goTime", &SignalHead::goTime);
    fields.Add("stopLamp", &SignalHead::stopLamp);
    fields.Add("cautionLamp", &SignalHead::cautionLamp);
    fields.Add("goLamp", &SignalHead::goLamp);
    fields.Add("secondaryStop", &SignalHead::secondaryStop);
    fields.Add("secondaryCaution", &SignalHead::secondaryCaution);
    fields.Add("secondaryGo", &SignalHead::secondaryGo);
}
SITEWORK_COMPONENT(SignalHead);

// The controller.

void SignalController::Awake() {
    CollectHeads();
}

void SignalController::Start() {
    if (index >= static_cast<std::int32_t>(sequenceHeads.size())) {
        index = 0;
    }
    if (autoStart) {
        StartCycle();
    }
}

void SignalController::CollectHeads() {
    sequenceHeads = GetGameObject().GetComponentsInChildren<SignalHead>(true);
}

void SignalController::StartCycle() {
    if (running) {
        return;
    }
    running = true;
    StartCoroutine(repeat ? RepeatingCycle() : SingleCycle());
}

void SignalController::RequestCrossing(Ref<SignalHead> head) {
    if (std::ranges::find(crossingQueue, head) == crossingQueue.end()) {
        crossingQueue.push_back(std::move(head));
    }
}

void SignalController::SetAll(const std::vector<Ref<SignalHead>>& heads, SignalState state, bool secondary) {
    for (const Ref<SignalHead>& head : heads) {
        if (head) {
            head->SetState(state, secondary);
        }
    }
}

Routine SignalController::RepeatingCycle() {
    while (running) {
        co_await Pass();
        co_await NextFrame();
    }
    co_await NextFrame();
}

Routine SignalController::SingleCycle() {
    co_await Pass();
    running = false;
}

Routine SignalController::Pass() {
    if (mode == SignalCycleMode::Sequence) {
        if (index >= static_cast<std::int32_t>(sequenceHeads.size())) {
            co_return;
        }
        const Ref<SignalHead> head = sequenceHeads[static_cast<std::size_t>(index)];
        SetAll(sequenceHeads, SignalState::Stop);
        if (head) {
            head->SetState(SignalState::Go, false);
            co_await Seconds(head->goTime);
            head->SetState(SignalState::Caution, false);
            co_await Seconds(cautionTime);
            head->SetState(SignalState::Stop, false);
            co_await Seconds(clearanceTime);
        }
        index = index + 1 >= static_cast<std::int32_t>(sequenceHeads.size()) ? 0 : index + 1;
        co_return;
    }
    if (mode != SignalCycleMode::TwoDirections) {
        co_return;
    }
    const std::vector<Ref<SignalHead>>& going = directionAGo ? directionA : directionB;
    if (directionAGo) {
        // An empty group A idles: nothing goes, and the directions do not change.
        if (directionA.empty()) {
            co_return;
        }
        SetAll(directionA, SignalState::Go);
        SetAll(directionB, SignalState::Stop);
    } else {
        SetAll(directionA, SignalState::Stop);
        SetAll(directionB, SignalState::Go);
    }
    if (!going.empty() && going.front()) {
        co_await Seconds(going.front()->goTime);
    }
    SetAll(going, SignalState::Caution);
    co_await Seconds(cautionTime);
    SetAll(going, SignalState::Stop);
    co_await Seconds(clearanceTime);
    directionAGo = !directionAGo;
    if (!crossingQueue.empty() && crossingCount < crossingLimit) {
        mode = SignalCycleMode::Sequence;
        SetAll(crossingQueue, SignalState::Stop, true);
        const Ref<SignalHead> crossing = crossingQueue.front();
        if (crossing) {
            crossing->SetState(SignalState::Go, true);
            co_await Seconds(crossing->goTime);
            crossing->SetState(SignalState::Caution, true);
            co_await Seconds(cautionTime);
            crossing->SetState(SignalState::Stop, true);
            co_await Seconds(clearanceTime);
        }
        crossingQueue.erase(crossingQueue.begin());
        co_await NextFrame();
    }
    mode = SignalCycleMode::TwoDirections;
}

void SignalController::DescribeFields(FieldTable<SignalController>& fields) {
    fields.Add("repeat", &SignalController::repeat);
    fields.Add("mode", &SignalController::mode);
    fields.Add("directionA", &SignalController::directionA);
    fields.Add("directionB", &SignalController::directionB);
    fields.Add("directionAGo", &SignalController::directionAGo);
    fields.Add("index", &SignalController::index);
    fields.Add("autoStart", &SignalController::autoStart);
    fields.Add("cautionTime", &SignalController::cautionTime);
    fields.Add("clearanceTime", &SignalController::clearanceTime);
    fields.Add("crossingLimit", &SignalController::crossingLimit);
}
SITEWORK_COMPONENT(SignalController);

} // namespace sitework

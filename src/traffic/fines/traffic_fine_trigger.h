/// On a machine that drives the town's roads: running a red light costs the company a fine. The machine's body
/// entering a traffic light's trigger while the light shows red, moving the way the light holds, is running it. Four
/// fines within quick succession count toward an achievement.
#pragma once

#include "engine_api/physics/collision.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class TrafficLight;

class TrafficFineTrigger : public ManagedBehaviour, public ITriggerListener {
public:
    Ref<Rigidbody> body;

    void SetBody(Ref<Rigidbody> value) { body = std::move(value); }
    const Ref<TrafficLight>& LastLight() const { return lastLight; }

    static void ChargeFine(std::int32_t amount, std::string text);
    static void RecordFineTime(float time);
    /// The fine times kept for the achievement.
    static std::vector<float>& FineTimes();

    static void DescribeFields(FieldTable<TrafficFineTrigger>& fields);

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<TrafficLight> lastLight;
    Vector3 contactCentre;
    bool movingTowards = false;
    /// The light whose trigger a part of the machine entered last, and when: the pass that it belongs to.
    Ref<TrafficLight> passLight;
    float passAt = 0;
};

} // namespace sitework

/// A value worked out once a physics step but shown every frame: it keeps the last two steps' values and gives what
/// lies between them at the frame's place in the step, so that a needle or a wheel moves smoothly whatever the
/// frame rate.
#pragma once

namespace sitework {

class FixedStepValue {
public:
    explicit FixedStepValue(float value = 0) : previous(value), current(value) {}

    void Reset(float value) { previous = current = value; }
    /// Once a physics step.
    void Push(float value) {
        previous = current;
        current = value;
    }
    float GetCurrent() const { return current; }
    float GetPrevious() const { return previous; }

    /// Where the frame's time lies in the current physics step, 0 to 1.
    static float GetFraction();
    /// At the frame's place in the step.
    float Interpolate() const { return Interpolate(GetFraction()); }
    /// `t` is held to 0 to 1.
    float Interpolate(float t) const;

private:
    float previous;
    float current;
};

} // namespace sitework

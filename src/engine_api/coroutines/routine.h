/// Sequences that span frames, written as C++ coroutines.
///
///     Routine Gate::OpenAfter(float delay) {
///         co_await Seconds(delay);
///         co_await Swing();                 // another routine, as part of this one
///         const Coroutine horn = siren->StartCoroutine(siren->Sound());
///         co_await horn;                    // one with a host of its own
///     }
///
/// Take parameters by value, never write one as a capturing lambda, and give a name to any temporary that has a
/// destructor before using it in a `co_await` expression (g++ 12 destroys some of them twice).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace sitework {

struct Wait;

/// A started routine. A plain value that may be kept after the routine has ended.
class Coroutine {
public:
    Coroutine() = default;
    Coroutine(std::uint32_t slot, std::uint64_t serial) : slot(slot), serial(serial) {}

    bool IsRunning() const;
    /// Ends it; one that stops itself runs on to its next wait.
    void Stop() const;
    /// One that waits `UntilWoken` goes on as if it had waited for the next frame; any other wait is left as it is.
    void Wake() const;

    /// Waits for the end. If it has ended already there is no wait; if it runs to its end, the waiter goes on in
    /// that same step; if it is stopped or its host dies, within a frame.
    Wait operator co_await() const;

    std::uint32_t Slot() const { return slot; }
    std::uint64_t Serial() const { return serial; }
    bool operator==(const Coroutine&) const = default;

private:
    std::uint32_t slot = 0;
    std::uint64_t serial = 0;
};

/// What a routine waits for. Made by the functions below.
struct [[nodiscard]] Wait {
    enum class Kind : std::uint8_t { NextFrame, EndOfFrame, FixedUpdate, Seconds, RealSeconds, Coroutine, Woken };

    Kind kind = Kind::NextFrame;
    float seconds = 0;
    Coroutine coroutine{};

    bool await_ready() const { return kind == Kind::Coroutine && !coroutine.IsRunning(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const {}
};

/// Goes on after the updates of the next frame, also at time scale 0.
inline Wait NextFrame() {
    return {Wait::Kind::NextFrame};
}

/// Goes on when this frame has been drawn.
inline Wait EndOfFrame() {
    return {Wait::Kind::EndOfFrame};
}

/// Goes on after the next physics step.
inline Wait NextFixedUpdate() {
    return {Wait::Kind::FixedUpdate};
}

/// Scaled time, and at least one frame.
inline Wait Seconds(float seconds) {
    return {Wait::Kind::Seconds, seconds};
}

/// Unscaled time, and at least one frame.
inline Wait RealSeconds(float seconds) {
    return {Wait::Kind::RealSeconds, seconds};
}

/// Goes on in a frame after its `Coroutine::Wake`, in its place among the routines as one that waits for a frame does:
/// a routine with nothing to do until something changes, woken by what changes it, costs nothing meanwhile.
inline Wait UntilWoken() {
    return {Wait::Kind::Woken};
}

inline Wait Coroutine::operator co_await() const {
    return {Wait::Kind::Coroutine, 0, *this};
}

/// A sequence that has not begun. It runs when a behaviour starts it or when another routine awaits it. Awaited, it
/// is like a call: it costs no frame of its own and its exception reaches the caller. An empty one ends at once.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> caller;
        std::exception_ptr failure;

        struct ReturnToCaller : std::suspend_always {
            void await_suspend(std::coroutine_handle<promise_type> self) const noexcept;
        };

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        ReturnToCaller final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}

    Routine& operator=(Routine&& other) noexcept {
        Routine previous(std::exchange(frame, std::exchange(other.frame, {})));
        return *this;
    }

    ~Routine() {
        if (frame) {
            frame.destroy();
        }
    }

    explicit operator bool() const { return static_cast<bool>(frame); }
    std::coroutine_handle<promise_type> Frame() const { return frame; }

    bool await_ready() const { return !frame || frame.done(); }
    void await_suspend(std::coroutine_handle<> caller) const;
    void await_resume() const;

private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame(frame) {}

    std::coroutine_handle<promise_type> frame;
};

} // namespace sitework

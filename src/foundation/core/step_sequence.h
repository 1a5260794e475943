/// Work spread over steps, written as a coroutine that yields a value after each step: a progress report for a bar,
/// or nothing. Whoever holds it decides when the next step runs: once a frame, or all at once.
///
///     StepSequence<float> Count(int n) {
///         for (int i = 0; i < n; ++i) {
///             co_yield float(i) / n;
///         }
///     }
///
/// An exception thrown by the work reaches the caller of `MoveNext`, and the sequence is over. Yield a named value,
/// never a temporary with a destructor (g++ 12 destroys some of those twice).
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace sitework {

template <class T>
class [[nodiscard]] StepSequence {
public:
    struct promise_type {
        std::optional<T> current;
        std::exception_ptr failure;

        StepSequence get_return_object() {
            return StepSequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(const T& value) {
            current = value;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    StepSequence() = default;
    StepSequence(StepSequence&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    StepSequence& operator=(StepSequence&& other) noexcept {
        if (this != &other) {
            Reset();
            frame = std::exchange(other.frame, {});
        }
        return *this;
    }
    ~StepSequence() { Reset(); }

    /// Runs the next step; false once the work is over.
    bool MoveNext() {
        if (!frame || frame.done()) {
            return false;
        }
        frame.resume();
        if (frame.promise().failure) {
            std::rethrow_exception(std::exchange(frame.promise().failure, {}));
        }
        return !frame.done();
    }
    /// What the last step yielded; none before the first.
    const std::optional<T>& Current() const {
        static const std::optional<T> kNone;
        return frame ? frame.promise().current : kNone;
    }
    bool IsDone() const { return !frame || frame.done(); }
    /// Runs every step that is left; the last value yielded.
    std::optional<T> RunToEnd() {
        while (MoveNext()) {
        }
        return Current();
    }

private:
    explicit StepSequence(std::coroutine_handle<promise_type> handle) : frame(handle) {}
    void Reset() {
        if (frame) {
            frame.destroy();
            frame = {};
        }
    }

    std::coroutine_handle<promise_type> frame;
};

} // namespace sitework

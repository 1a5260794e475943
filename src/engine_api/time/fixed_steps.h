/// The count of physics steps, for what must know the time of a step other than the present one.
#pragma once

#include <cstdint>

namespace sitework::FixedSteps {

/// Physics steps begun so far, the present one among them.
std::int64_t Count();
/// `Time::Now` inside physics step `step`.
float TimeOf(std::int64_t step);

} // namespace sitework::FixedSteps

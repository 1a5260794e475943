// What the career reads of the finance period clock: the running period and how far it has gone.
#include "career/finance/finance_clock.h"

#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
struct ClockState {
    FinanceClock::Source source;
};
EngineStatic<ClockState> state;
} // namespace

void FinanceClock::SetSource(Source source) {
    state->source = std::move(source);
}

bool FinanceClock::IsRunning() {
    return static_cast<bool>(state->source);
}

FinancePeriodReading FinanceClock::Read() {
    return state->source ? state->source() : FinancePeriodReading{};
}

} // namespace sitework

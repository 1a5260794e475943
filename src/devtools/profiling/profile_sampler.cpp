// Measures how long a piece of code takes.
#include "devtools/profiling/profile_sampler.h"

#include <algorithm>
#include <vector>

namespace sitework {
namespace {

/// The samplers that run, innermost last, over a root entry of none.
std::vector<ProfileSampler*>& Stack() {
    static std::vector<ProfileSampler*> stack{nullptr};
    return stack;
}

} // namespace

ProfileSampler::~ProfileSampler() {
    // A sampler that goes while it runs leaves no dangling entry behind.
    std::vector<ProfileSampler*>& stack = Stack();
    // The search starts after the first entry, the null root that keeps back() valid when no
    // sampler runs. Matches are blanked, not erased, and the loop then drops blanks from the top
    // without touching the root.
    std::replace(stack.begin() + 1, stack.end(), this, static_cast<ProfileSampler*>(nullptr));
    while (stack.size() > 1 && stack.back() == nullptr) {
        stack.pop_back();
    }
}

void ProfileSampler::Begin() {
    std::vector<ProfileSampler*>& stack = Stack();
    // A sampler begun again while innermost keeps its one entry; depth alone counts the nesting.
    if (stack.back() != this) {
        stack.push_back(this);
    }
    const bool first = depth == 0;
    ++depth;
    ++callCount;
    if (first && !running) {
        running = true;
        started = Clock::now();
    }
}

void ProfileSampler::End() {
    // A nested end only counts down: Begin, Begin, End leaves depth at 1 with the clock still
    // going.
    if (depth != 1) {
        --depth;
        return;
    }
    if (running) {
        total += Clock::now() - started;
        running = false;
    }
    std::vector<ProfileSampler*>& stack = Stack();
    // Popped first, so that back() below is the enclosing sampler or the null root.
    if (stack.back() == this) {
        stack.pop_back();
    }
    const double now = Elapsed();
    if (ProfileSampler* outer = stack.back()) {
        // Elapsed covers all runs, so only the growth is passed on: totals of 5 ms, then 8 ms, add
        // 5, then 3.
        outer->childTime += now - lastElapsed;
    }
    lastElapsed = now;
    depth = 0;
}

void ProfileSampler::Stop() {
    if (running) {
        total += Clock::now() - started;
        running = false;
    }
    depth = 0;
}

void ProfileSampler::Reset() {
    total = {};
    running = false;
    depth = 0;
    callCount = 0;
    childTime = 0;
    lastElapsed = 0;
}

double ProfileSampler::Elapsed() const {
    Clock::duration sum = total;
    if (running) {
        sum += Clock::now() - started;
    }
    return std::chrono::duration<double, std::milli>(sum).count();
}

} // namespace sitework

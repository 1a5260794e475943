/// An event's value with a text, an object and a number beside it.
#pragma once

#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>

namespace sitework {

struct ValueEventArgs {
    float value = 0;
    std::string text;
    Ref<Trackable> payload;
    std::int32_t number = 0;

    ValueEventArgs() = default;
    explicit ValueEventArgs(float value) : value(value) {}
};

} // namespace sitework

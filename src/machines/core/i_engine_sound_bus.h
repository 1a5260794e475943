/// What the sounds of a machine need of the vehicle that carries them: three figures of its engine, and the two
/// data bus values (vehicle state 18 and 19, x 1000) through which working parts add engine speed and load. The
/// vehicle controller implements it on its own object.
#pragma once

#include <cstdint>

namespace sitework {

struct EngineSoundFigures {
    float lowerRpm = 0;
    float upperRpm = 0;
    float loadScale = 0;
};

class IEngineSoundBus {
public:
    virtual ~IEngineSoundBus() = default;

    virtual EngineSoundFigures GetEngineSoundFigures() const = 0;
    virtual void SetExtraEngineValues(std::int32_t rpm, std::int32_t load) = 0;
};

} // namespace sitework

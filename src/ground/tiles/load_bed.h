/// What a ground stack that rides on a machine needs of the load bed that carries it. The machine's material container
/// implements it; the stack keeps a non-owning pointer for as long as the container owns the stack.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <filesystem>
#include <string>

namespace sitework {

/// Heights of the bed's walls above its floor, which shape the planned fill surface.
struct LoadBedWalls {
    float rowStart = 0.0f; // the row-0 side
    float rowEnd = 0.0f;   // the last-row side
    float columnStart = 0.0f;
    float columnEnd = 0.0f;
    float centre = 0.0f;
};

class ILoadBed {
public:
    virtual ~ILoadBed() = default;

    /// The bed's box in its own frame; the stack's cells span its x and z.
    virtual Vector3 LocalMin() const = 0;
    virtual Vector3 LocalMax() const = 0;
    virtual Vector3 WorldPosition() const = 0;
    virtual Quaternion WorldRotation() const = 0;
    virtual LoadBedWalls Walls() const = 0;
    /// While it holds its material (closed, or not tipping), nothing slides in it.
    virtual bool IsMaterialHeld() const = 0;
    /// The tipping part's angle (degrees) and how much of it turns into a slide.
    virtual float TiltDegrees() const = 0;
    virtual float SlideFactor() const = 0;
    /// Where its stack is saved, and the name of its built-in default data among the streaming assets.
    virtual std::filesystem::path SavePath() const = 0;
    virtual std::string DefaultDataName() const = 0;
    /// For log messages.
    virtual std::string Describe() const = 0;
};

} // namespace sitework

/// A shader compiled for the device, one program for each set of keywords that was asked for.
#pragma once

#include "engine_api/rendering/gpu_copy.h"
#include "engine_api/rendering/property_id.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {
class Shader;
}

namespace sitework::engine {

/// One linked program and the uniforms that it reads.
struct GpuProgram {
    struct Uniform {
        PropertyId id;
        int location = -1;
        unsigned type = 0;
        int count = 1;
        int unit = -1; ///< The texture unit of a sampler.
        /// The value the program holds, as its bits, once one was set: a program keeps its values while others are
        /// in use, so the same value is not sent again.
        mutable std::array<std::uint32_t, 16> held{};
        mutable bool holds = false;
    };

    ~GpuProgram();

    /// Makes the program the one that draws, unless the device has it in use already. Every program that draws is
    /// made so here, so the device's own is known without asking it.
    void Use() const;
    /// Forgets which program is in use, after one was made so directly (the driver's release draws with its own).
    static void ForgetInUse();

    int device = 0;
    unsigned name = 0;
    std::vector<Uniform> uniforms;
    /// The unit of the sun's shadow map, if the program samples it.
    int shadowUnit = -1;
};

class GpuShader final : public GpuCopy::Resource {
public:
    /// The binding point of the block that include/frame.glsl declares.
    static constexpr unsigned kFrameBlock = 0;

    /// The program for the keywords whose bits are set, in the order of the shader's list; null if it does not
    /// compile, which is logged once with the file and line.
    static const GpuProgram* Program(const Shader& shader, std::uint32_t keywordBits);
    /// How many sets of keywords of `shader` were compiled for the present device, those that failed too.
    static std::size_t Variants(const Shader& shader);
    /// Called at the end of each frame: on the first frame that compiled nothing after frames that did, asks the
    /// present device's driver to give back what its shader compiler holds, whose working memory would otherwise stay
    /// beside every frame drawn after it. The next program compiled brings the compiler back.
    static void ReleaseCompilerAfterLinking();

private:
    struct Variant {
        std::uint32_t keywordBits = 0;
        std::unique_ptr<GpuProgram> program; ///< Null when it failed.
    };

    std::vector<Variant> variants;
};

} // namespace sitework::engine

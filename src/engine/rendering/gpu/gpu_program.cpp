// A shader compiled for the device, one program for each set of keywords that was asked for.
#include "engine/rendering/gpu/gpu_program.h"

#include "engine/rendering/gpu/gl.h"
#include "engine/rendering/gpu/gpu_device.h"
#include "engine/rendering/gpu/gpu_texture.h"
#include "engine/rendering/shader_source.h"
#include "engine_api/system/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <utility>

namespace sitework::engine {

namespace {

const PropertyId kShadowMap("shadowMap");

/// The program in use on a device. Its name is never taken for another program while it is in use: a program deleted
/// in use lives on until the device leaves it, and the record is forgotten with it.
struct InUse {
    int device = 0;
    unsigned name = 0;
};

InUse& ProgramInUse() {
    static InUse inUse;
    return inUse;
}

/// Lines of a compiler's log begin "0:12(5):" or "ERROR: 0:12:", where 0 is the number of a file of the shader.
std::string NameFilesInLog(const ShaderSource& source, const std::string& log) {
    static const std::regex place(R"((\d+):(\d+)(\(\d+\))?:)");
    std::string named;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, place)) {
            const auto file = static_cast<std::size_t>(std::stoi(match[1]));
            if (file < source.files.size()) {
                line = fmt::format("{}:{}:{}", source.files[file], match[2].str(), match.suffix().str());
            }
        }
        named += "\n  " + line;
    }
    return named;
}

std::string Preamble(const ShaderSource& source, std::uint32_t keywordBits, bool vertex) {
    std::string text = "#version 300 es\n";
    text += vertex ? "#define VERTEX\n" : "#define FRAGMENT\n";
    text += "precision highp float;\nprecision highp int;\nprecision mediump sampler3D;\n"
            "precision mediump sampler2DArray;\nprecision highp sampler2DShadow;\n";
    for (std::size_t i = 0; i < source.keywords.size(); ++i) {
        if (keywordBits & (1u << i)) {
            text += "#define " + source.keywords[i].name.Name() + "\n";
        }
    }
    return text;
}

/// Returns 0 and fills `problem` when it does not compile.
GLuint Compile(GLenum stage, const std::string& preamble, const ShaderSource& source, std::string& problem) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {preamble.c_str(), source.code.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    problem = fmt::format("its {} stage does not compile:{}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                          NameFilesInLog(source, log.c_str()));
    return 0;
}

/// The texture unit of a sampler of that name, one that no other sampler of its program takes. Each name has a unit of
/// its own in every program while there are units enough: a texture that programs drawn one after another sample
/// under one name (the shadow map, the reflections, a material's picture) stays bound from one to the next.
int SamplerUnit(PropertyId name, const std::vector<int>& taken) {
    static std::vector<PropertyId> named; // a unit each, in the order first met
    static const int shared = [] {
        // The units that a release of the driver's memory empties.
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        return std::clamp(units, 1, GpuTexture::kTrackedUnits);
    }();
    const auto free = [&](int unit) { return std::ranges::find(taken, unit) == taken.end(); };
    const auto found = std::ranges::find(named, name);
    if (found != named.end() && free(static_cast<int>(found - named.begin()))) {
        return static_cast<int>(found - named.begin());
    }
    if (found == named.end() && std::ssize(named) < shared) {
        named.push_back(name);
        return static_cast<int>(named.size()) - 1;
    }
    int unit = 0;
    while (!free(unit)) {
        ++unit;
    }
    return unit;
}

void ReadUniforms(GpuProgram& program) {
    GLint count = 0;
    glGetProgramiv(program.name, GL_ACTIVE_UNIFORMS, &count);
    // The samplers' units are set on the program in use; whoever draws next makes its own program the one in use.
    program.Use();
    std::vector<int> units;
    for (GLint i = 0; i < count; ++i) {
        char buffer[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.name, static_cast<GLuint>(i), sizeof(buffer), &length, &size, &type, buffer);
        const GLint location = glGetUniformLocation(program.name, buffer);
        if (location < 0) {
            continue; // in the frame's block
        }
        std::string_view name(buffer, static_cast<std::size_t>(length));
        if (name.ends_with("[0]")) {
            name.remove_suffix(3);
        }
        GpuProgram::Uniform uniform{PropertyId(name), location, type, size};
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_3D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_ARRAY ||
            type == GL_SAMPLER_2D_SHADOW) {
            uniform.unit = SamplerUnit(uniform.id, units);
            units.push_back(uniform.unit);
            glUniform1i(location, uniform.unit);
            if (uniform.id == kShadowMap) {
                program.shadowUnit = uniform.unit;
                continue;
            }
        }
        program.uniforms.push_back(uniform);
    }
}

/// The device whose shader compiler has worked since it was last told to give its memory back, or 0, and whether it
/// worked in the frame now ending.
struct CompilerUse {
    int device = 0;
    bool thisFrame = false;
};

CompilerUse& CompiledOn() {
    static CompilerUse use;
    return use;
}

std::unique_ptr<GpuProgram> Link(const ShaderSource& source, std::uint32_t keywordBits) {
    CompiledOn() = {GpuDevice::Current(), true};
    std::string problem;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, Preamble(source, keywordBits, true), source, problem);
    const GLuint fragment =
        vertex ? Compile(GL_FRAGMENT_SHADER, Preamble(source, keywordBits, false), source, problem) : 0;
    auto program = std::make_unique<GpuProgram>();
    program->device = GpuDevice::Current();
    if (vertex && fragment) {
        program->name = glCreateProgram();
        glAttachShader(program->name, vertex);
        glAttachShader(program->name, fragment);
        glLinkProgram(program->name);
        GLint linked = GL_FALSE;
        glGetProgramiv(program->name, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            char log[1024] = {};
            glGetProgramInfoLog(program->name, sizeof(log), nullptr, log);
            problem = fmt::format("it does not link: {}", log);
        }
        // A stage held by its program keeps its compiled form in the driver for as long as the program lives.
        glDetachShader(program->name, vertex);
        glDetachShader(program->name, fragment);
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!problem.empty()) {
        std::string keywords;
        for (std::size_t i = 0; i < source.keywords.size(); ++i) {
            if (keywordBits & (1u << i)) {
                keywords += " " + source.keywords[i].name.Name();
            }
        }
        Log::Error("The shader {}{} cannot be used: {}", source.files.front(),
                   keywords.empty() ? "" : " (with" + keywords + ")", problem);
        return nullptr;
    }
    const GLuint block = glGetUniformBlockIndex(program->name, "Frame");
    if (block != GL_INVALID_INDEX) {
        glUniformBlockBinding(program->name, block, GpuShader::kFrameBlock);
    }
    ReadUniforms(*program);
    return program;
}

} // namespace

GpuProgram::~GpuProgram() {
    if (name != 0 && device == GpuDevice::Current()) {
        glDeleteProgram(name);
        if (const InUse& inUse = ProgramInUse(); inUse.device == device && inUse.name == name) {
            ForgetInUse();
        }
    }
}

void GpuProgram::Use() const {
    InUse& inUse = ProgramInUse();
    // A program is only ever asked for on the device that it was made on.
    if (inUse.name == name && inUse.device == device) {
        return;
    }
    glUseProgram(name);
    GpuDevice::CountChange();
    inUse = {device, name};
}

void GpuProgram::ForgetInUse() {
    ProgramInUse() = {};
}

const GpuProgram* GpuShader::Program(const Shader& shader, std::uint32_t keywordBits) {
    GpuShader& copy = shader.Gpu().On<GpuShader>(GpuDevice::Current());
    for (const Variant& variant : copy.variants) {
        if (variant.keywordBits == keywordBits) {
            return variant.program.get();
        }
    }
    return copy.variants.emplace_back(Variant{keywordBits, Link(shader.Source(), keywordBits)}).program.get();
}

void GpuShader::ReleaseCompilerAfterLinking() {
    CompilerUse& use = CompiledOn();
    if (std::exchange(use.thisFrame, false)) {
        // A run of frames that each compile, as the warm-up at start, keeps the compiler until the run is over.
        return;
    }
    if (use.device != 0 && use.device == GpuDevice::Current()) {
        glReleaseShaderCompiler();
        use.device = 0;
    }
}

std::size_t GpuShader::Variants(const Shader& shader) {
    return shader.Gpu().On<GpuShader>(GpuDevice::Current()).variants.size();
}

} // namespace sitework::engine

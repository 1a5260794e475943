// A shader file with its includes filled in and its `#pragma` lines understood.
#include "engine/rendering/shader_source.h"

#include "engine_api/resources/content_node.h"
#include "engine_api/resources/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace sitework::engine {

namespace {

/// The words of one line, and where it stands.
struct Directive {
    // Each read takes words off this stream, so the order of calls decides which word means what.
    std::istringstream words;
    std::string_view file;
    int line;

    [[noreturn]] void Fail(std::string_view problem) const { throw ContentError(file, line, problem); }

    // A word in quotes comes back without them and may hold spaces. At the end of the line the
    // result is an empty string.
    std::string Next() {
        std::string word;
        words >> std::quoted(word);
        return word;
    }

    template <class T>
    T Choose(std::initializer_list<std::pair<std::string_view, T>> choices) {
        // A missing word matches none of the names either, so it fails like a wrong one.
        const std::string word = Next();
        for (const auto& [name, value] : choices) {
            if (name == word) {
                return value;
            }
        }
        Fail(fmt::format("'{}' is not a value of this pragma", word));
    }

    bool Switch() { return Choose<bool>({{"on", true}, {"off", false}}); }
};

void ReadDefault(Directive& directive, MaterialPropertyBlock& defaults) {
    const PropertyId id = directive.Next();
    // Reading stops at the end of the line or at the first word that is not a number. `default
    // tint 1 0.5 0 1` gives four numbers and so a vector, `default gloss 0.5` gives a float, and
    // two or three numbers fail.
    const std::vector<float> numbers{std::istream_iterator<float>(directive.words), {}};
    if (numbers.size() == 1) {
        defaults.SetFloat(id, numbers[0]);
    } else if (numbers.size() == 4) {
        defaults.SetVector(id, {numbers[0], numbers[1], numbers[2], numbers[3]});
    } else {
        directive.Fail("a default is a name with one number or four");
    }
}

void ReadPragma(Directive& directive, ShaderSource& source) {
    const std::string name = directive.Next();
    if (name == "queue") {
        source.queue = directive.Choose<int>({{"background", RenderQueue::kBackground},
                                              {"geometry", RenderQueue::kGeometry},
                                              {"alpha_test", RenderQueue::kAlphaTest},
                                              {"transparent", RenderQueue::kTransparent},
                                              {"overlay", RenderQueue::kOverlay}});
    } else if (name == "blend") {
        using enum BlendMode;
        source.state.blend = directive.Choose<BlendMode>({{"off", Off}, {"alpha", Alpha}, {"additive", Additive}});
    } else if (name == "cull") {
        using enum CullMode;
        source.state.cull = directive.Choose<CullMode>({{"back", Back}, {"front", Front}, {"off", Off}});
    } else if (name == "depth_write") {
        source.state.depthWrite = directive.Switch();
    } else if (name == "depth_test") {
        source.state.depthTest = directive.Switch();
    } else if (name == "keyword") {
        // Braces make the two reads run from left to right, the name before the property, which
        // call parentheses would not promise. The place in this list is the keyword's bit in
        // VariantBits: the third one declared is 1 << 2 = 4.
        source.keywords.push_back({directive.Next(), directive.Next()});
    } else if (name == "instance_vector") {
        source.instanceVector = directive.Next();
    } else if (name == "default") {
        ReadDefault(directive, source.defaults);
    } else {
        directive.Fail(fmt::format("there is no pragma '{}'", name));
    }
}

void AppendFile(ShaderSource& source, const std::string& name, std::string_view text);

/// A file counts once however often it is included, which also ends circles.
void ReadInclude(Directive& directive, ShaderSource& source) {
    // Names start from `shaders/` and not from the including file's folder, so the same include
    // has the same name wherever it is written, and the search below can find it.
    const std::string name = "shaders/" + directive.Next();
    if (std::find(source.files.begin(), source.files.end(), name) != source.files.end()) {
        return;
    }
    const auto file = Resources::FindFile(name);
    if (!file) {
        directive.Fail(fmt::format("there is no file '{}'", name));
    }
    AppendFile(source, name, ReadShaderFile(*file));
}

void AppendFile(ShaderSource& source, const std::string& name, std::string_view text) {
    // The index that the name is about to get in `files`, which is also the number that the
    // `#line` directives give this file.
    const std::size_t fileNumber = source.files.size();
    // Entered before any line is read, so that an include further down that leads back to this
    // file finds it already listed.
    source.files.push_back(name);
    source.code += fmt::format("#line 1 {}\n", fileNumber);
    std::istringstream lines{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        Directive directive{std::istringstream(line), name, ++lineNumber};
        const std::string first = directive.Next();
        if (first == "#pragma") {
            ReadPragma(directive, source);
            line.clear();
        } else if (first == "#include") {
            ReadInclude(directive, source);
            line = fmt::format("#line {} {}", lineNumber + 1, fileNumber);
        }
        source.code += line + '\n';
    }
}

} // namespace

ShaderSource ShaderSource::Parse(std::string name, std::string_view text) {
    ShaderSource source;
    AppendFile(source, name, text);
    return source;
}

// Binary mode leaves line endings as they are. A carriage return counts as white space when words
// are read, so directives come out the same.
std::string ReadShaderFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error(fmt::format("{} cannot be opened", file.string()));
    }
    return {std::istreambuf_iterator<char>(stream), {}};
}

} // namespace sitework::engine

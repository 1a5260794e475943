// A value in a content file, which knows its file and line so that every complaint can name them.
#include "engine_api/resources/content_node.h"

#include "engine/system/build_info.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace sitework {

/// Turns one YAML document into content nodes.
class ContentParser {
public:
    explicit ContentParser(std::string fileName) : file(std::make_shared<const std::string>(std::move(fileName))) {}

    ContentNode Parse(const std::string& text) {
        nodeBudget = kBaseNodes + kNodesPerByte * text.size();
        return Convert(Load(text), 1);
    }

    static std::optional<std::string> ReadText(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return stream ? std::optional(std::move(text).str()) : std::nullopt;
    }

private:
    /// Deeper than any honest file; reached by an alias or a constant that contains itself.
    static constexpr int kMaxDepth = 100;
    /// Values that a file may come to once its aliases and constants stand where they are used. An honest file
    /// takes a few bytes for each of its values; only aliases of aliases multiply them beyond this.
    static constexpr std::size_t kBaseNodes = 100'000;
    static constexpr std::size_t kNodesPerByte = 16;

    YAML::Node Load(const std::string& text) const {
        try {
            return YAML::Load(text);
        } catch (const YAML::Exception& error) {
            throw ContentError(*file, error.mark.line + 1, error.msg);
        }
    }

    ContentNode Convert(const YAML::Node& source, int fallbackLine) {
        ContentNode node;
        node.file = file;
        node.line = source.IsNull() ? fallbackLine : source.Mark().line + 1;
        if (++depth > kMaxDepth) {
            node.Fail("this value contains itself");
        }
        if (++nodes > nodeBudget) {
            node.Fail(fmt::format("the file comes to more than {} values with its aliases in place", nodeBudget));
        }
        if (source.IsScalar()) {
            node.kind = ContentNode::Kind::Scalar;
            node.text = source.Scalar();
            if (node.text.starts_with('$') && source.Tag() == "?") { // not when quoted
                node = Constant(node);
            }
        } else if (source.IsSequence()) {
            node.kind = ContentNode::Kind::List;
            for (const YAML::Node& item : source) {
                node.children.push_back(Convert(item, node.line));
            }
        } else if (source.IsMap()) {
            ConvertEntries(source, node);
        }
        --depth;
        return node;
    }

    void ConvertEntries(const YAML::Node& source, ContentNode& map) {
        map.kind = ContentNode::Kind::Map;
        for (const auto& pair : source) {
            const int keyLine = pair.first.Mark().line + 1;
            ContentNode entry = Convert(pair.second, keyLine);
            entry.key = pair.first.Scalar();
            entry.line = keyLine;
            if (map.Find(entry.key)) {
                entry.Fail(fmt::format("'{}' is given twice", entry.key));
            }
            map.children.push_back(std::move(entry));
        }
    }

    /// The value of `$file.name.inner`, standing at the place where it is used.
    ContentNode Constant(const ContentNode& use) {
        std::istringstream names(use.text.substr(1));
        std::string name;
        std::getline(names, name, '.');
        YAML::Node value = ConstantsFile(name);
        while (std::getline(names, name, '.')) {
            const YAML::Node inner = value.IsMap() ? std::as_const(value)[name] : YAML::Node();
            if (!inner || inner.IsNull()) {
                use.Fail(fmt::format("unknown constant '{}'", use.text));
            }
            value.reset(inner);
        }
        ContentNode node = Convert(value, use.line);
        PlaceAt(node, use.line);
        return node;
    }

    static void PlaceAt(ContentNode& node, int line) {
        node.line = line;
        for (ContentNode& child : node.children) {
            PlaceAt(child, line);
        }
    }

    /// Parsed once for each thread, since the library's nodes cannot be shared between threads.
    static YAML::Node ConstantsFile(const std::string& name) {
        thread_local std::map<std::string, YAML::Node> files;
        if (!files.contains(name)) {
            const std::filesystem::path path = engine::build_info::ContentDirectory() / "constants" / (name + ".yaml");
            files.emplace(name, ContentParser(path).Load(ReadText(path).value_or("")));
        }
        return files.at(name);
    }

    std::shared_ptr<const std::string> file;
    int depth = 0;
    std::size_t nodes = 0;
    std::size_t nodeBudget = kBaseNodes;
};

ContentError::ContentError(std::string_view file, int line, std::string_view problem)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, problem)) {}

ContentNode ContentNode::ParseFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = ContentParser::ReadText(file);
    if (!text) {
        throw ContentError(file.string(), 1, "the file cannot be read");
    }
    return ContentParser(file).Parse(*text);
}

ContentNode ContentNode::Parse(std::string_view text, std::string fileName) {
    return ContentParser(std::move(fileName)).Parse(std::string(text));
}

const std::string& ContentNode::File() const {
    static const std::string kNoFile;
    return file ? *file : kNoFile;
}

const std::string& ContentNode::Text() const {
    if (IsList() || IsMap()) {
        Fail("a single value is expected here");
    }
    return text;
}

std::span<const ContentNode> ContentNode::Items() const {
    if (IsScalar() || IsMap()) {
        Fail("a list is expected here");
    }
    return children;
}

std::span<const ContentNode> ContentNode::Entries() const {
    if (IsScalar() || IsList()) {
        Fail("a map of 'name: value' is expected here");
    }
    return children;
}

const ContentNode* ContentNode::Find(std::string_view name) const {
    const auto entries = Entries();
    const auto entry = std::ranges::find(entries, name, &ContentNode::key);
    return entry == entries.end() ? nullptr : &*entry;
}

const ContentNode& ContentNode::operator[](std::string_view name) const {
    const ContentNode* entry = Find(name);
    if (!entry) {
        Fail(fmt::format("'{}' is missing", name));
    }
    return *entry;
}

void ContentNode::ExpectKeys(std::initializer_list<std::string_view> known) const {
    for (const ContentNode& entry : Entries()) {
        if (std::ranges::find(known, entry.key) == known.end()) {
            entry.Fail(fmt::format("unknown field '{}' (known: {})", entry.key, fmt::join(known, ", ")));
        }
    }
}

void ContentNode::Fail(std::string_view problem) const {
    throw ContentError(File(), line, problem);
}

} // namespace sitework

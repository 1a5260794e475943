/// A value in a content file, which knows its file and line so that every complaint can name them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

/// Something is wrong with a content file. The message begins "file:line: ".
class ContentError : public std::runtime_error {
public:
    ContentError(std::string_view file, int line, std::string_view problem);
};

/// A content file comes to tens of thousands of values, which are kept while the game runs: a value is 56 bytes. Its
/// key and file name stand once for the whole game, as content uses few of either, and it holds either its text or
/// its children, never both.
class ContentNode {
public:
    enum class Kind : std::uint8_t { Empty, Scalar, List, Map };

    ContentNode() noexcept;
    ContentNode(const ContentNode& other);
    ContentNode(ContentNode&& other) noexcept;
    ContentNode& operator=(const ContentNode& other);
    ContentNode& operator=(ContentNode&& other) noexcept;
    ~ContentNode();

    /// Parses YAML, with `$file.name` constants filled in. Throws `ContentError`. Needs no engine.
    static ContentNode ParseFile(const std::filesystem::path& file);
    static ContentNode Parse(std::string_view text, std::string fileName);

    bool IsEmpty() const { return kind == Kind::Empty; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    /// The key that this value stands under in its map.
    const std::string& Key() const { return *key; }
    const std::string& File() const { return *file; }
    int Line() const { return line; }

    // Each of these fails when the value is of another kind. An empty value passes as "", [] or {}.
    const std::string& Text() const;
    std::span<const ContentNode> Items() const;
    std::span<const ContentNode> Entries() const;

    /// The entry under `name`, or null.
    const ContentNode* Find(std::string_view name) const;
    /// The entry under `name`, which must be there.
    const ContentNode& operator[](std::string_view name) const;
    /// Fails on the first entry whose key is none of these.
    void ExpectKeys(std::initializer_list<std::string_view> known) const;

    /// The value as any type that a field may have. Defined in field_table.h.
    template <class T>
    T As() const;
    template <class T>
    T Get(std::string_view name, T fallback) const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    friend class ContentParser;

    bool HoldsChildren() const { return kind == Kind::List || kind == Kind::Map; }
    /// Makes the node a list or a map, with no children yet.
    void BecomeParent(Kind parent);
    void SetText(std::string value);
    void Release() noexcept;

    Kind kind = Kind::Empty;
    int line = 0;
    /// Both stand in the game's table of names, which never lets one go.
    const std::string* key;
    const std::string* file;
    union {
        std::string text;                  // for an empty value or a single one
        std::vector<ContentNode> children; // for a list or a map
    };
};

} // namespace sitework

/// A fresh folder that is removed again, with all in it.
#pragma once

#include <filesystem>
#include <string_view>

namespace sitework::test {

class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

    /// Writes a file, making the folders on its way, and returns its full path.
    std::filesystem::path Write(const std::filesystem::path& relativePath, std::string_view contents) const;

private:
    std::filesystem::path path;
};

} // namespace sitework::test

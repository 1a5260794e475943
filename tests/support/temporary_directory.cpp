/*
 * Makes a uniquely named folder under the system's temporary one and deletes it on destruction.
 */
#include "support/temporary_directory.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace sitework::test {

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = std::filesystem::temp_directory_path() / "sitework-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
    }
    // mkdtemp has replaced the X's in `pattern` itself, so it now holds the real name.
    path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TemporaryDirectory::Write(const std::filesystem::path& relativePath,
                                                std::string_view contents) const {
    const std::filesystem::path file = path / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

} // namespace sitework::test

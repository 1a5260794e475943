/// A hold on a folder that only one process at a time can have: the game takes its data folder with it, so that a
/// second game started on the same folder cannot write over the saves of the first.
#pragma once

#include <filesystem>

namespace sitework {

class FolderLock {
public:
    /// Holds `folder` through a lock file in it, made if it is missing. Another process's hold on it makes `Held`
    /// false; a folder that cannot hold the file (a read-only one) is no one's, and counts as held, and so does no
    /// folder at all.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// False only when another process holds the folder.
    bool Held() const { return !takenElsewhere; }

    static constexpr const char* kFileName = ".lock";

private:
    int descriptor = -1;
    bool takenElsewhere = false;
};

} // namespace sitework

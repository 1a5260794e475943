// Takes a folder for one process through an advisory lock on a file in it, which the system lets go when the process
// ends, however it ends.
#include "foundation/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sitework {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    descriptor = ::open((folder / kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        takenElsewhere = errno == EWOULDBLOCK;
        ::close(descriptor);
        descriptor = -1;
    }
}

FolderLock::~FolderLock() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

} // namespace sitework

// What a player is told when the game's files cannot be written.
#include "data/save/file_failure_text.h"

#include "data/localization/localization.h"
#include "engine_api/system/application.h"
#include "foundation/io/system_io_error.h"
#include "texts/menus.h"

#include <cerrno>

namespace sitework {

// Turns a caught exception into words for the player: the error code is taken out of it, the code
// is sorted into a kind, and the kind picks a localized text. Codes of categories other than the
// generic and system ones become `Other` before the switch, since their numbers need not be
// `errno` values. An exception that carries no code ends at the general text too.
FileFailure ClassifyFileFailure(std::error_code code) {
    if (!code || (code.category() != std::generic_category() && code.category() != std::system_category())) {
        return FileFailure::Other;
    }
    switch (code.value()) {
    case ENOSPC:
    case EDQUOT: return FileFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR: return FileFailure::FolderRefused;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return FileFailure::InUse;
    default: return FileFailure::Other;
    }
}

std::error_code FileFailureCode(const std::exception& error) {
    if (const auto* io = dynamic_cast<const IoError*>(&error)) {
        return SystemAnswer(*io);
    }
    // Tried after `IoError`, whose code comes from `SystemAnswer`. An exception of neither type
    // gives an empty code, which counts as `Other`.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return system->code();
    }
    return {};
}

std::string FileFailureReason(const std::exception& error) {
    switch (ClassifyFileFailure(FileFailureCode(error))) {
    case FileFailure::DiskFull: return Localization::GetText(text::kFileFailureDiskFull);
    case FileFailure::FolderRefused: return Localization::GetText(text::kFileFailureFolderRefused);
    case FileFailure::InUse: return Localization::GetText(text::kFileFailureInUse);
    case FileFailure::Other: break;
    }
    return Localization::GetText(text::kFileFailureOther);
}

std::string WithDataFolder(const std::string& message) {
    return message + "\n" +
           Localization::Format(text::kFileFailureDataFolder, Application::PersistentDataPath().string());
}

} // namespace sitework

/// What a player is told when the game's files cannot be written: what happened in plain words, and where the data
/// folder is. The system's own words and the file names go to the log alone.
#pragma once

#include <exception>
#include <string>
#include <system_error>

namespace sitework {

enum class FileFailure {
    DiskFull,
    FolderRefused,
    InUse,
    Other,
};

/// The kind of what the system answered; a code it did not give counts as `Other`.
FileFailure ClassifyFileFailure(std::error_code code);
/// The answer that a failure carries, when it carries one.
std::error_code FileFailureCode(const std::exception& error);

/// The reason in the player's words, such as "the disk is full", to go after a colon.
std::string FileFailureReason(const std::exception& error);
/// The message with the line that says where the data folder is under it.
std::string WithDataFolder(const std::string& message);

} // namespace sitework

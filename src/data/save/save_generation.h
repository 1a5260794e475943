/// The files of one save of a slot, switched to together: the career save, the ground of its load beds and its
/// ground tiles, so that a kill or a full disk leaves the previous set or the new one and never a mix.
#pragma once

#include "foundation/io/bytes.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace sitework {

/// The files of a set are files of the slot's folder itself. Each is first written whole beside its place, under its
/// name and `.next`. Once all are there, the list of their names is written as the slot's `generation.commit` file:
/// from that moment the new set holds. Then each file takes its place and the list goes. Reading a slot first
/// finishes a switch that a list stands for, and drops the `.next` files of a save that never reached its list. The
/// files keep their own names and bytes.
///
/// Main thread only; one at a time. While one is open, `WriteFile` adds to it.
class SaveGeneration {
public:
    static constexpr std::string_view kNextSuffix = ".next";
    static constexpr std::string_view kCommitFile = "generation.commit";

    explicit SaveGeneration(std::filesystem::path folder);
    SaveGeneration(const SaveGeneration&) = delete;
    SaveGeneration& operator=(const SaveGeneration&) = delete;
    /// Without `Commit`, what was written goes and the previous set stays.
    ~SaveGeneration();

    /// Writes the file, one of the folder's own, as part of the new set. Throws an `IoError` when it cannot be written;
    /// the set is then spoilt and `Commit` refuses it.
    void Write(const std::filesystem::path& path, ByteSpan bytes);

    /// Switches to the new set. Throws an `IoError`, with the previous set in place, when a file could not be
    /// written or the list cannot be; once the list is written the switch is finished here or on the next read.
    void Commit();

    /// The open set that a file of its folder belongs to; else, and for a file below the folder, the file is written
    /// at once, atomically.
    static void WriteFile(const std::filesystem::path& path, ByteSpan bytes);

    /// Finishes or drops what a save cut short left in the folder. Never throws; trouble is logged.
    static void Recover(const std::filesystem::path& folder);

private:
    void Discard() noexcept;

    std::filesystem::path folder;
    std::vector<std::filesystem::path> written;
    bool spoilt = false;
    /// What the system answered to the first write that failed.
    std::error_code spoiltBy;
    bool committed = false;
};

} // namespace sitework

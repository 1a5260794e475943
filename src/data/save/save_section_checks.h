/// How each section of a save is decoded, registered by the owner of its records, so that a save is known to be
/// understood whole before any of it reaches the game.
#pragma once

#include "data/datafile/data_file_section.h"
#include "data/save/save_section.h"

#include <fmt/format.h>

namespace sitework {

class SaveDocument;

class SaveSectionChecks {
public:
    /// Decodes the values of a section and throws a `FormatError` when one is not understood.
    using Check = void (*)(const DataFileSection& section);

    /// One check a section; registered once, at start-up (`SITEWORK_REGISTER`). Gives true.
    static bool Register(SaveSection section, Check check);

    /// Runs the check of every section that has one; throws a `FormatError` that names the first section that fails.
    static void CheckAll(const SaveDocument& document);

    /// A check for a section of one value of type `T`.
    template <class T>
    static void First(const DataFileSection& section) {
        if (const DataFileEntry* entry = section.GetEntry(0)) {
            Whole<T>(*entry);
        }
    }

    /// A check for a section of values of type `T`, one an entry.
    template <class T>
    static void Each(const DataFileSection& section) {
        for (std::size_t i = 0; i < section.Count(); ++i) {
            Whole<T>(*section.GetEntry(i));
        }
    }

    /// Decodes one value in its file's version, which must take every byte of it: a value read in a layout that is
    /// not its own, as a damaged version in the header makes it, leaves bytes over or runs short.
    template <class T>
    static T Whole(const DataFileEntry& entry) {
        const Bytes bytes = entry.GetValueBytes();
        BinaryReader reader(bytes, entry.GetPayload().version);
        T value = reader.ReadObject<T>();
        if (reader.Remaining() != 0) {
            throw FormatError(fmt::format("{} bytes of a value are left over", reader.Remaining()));
        }
        return value;
    }
};

} // namespace sitework

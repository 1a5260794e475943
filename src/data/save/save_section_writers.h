/// Each manager that keeps state in the save registers the writer of its own section here.
#pragma once

#include "data/save/save_section.h"
#include "engine_api/objects/subscription.h"

#include <functional>

namespace sitework {

class DataFileSection;

/// Main thread only.
class SaveSectionWriters {
public:
    using Writer = std::function<void(DataFileSection& section)>;

    /// One writer a section: a later one takes the place of the earlier. It writes until the result is dropped.
    static Subscription Register(SaveSection section, Writer writer);
    static bool Has(SaveSection section);
    /// Runs the section's writer, if there is one.
    static void Write(SaveSection section, DataFileSection& target);
};

} // namespace sitework

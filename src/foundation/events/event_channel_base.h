/// What all event channels have in common, so that the directory can list them and clear them.
#pragma once

#include <string>
#include <string_view>

namespace sitework {

class EventChannelBase {
public:
    /// Registers with the directory, which keeps the channel until it is destroyed.
    explicit EventChannelBase(std::string_view name);
    virtual ~EventChannelBase();
    EventChannelBase(const EventChannelBase&) = delete;
    EventChannelBase& operator=(const EventChannelBase&) = delete;

    /// Drops every handler.
    virtual void Clear() = 0;

    /// For messages only.
    const std::string& Name() const { return name; }

protected:
    /// The directory exists for the running engine, so that the engine's end drops every handler with it.
    static void EnsureDirectory();

private:
    std::string name;
};

} // namespace sitework

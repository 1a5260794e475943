// What all event channels have in common, so that the directory can list them and clear them.
#include "foundation/events/event_channel_base.h"

#include "foundation/events/event_channel.h"
#include "foundation/events/event_channel_directory.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace sitework {

// Keeps each channel in the directory's list from construction to destruction, so that one call
// can clear them all. Only the address is stored here, since Clear is still pure while the base is
// being built. The helpers below serve messages: they turn a failure or a list of types into text.
EventChannelBase::EventChannelBase(std::string_view name) : name(name) {
    EventChannelDirectory::Register(*this);
}

EventChannelBase::~EventChannelBase() {
    EventChannelDirectory::Unregister(*this);
}

void EventChannelBase::EnsureDirectory() {
    // Making the directory clears every channel, so this must run before a handler is stored, or
    // that handler is lost.
    if (!EventChannelDirectory::Exists()) {
        EventChannelDirectory::Instance();
    }
}

std::string detail::DescribeFailure(const std::exception_ptr& failure) {
    try {
        // Rethrowing brings back the exception's type for the handlers below; the pointer must not
        // be null.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception of no known type";
    }
}

const Object* detail::AsObject(const Ref<Trackable>& sender) {
    return dynamic_cast<const Object*>(sender.Get());
}

std::string detail::TypeNames(std::span<const std::type_info* const> types) {
    std::string names;
    for (const std::type_info* type : types) {
        names += names.empty() ? "" : ", ";
        int status = 0;
        // The demangler allocates with malloc, so the text is released with free.
        const std::unique_ptr<char, decltype(&std::free)> readable(
            abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
        names += status == 0 && readable ? readable.get() : type->name();
    }
    return names;
}

} // namespace sitework

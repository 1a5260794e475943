/// What the game's web requests go through: a text posted and its answer read back, and a file sent as a form
/// upload. The deployed game puts its transport in; without one nothing is sent.
#pragma once

#include "engine_api/objects/delegate.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sitework {

/// A request that timed out, could not connect or was answered with a server error.
class WebRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IWebTransport {
public:
    /// The content type of a text posted as a form's fields (`code=...`).
    static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded; charset=utf-8";

    virtual ~IWebTransport() = default;

    /// Posts `body` (UTF-8) and waits, at most `timeoutMs`, for the whole answer in the character set it declares.
    /// Throws `WebRequestError` when the request fails.
    virtual std::string PostText(std::string_view url, std::string_view body, std::string_view contentType,
                                 int timeoutMs) = 0;
    /// Starts sending the file with a form value; `onDone` runs once with whether it arrived.
    virtual void StartUpload(std::string_view url, const std::filesystem::path& file, std::string_view formValue,
                             Delegate<void(bool)> onDone) = 0;
};

} // namespace sitework

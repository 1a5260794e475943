/// Posts one file, or several one after the other, as a multipart form to an address: the form carries the game's
/// name, the value text and the file under the field `file`, labelled with its media type. Nothing is sent to an
/// empty address. The completion runs once on the main thread; a file that is missing or empty is not sent and
/// completes with false, so a list's results always line up with its files.
///
///     FileUpload::Run(path, ServiceSettings::Get(ServiceSettings::kBenchmarkAddressKey), "benchmark",
///                     [](bool sent) { ... });
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class FileUpload {
public:
    static constexpr std::string_view kSourceField = "source";
    static constexpr std::string_view kSourceValue = "sitework";
    static constexpr std::string_view kValueField = "value";
    static constexpr std::string_view kFileField = "file";

    static void Run(const std::filesystem::path& file, std::string_view address, std::string_view value,
                    std::function<void(bool sent)> done = {});
    static void RunList(std::vector<std::filesystem::path> files, std::string_view address, std::string_view value,
                        std::function<void(std::vector<bool> sent)> done = {});
};

} // namespace sitework

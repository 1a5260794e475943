// Posts one file, or several one after the other, as a multipart form to an address: the form carries the game's name,
// the value text and the file under the field `file`, labelled with its media type.
#include "services/web/file_upload.h"

#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "services/service_settings.h"
#include "services/web/media_type_table.h"
#include "services/web/web_client.h"

#include <memory>

namespace sitework {

namespace {

/// The request of one file; none when the file is missing or empty.
std::optional<WebRequest> BuildUpload(const std::filesystem::path& file, std::string_view address,
                                      std::string_view value) {
    Bytes bytes;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::Error("the upload of {} found no such file", file.string());
        return std::nullopt;
    }
    try {
        bytes = ReadFile(file);
    } catch (const IoError& readError) {
        Log::Error("the upload could not read its file: {}", readError.what());
    }
    if (bytes.empty()) {
        Log::Error("the upload of {} has nothing to send", file.string());
        return std::nullopt;
    }
    const std::string name = file.filename().string();
    Log::Info("uploading {}", name);
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = std::string(address);
    request.trustedCertificate = ServiceSettings::TrustedCertificate();
    request.fields = {{std::string(FileUpload::kSourceField), std::string(FileUpload::kSourceValue)},
                      {std::string(FileUpload::kValueField), std::string(value)}};
    request.files.push_back(
        {std::string(FileUpload::kFileField), name, std::string(MediaTypeTable::ForFileName(name)), std::move(bytes)});
    return request;
}

/// The files of a list that are still to go, and what the sent ones gave.
struct ListUpload {
    std::vector<std::filesystem::path> files;
    std::string address;
    std::string value;
    std::function<void(std::vector<bool>)> done;
    std::vector<bool> results;
};

void SendNext(std::shared_ptr<ListUpload> list) {
    if (list->results.size() == list->files.size()) {
        if (list->done) {
            list->done(std::move(list->results));
        }
        return;
    }
    FileUpload::Run(list->files[list->results.size()], list->address, list->value, [list](bool sent) {
        list->results.push_back(sent);
        SendNext(list);
    });
}

} // namespace

void FileUpload::Run(const std::filesystem::path& file, std::string_view address, std::string_view value,
                     std::function<void(bool)> done) {
    std::optional<WebRequest> request;
    if (address.empty()) {
        Log::Info("no address is set to upload {} to", file.filename().string());
    } else {
        request = BuildUpload(file, address, value);
    }
    if (!request) {
        // Nothing to send: still completed, so that the caller never waits for ever.
        if (done) {
            done(false);
        }
        return;
    }
    WebClient::Start(std::move(*request),
                     [done = std::move(done), name = file.filename().string()](WebResponse& response) {
                         if (response.Succeeded()) {
                             Log::Info("{} uploaded", name);
                         } else {
                             Log::Warning("the upload of {} failed: {}", name, response.error);
                         }
                         if (done) {
                             done(response.Succeeded());
                         }
                     });
}

void FileUpload::RunList(std::vector<std::filesystem::path> files, std::string_view address, std::string_view value,
                         std::function<void(std::vector<bool>)> done) {
    auto list = std::make_shared<ListUpload>(
        ListUpload{std::move(files), std::string(address), std::string(value), std::move(done), {}});
    SendNext(std::move(list));
}

} // namespace sitework

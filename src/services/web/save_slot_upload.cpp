// Sends a slot's save to the game's transfer service under a six-character code that the player typed, once the service
// has accepted the code; a completed upload is confirmed with a short notice, and a sending that stops on the way is
// told with its reason.
#include "services/web/save_slot_upload.h"

#include "data/localization/localization.h"
#include "data/localization/text_id.h"
#include "data/save/save_slot_paths.h"
#include "engine_api/system/application.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/io/whole_file.h"
#include "foundation/tasks/task_library_host.h"
#include "services/web/transfer_code.h"
#include "texts/services.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

namespace sitework {

namespace {
/// The transport that sends a slot, and the addresses that it sends to.
struct UploadSetup {
    std::shared_ptr<IWebTransport> transport;
    SaveSlotUploadSettings settings;
};
EngineStatic<UploadSetup> setup;

/// Whether the service at the address accepts the code; throws `WebRequestError` when it cannot be asked. Any thread.
TextId AskService(IWebTransport& transport, const std::string& address, std::string_view code) {
    const std::string body = fmt::format("{}{}", TransferCode::kRequestPrefix, code);
    return transport.PostText(address, body, IWebTransport::kFormContentType, SaveSlotUpload::kTimeoutMs) ==
                   SaveSlotUpload::kAcceptance
               ? TextId::None
               : text::kTransferCodeRefused;
}
} // namespace

void SaveSlotUpload::SetTransport(std::shared_ptr<IWebTransport> transport) {
    setup->transport = std::move(transport);
}

void SaveSlotUpload::SetSettings(SaveSlotUploadSettings settings) {
    setup->settings = std::move(settings);
}

const SaveSlotUploadSettings& SaveSlotUpload::GetSettings() {
    return setup->settings;
}

std::filesystem::path SaveSlotUpload::UploadFilePath(std::string_view code) {
    return Application::TemporaryCachePath() / fmt::format("{}{}{}", kUploadFilePrefix, code, kSaveExtension);
}

bool SaveSlotUpload::VerifyCode(std::string_view code) {
    return CodeRefusal(code) == TextId::None;
}

TextId SaveSlotUpload::RefusalUnasked(std::string_view code) {
    // The code goes into the request and, once accepted, into a file name: nothing but letters and digits.
    if (!TransferCode::IsValid(code)) {
        return text::kTransferCodeMalformed;
    }
    if (!setup->transport || setup->settings.verificationAddress.empty()) {
        Log::Info("no transfer service is set up to verify a code");
        return text::kTransferNoService;
    }
    return TextId::None;
}

TextId SaveSlotUpload::CodeRefusal(std::string_view code) {
    if (const TextId refusal = RefusalUnasked(code); refusal != TextId::None) {
        return refusal;
    }
    return AskService(*setup->transport, setup->settings.verificationAddress, code);
}

void SaveSlotUpload::SendSlotWithCode(int slot, std::string_view code) {
    // A malformed code, or no service to ask, is refused before anything goes out.
    if (const TextId refusal = RefusalUnasked(code); refusal != TextId::None) {
        TellNotSent(refusal);
        return;
    }
    // The service is asked on the worker pool, so that one that answers slowly, or not at all until the time-out,
    // leaves the game running; the sending goes on in the frame that has its answer. A failed request is told, not
    // thrown into the button that asked.
    TaskLibraryHost::RunInBackground<TextId>(
        [transport = setup->transport, address = setup->settings.verificationAddress, code = std::string(code)] {
            try {
                return AskService(*transport, address, code);
            } catch (const WebRequestError& error) {
                Log::Warning("the transfer service could not verify the code: {}", error.what());
                return text::kTransferUnreachable;
            }
        },
        [slot, code = std::string(code)](ResultTask<TextId>& task) {
            const TextId refusal = task.IsFailed() ? text::kTransferUnreachable : task.Result();
            if (refusal != TextId::None) {
                TellNotSent(refusal);
                return;
            }
            SendVerified(slot, code);
        });
}

void SaveSlotUpload::SendVerified(int slot, std::string_view code) {
    // The slot's file as it stands on disk; a slot never saved sends nothing.
    const std::filesystem::path saved = SaveSlotPaths::SaveFile(slot);
    const Bytes bytes = std::filesystem::is_regular_file(saved) ? ReadFile(saved) : Bytes{};
    if (bytes.empty()) {
        TellNotSent(text::kTransferNoSave);
        return;
    }
    const std::filesystem::path file = UploadFilePath(code);
    WriteFileAtomically(file, bytes);
    if (std::filesystem::is_regular_file(file) && setup->transport) {
        setup->transport->StartUpload(setup->settings.uploadAddress, file, kFormValue,
                                      {&SaveSlotUpload::OnCodeUploadDone});
    }
}

void SaveSlotUpload::OnCodeUploadDone(bool success) {
    if (success) {
        PopupManager::ShowToastById(TextId{kSentText}, 0, true, kSentSeconds, 0.0f);
    } else {
        TellNotSent(text::kTransferUploadIncomplete);
    }
}

void SaveSlotUpload::TellNotSent(TextId reason) {
    PopupManager::ShowToast(Localization::Format(text::kTransferSendFailed, Localization::GetText(reason)), 0, true,
                            kNotSentSeconds);
}

} // namespace sitework

/// Sends a slot's save to the game's transfer service under a six-character code that the player typed, once the
/// service has accepted the code; a completed upload is confirmed with a short notice, and a sending that stops on the
/// way is told with its reason. The two addresses are settings of the deployed game, empty by default, and without them
/// or a transport nothing is sent.
#pragma once

#include "data/localization/text_id.h"
#include "services/web/i_web_transport.h"

#include <memory>
#include <string>
#include <string_view>

namespace sitework {

struct SaveSlotUploadSettings {
    std::string uploadAddress;
    std::string verificationAddress;
};

class SaveSlotUpload {
public:
    /// The verification service's answer for a code it accepts.
    static constexpr std::string_view kAcceptance = "OK";
    static constexpr int kTimeoutMs = 30000;
    /// The copy of the save that is sent is named this, the code and the save extension.
    static constexpr std::string_view kUploadFilePrefix = "upload_";
    static constexpr std::string_view kSaveExtension = ".sav";
    static constexpr std::string_view kFormValue = "save";
    /// The notice of a completed upload and how long it stays, in seconds.
    static constexpr int kSentText = 3765;
    static constexpr float kSentSeconds = 2.0f;
    /// How long the notice of a sending that stopped stays, in seconds: it has a reason to read.
    static constexpr float kNotSentSeconds = 4.0f;

    static void SetTransport(std::shared_ptr<IWebTransport> transport);
    static void SetSettings(SaveSlotUploadSettings settings);
    static const SaveSlotUploadSettings& GetSettings();

    /// Nothing unless the code is six letters or digits and the service accepts it; the save is then copied to the
    /// temporary cache and its upload started. The service is asked on the worker pool and its answer taken on the
    /// main thread in a later frame, so the game runs on while it is awaited. A failed verification request is logged
    /// and sends nothing. The player is told why when nothing goes.
    static void SendSlotWithCode(int slot, std::string_view code);
    /// Whether the service accepts the code; a code of anything but six letters or digits is refused unasked. The
    /// request blocks until the answer or the time-out.
    static bool VerifyCode(std::string_view code);
    /// The text that tells the player why the code is not accepted; none when the service accepts it.
    static TextId CodeRefusal(std::string_view code);
    static void OnCodeUploadDone(bool success);
    /// Where the copy sent under the code is written.
    static std::filesystem::path UploadFilePath(std::string_view code);

private:
    /// Why the code is refused before the service is asked: it is malformed, or no service is set up to ask.
    static TextId RefusalUnasked(std::string_view code);
    /// The sending once the service has accepted the code.
    static void SendVerified(int slot, std::string_view code);
    static void TellNotSent(TextId reason);
};

} // namespace sitework

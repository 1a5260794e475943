// The game's links outward: its page, opened in the desktop's browser, and two short notices sent to addresses of the
// settings with a text that is percent-encoded onto the address.
#include "services/social/platform_links.h"

#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "services/device/desktop.h"
#include "services/service_settings.h"
#include "services/web/web_client.h"

namespace sitework {

namespace {

EngineStatic<bool> ready;

void Ping(std::string_view addressKey, std::string_view text) {
    const std::string address = ServiceSettings::Get(addressKey);
    if (address.empty()) {
        return;
    }
    WebRequest request;
    request.url = address + WebClient::Encode(text);
    request.maxBytes = 4096;
    request.trustedCertificate = ServiceSettings::TrustedCertificate();
    WebClient::Start(std::move(request), {});
}

} // namespace

void PlatformLinks::SetReady() {
    *ready = true;
}

bool PlatformLinks::IsReady() {
    return *ready;
}

bool PlatformLinks::OpenPlatformLink() {
    const std::string page = ServiceSettings::Get(kPageAddressKey);
    if (page.empty()) {
        Log::Info("the game has no page set to open");
        return false;
    }
    return Desktop::OpenAddress(page);
}

void PlatformLinks::SendPingA(std::string_view text) {
    Ping(kFirstPingKey, text);
}

void PlatformLinks::SendPingB(std::string_view text) {
    Ping(kSecondPingKey, text);
}

} // namespace sitework

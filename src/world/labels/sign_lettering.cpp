// A board's lettering in the player's language.
#include "world/labels/sign_lettering.h"

#include "data/localization/localization_manager.h"
#include "engine_api/canvas/text_mesh.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

namespace sitework {

void SignLettering::DescribeFields(FieldTable<SignLettering>& fields) {
    fields.Add("textName", &SignLettering::textName);
}
SITEWORK_COMPONENT(SignLettering);

void SignLettering::Start() {
    const Ref<TextMesh> mesh = GetGameObject().GetComponent<TextMesh>();
    if (!mesh) {
        Log::Error(*this, "a sign's lettering has no text mesh to write on");
        return;
    }
    if (!LocalizationManager::HasTexts()) {
        // A world that loaded no texts, such as a tool's or a test's, leaves its boards bare.
        return;
    }
    if (!LocalizationManager::IsTextName(textName)) {
        Log::Error(*this, "a sign's lettering names the text {}, which there is not", textName);
        return;
    }
    mesh->SetText(LocalizationManager::GetTextByName(textName));
}

} // namespace sitework

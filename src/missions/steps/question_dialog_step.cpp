// A mission step that asks the player a question on the dialog and waits for an answer, whichever it is.
#include "missions/steps/question_dialog_step.h"

#include "data/localization/localization_manager.h"
#include "engine_api/resources/content_node.h"
#include "engine_api/resources/field_codec.h"
#include "engine_api/resources/field_table.h"
#include "missions/steps/step_text.h"
#include "ui/popups/popup_manager.h"

namespace sitework {

// Puts one question with its list of answer texts on the dialog, then holds its routine frame by
// frame until the dialog's callback has stored the chosen index. Two flags carry the state:
// `shown` keeps a routine that is started again from asking twice, and `answered` ends the wait.
// When an answer is read from content, a key that is left out keeps the value the field already
// had.
void ReadContent(AnswerText& value, const ContentNode& node) {
    node.ExpectKeys({"literal", "byName", "text", "name"});
    if (const ContentNode* literal = node.Find("literal")) {
        ReadContent(value.literal, *literal);
    }
    if (const ContentNode* byName = node.Find("byName")) {
        ReadContent(value.byName, *byName);
    }
    if (const ContentNode* text = node.Find("text")) {
        ReadContent(value.text, *text);
    }
    if (const ContentNode* name = node.Find("name")) {
        ReadContent(value.name, *name);
    }
}

void QuestionDialogStep::DescribeFields(FieldTable<QuestionDialogStep>& fields) {
    fields.Inherit<MissionAction>();
    fields.Add("useLiteralText", &QuestionDialogStep::useLiteralText);
    fields.Add("literalText", &QuestionDialogStep::literalText);
    fields.Add("useTextId", &QuestionDialogStep::useTextId);
    fields.Add("textId", &QuestionDialogStep::textId);
    fields.Add("answers", &QuestionDialogStep::answers);
}

std::string QuestionDialogStep::GetText() {
    return StepText::Choose(*this, useLiteralText, literalText, useTextId, textId, StepText::kTitleSuffix);
}

// The first source that applies wins: the literal text, then a text looked up by name, then one
// named for the step, where index 2 gives the answer suffix followed by "2". An index outside the
// list makes `at` throw, and so does a negative one, which the cast turns into a huge number.
std::string QuestionDialogStep::GetAnswerText(std::int32_t index) {
    const AnswerText& entry = answers.at(static_cast<std::size_t>(index));
    if (entry.literal) {
        return entry.text;
    }
    if (entry.byName) {
        return LocalizationManager::GetTextByName(entry.name);
    }
    return StepText::Named(*this, std::string(StepText::kAnswerSuffix) + std::to_string(index));
}

Routine QuestionDialogStep::Execute() {
    if (!shown) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            texts.push_back(GetAnswerText(static_cast<std::int32_t>(i)));
        }
        PopupManager::ShowQuestion(GetText(), std::move(texts), {this, &QuestionDialogStep::OnAnswered});
        shown = true;
    }
    // Whichever answer is chosen ends the wait; the routine itself does not branch on it.
    while (!answered) {
        co_await NextFrame();
    }
}

void QuestionDialogStep::OnAnswered(std::int32_t index) {
    answer = index;
    answered = true;
}

void QuestionDialogStep::OnMissionEnd(EndKind /*kind*/) {
    // `CloseDialog` is not told which dialog is meant, so it is called only while this question is
    // still waiting.
    if (shown && !answered) {
        PopupManager::CloseDialog();
    }
}

void QuestionDialogStep::OnReset() {
    // Kept over a reset, the flags would skip the question of a stage played again.
    shown = false;
    answered = false;
    answer = -1;
}

SITEWORK_COMPONENT(QuestionDialogStep);

} // namespace sitework

/// A mission step that asks the player a question on the dialog and waits for an answer, whichever it is.
#pragma once

#include "missions/steps/answer_text.h"
#include "missions/steps/mission_action.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class QuestionDialogStep final : public MissionAction {
public:
    bool useLiteralText = false;
    std::string literalText;
    bool useTextId = false;
    std::int32_t textId = 0;
    std::vector<AnswerText> answers;

    static void DescribeFields(FieldTable<QuestionDialogStep>& fields);

    /// The question: its named text is the step's title text.
    std::string GetText() override;
    std::string GetAnswerText(std::int32_t index);
    bool IsShown() const { return shown; }
    bool IsAnswered() const { return answered; }
    /// The answer chosen, -1 before one was.
    std::int32_t GetAnswer() const { return answer; }

    bool RunsOnInstantSuccessByDefault() const override { return false; }
    Routine Execute() override;
    /// A question still open when the mission ends goes with it.
    void OnMissionEnd(EndKind kind) override;
    /// A restarted stage asks its question again.
    void OnReset() override;

private:
    void OnAnswered(std::int32_t index);

    bool shown = false;
    bool answered = false;
    std::int32_t answer = -1;
};

} // namespace sitework

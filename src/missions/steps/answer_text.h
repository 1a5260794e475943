/// One answer that a mission question offers: a literal text, a named text, or the step's own named answer text.
#pragma once

#include <string>

namespace sitework {

class ContentNode;

struct AnswerText {
    bool literal = false;
    bool byName = false;
    std::string text;
    std::string name;
};

/// In content: `{literal: true, text: ...}` or `{byName: true, name: ...}`; `{}` takes the step's own text.
void ReadContent(AnswerText& value, const ContentNode& node);

} // namespace sitework

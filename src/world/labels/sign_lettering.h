/// The lettering of a sign or board: the text of the object's `TextMesh` is the text of a name in the player's
/// language, so that a board in the world reads like the place it marks does on the map and in the tasks.
#pragma once

#include "engine_api/objects/behaviour.h"

#include <string>

namespace sitework {

class SignLettering final : public Behaviour {
public:
    static void DescribeFields(FieldTable<SignLettering>& fields);

    const std::string& GetTextName() const { return textName; }

protected:
    void Start() override;

private:
    /// The name of the text the board shows.
    std::string textName;
};

} // namespace sitework

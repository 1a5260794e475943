/// Books each objective of the current company's job as it ends: its result as it finishes, or its failure as it is
/// closed unfinished. Missions and stages book their own results when the mission ends.
#pragma once

namespace sitework {

class ObjectiveBooking {
public:
    /// Starts listening, once however often it is called; the game calls it as it starts, beside the save slots.
    static void Listen();
};

} // namespace sitework

#include "engine/physics/changed_places.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace sitework::engine {
namespace {

using Box = ChangedPlaces::Box;

/// The log as it keeps every box it is given: what the wheels' casts were answered by before it kept only the boxes
/// that a cast may ask about.
class EveryBox {
public:
    std::uint64_t Now() const { return forgotten + boxes.size(); }
    void Note(const Box& box) {
        const bool numbers = box.min.x() <= box.max.x() && box.min.y() <= box.max.y() && box.min.z() <= box.max.z();
        if (!numbers || boxes.size() >= 4096) {
            forgotten += boxes.size() + 1;
            boxes.clear();
            return;
        }
        boxes.push_back(box);
    }
    bool UntouchedSince(std::uint64_t since, const Box& box) const {
        if (since < forgotten || since > Now()) {
            return false;
        }
        for (auto at = boxes.begin() + static_cast<std::ptrdiff_t>(since - forgotten); at != boxes.end(); ++at) {
            if (at->Meets(box)) {
                return false;
            }
        }
        return true;
    }
    void Forget() {
        forgotten += boxes.size();
        boxes.clear();
    }

private:
    std::vector<Box> boxes;
    std::uint64_t forgotten = 0;
};

TEST(ChangedPlaces, AnswersEveryCastAsALogOfEveryBoxWouldWhileItKeepsOnlyTheBoxesThatACastMayAsk) {
    // Rays and moves along a street, some far from every ray, a few of them boxes of no number, between the steps
    // that forget; long runs of moves fill the log past its limit.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> along(0, 200);
    std::uniform_int_distribution<int> pick(0, 99);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto boxAt = [&](double x, double size) { return Box{{x, 0, -1}, {x + size, 2, 1}}; };
    ChangedPlaces log;
    EveryBox every;
    struct Cast {
        std::uint64_t since;
        Box box;
    };
    std::vector<Cast> casts;
    int kept = 0;
    int asked = 0;
    int untouched = 0;
    for (int round = 0; round < 20000; ++round) {
        const int what = pick(random);
        if (what < 15) { // a cast, which asks about its ray's box from now on
            const Box ray = what == 0 ? Box{{nan, 0, 0}, {1, 1, 1}} : boxAt(along(random) / 4, 0.5);
            log.Watch(ray);
            casts.push_back({log.Now(), ray});
        } else if (what < 70) { // a move, mostly beyond the rays
            const double x = what < 25 ? along(random) / 4 : along(random);
            const Box moved = what == 15 ? Box{{x, nan, 0}, {x, 1, 1}} : what == 16 ? boxAt(x, -1) : boxAt(x, 2);
            const bool numbers = what != 15 && what != 16;
            if (numbers && !log.Watched()) {
                log.Count();
            } else {
                log.Note(moved);
            }
            every.Note(moved);
        } else if (what < 72) { // a step
            log.Forget();
            every.Forget();
        } else if (what < 73) { // a scene coming in: more moves than the log holds
            for (int i = 0; i < 5000; ++i) {
                const Box moved = boxAt(along(random), 1);
                log.Watched() ? log.Note(moved) : log.Count();
                every.Note(moved);
            }
        } else { // the casts ask
            for (const Cast& cast : casts) {
                const bool answer = log.UntouchedSince(cast.since, cast.box);
                ASSERT_EQ(answer, every.UntouchedSince(cast.since, cast.box)) << "round " << round;
                ++asked;
                untouched += answer ? 1 : 0;
            }
            if (casts.size() > 40) {
                casts.erase(casts.begin(), casts.begin() + 20);
            }
        }
        ASSERT_EQ(log.Now(), every.Now()) << "round " << round;
        kept += log.Watched() ? 1 : 0;
    }
    // Both answers came up often, and the log went without casts that may ask for long stretches.
    EXPECT_GT(untouched, 1000);
    EXPECT_GT(asked - untouched, 1000);
    EXPECT_GT(20000 - kept, 1000);
}

} // namespace
} // namespace sitework::engine

#include "engine/core/engine.h"
#include "engine/resources/content_check.h"
#include "engine/system/build_info.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

/// With every layer linked, so that every component that content names is known.
TEST(GameContentTest, EveryFileOfTheGameLoads) {
    const engine::Engine engine;
    EXPECT_THAT(engine::CheckContent(engine::build_info::ContentDirectory()), testing::IsEmpty());
}

} // namespace
} // namespace sitework

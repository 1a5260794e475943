/*
 * Turns each `.sound.yaml` recipe into a wave file at the same relative path, parsing,
 * synthesizing and encoding inside the callback given to the context.
 */
#include "baker/bake_steps.h"
#include "engine/audio/synthesis/recipe_reader.h"
#include "engine/audio/synthesis/synthesizer.h"
#include "engine_api/resources/content_node.h"

namespace sitework::baker {

void BakeSounds(BakeContext& context) {
    const auto instruments = context.ContentFolder() / "constants/instruments.yaml";
    for (const auto& source : context.FindSources(".sound.yaml")) {
        auto output = source.lexically_relative(context.ContentFolder());
        // Two suffixes have to go: `horn.sound.yaml` becomes `horn.sound`, then `horn.wav`.
        output.replace_extension().replace_extension(".wav");
        context.Bake(output, {source, instruments}, [&] {
            const auto recipe = engine::ReadSoundRecipe(ContentNode::ParseFile(source));
            const std::string wave = engine::EncodeWave(engine::Synthesize(recipe));
            return Bytes(wave.begin(), wave.end());
        });
    }
}

} // namespace sitework::baker

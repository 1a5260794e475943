/// Counting and cutting UTF-8 text by its characters rather than its bytes, so that a cut never splits one.
#pragma once

#include <cstddef>
#include <string_view>

namespace sitework {

/// Whether the byte begins a character: any byte but one that goes on a character begun before it.
constexpr bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t CharacterCount(std::string_view text);

/// The first `count` characters, each with all of its bytes; the whole text when it has no more. Bytes before the
/// first character's start go with it.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

} // namespace sitework

// Code page 437, the character set of video memory and of every text file the program reads,
// and Unicode, the character set of today's terminals.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cp437 {

// The glyph a byte shows on screen. Control bytes have glyphs too (1 is a smiling face,
// 127 a house), so no byte ever reaches the terminal as a control character; 0 is a blank.
char32_t ToUnicode(std::uint8_t byte);

// The same glyph encoded as UTF-8 (one to three bytes).
std::string_view ToUtf8(std::uint8_t byte);

// The byte whose glyph is `ch` (a few look-alikes such as Greek beta map too), or nothing
// when code page 437 has no such character.
std::optional<std::uint8_t> FromUnicode(char32_t ch);

}  // namespace cp437

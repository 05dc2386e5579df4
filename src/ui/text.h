// Small text helpers that every screen uses to build what it writes. Texts are code page 437
// bytes of at most 255 characters; a longer result is cut to 255.
#pragma once

#include <cstdint>
#include <string>

namespace text {

inline constexpr std::size_t MaxText = 255;

std::string IntToText(long value, int width);  // decimal, right-aligned in width
std::int16_t TextToInt(const std::string& s);  // the number, or -32768
std::string RepeatChar(char c, int count);     // empty when count <= 0
std::string CentreText(const std::string& s, int width);
std::string PadRight(const std::string& s, int width);
std::string UpperCase(const std::string& s);  // only a..z change
bool SameText(const std::string& a, const std::string& b);
std::string SeasonText();  // "1995-96" from the league in memory
bool IsEven(int n);

}  // namespace text

// The sixteen text colours by number; backgrounds use 0..7. Above 15 a text colour blinks
// with its low four bits as the colour.
#pragma once

namespace colour {

inline constexpr int Black = 0;
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Cyan = 3;
inline constexpr int Red = 4;
inline constexpr int Magenta = 5;
inline constexpr int Brown = 6;
inline constexpr int LightGrey = 7;
inline constexpr int DarkGrey = 8;
inline constexpr int LightBlue = 9;
inline constexpr int LightGreen = 10;
inline constexpr int LightCyan = 11;
inline constexpr int LightRed = 12;
inline constexpr int LightMagenta = 13;
inline constexpr int Yellow = 14;
inline constexpr int White = 15;

// The names of the eight background colours, for a display that cannot show them.
inline constexpr const char* BackgroundNames[8] = {"black", "blue",    "green", "cyan",
                                                   "red",   "magenta", "brown", "light grey"};

}  // namespace colour

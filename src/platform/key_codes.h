// The keys as the program reads them, in the PC's way: a typed character is its code page 437
// byte; a function, cursor or Alt key is a zero byte followed by its BIOS scan code. The
// mouse wheel, which the PC's keyboard never had, comes as two scan codes of its own.
#pragma once

#include <cstdint>

namespace keycode {

inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t CtrlX = 24;
inline constexpr std::uint8_t Escape = 27;
inline constexpr std::uint8_t Space = 32;

// Scan codes, after a zero byte.
inline constexpr std::uint8_t BackTab = 15;  // Shift-Tab
inline constexpr std::uint8_t F1 = 59;       // F1..F10 are 59..68
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PageUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PageDown = 81;
inline constexpr std::uint8_t Insert = 82;
inline constexpr std::uint8_t Delete = 83;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
// Outside every scan code a PC keyboard sends.
inline constexpr std::uint8_t WheelUp = 0xF0;
inline constexpr std::uint8_t WheelDown = 0xF1;

// The scan code of Alt with a letter (either case), as the BIOS gives it; 0 for a byte that
// is not a letter.
constexpr std::uint8_t AltScan(std::uint8_t letter) {
    // The letter keys' scan codes, A to Z: the rows QWERTYUIOP (16..25), ASDFGHJKL (30..38)
    // and ZXCVBNM (44..50) of the PC keyboard.
    constexpr std::uint8_t codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'a' && letter <= 'z') letter = static_cast<std::uint8_t>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return codes[letter - 'A'];
}

// The letter (upper case) whose Alt key gives `scan`; 0 for none.
constexpr std::uint8_t AltLetter(std::uint8_t scan) {
    for (std::uint8_t c = 'A'; c <= 'Z'; ++c)
        if (AltScan(c) == scan) return c;
    return 0;
}

}  // namespace keycode

// Colour text video memory (80 x 50 cells of a code page 437 character and an attribute)
// and the text window facility that every screen writes through.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace video {

inline constexpr int Columns = 80;
inline constexpr int Rows = 50;
inline constexpr int ScreenBytes = Columns * Rows * 2;  // 8000

using Memory = std::array<std::uint8_t, ScreenBytes>;

// Video memory: row by row from the top left, character byte then attribute byte.
Memory& Screen();
std::uint8_t CharAt(int column, int row);  // 1-based screen cell
std::uint8_t AttributeAt(int column, int row);

// Text modes: 3 is 80 x 25 colour text, 259 (3 + 256) the same with the 8x8 font (50 rows).
void SetTextMode(int mode);
int TextMode();

// Window rules: see video.cpp. Positions given here are relative to the window, from (1, 1).
void Window(int left, int top, int right, int bottom);  // ignored unless it fits the screen
void GotoXY(int column, int row);                       // ignored outside the window
int WhereX();                                           // cursor column within the window
int WhereY();                                           // cursor row within the window
void ClrScr();
void ClrEol();
void Write(std::string_view text);  // every byte is a glyph: no control characters
void WriteChar(std::uint8_t c);
void WriteLn();
void TextColor(int colour);       // above 15: low four bits, blinking
void TextBackground(int colour);  // low three bits
std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attribute);
// Window corners as the text state keeps them: low byte column, high byte row, from 0.
std::uint16_t WindMin();
std::uint16_t WindMax();
void SetWindowCorners(std::uint16_t windMin, std::uint16_t windMax);  // no checks, no move

// Writes text at a screen cell (1-based) in the current attribute, left to right on that row
// only: cells off the screen are skipped, nothing wraps or scrolls, the cursor stays. For
// drawing that may lie partly off the screen.
void PutText(int column, int row, std::string_view text);

// The hardware cursor (screen position, 1-based) and its visibility.
int CursorColumn();
int CursorRow();
void SetCursorVisible(bool visible);
bool CursorVisible();

// How a cell shows on a display without colours, where its attribute cannot tell it apart:
// the program marks its buttons' cells, a button's keyboard focus, its key letter and a
// table's striped rows. Writing a cell clears its role; a saved screen keeps its roles.
enum class Role : std::uint8_t { None, Button, Focus, Letter, FocusLetter, Stripe };
using RoleMap = std::array<Role, Columns * Rows>;
RoleMap& Roles();
Role RoleAt(int column, int row);
void SetRole(int column, int row, Role role);

// Whether the display shows no colours (a monochrome terminal): what a colour alone would
// say is then said in words.
bool Colourless();

// Back to power-on: blank screen in light grey on black, full window, mode 3.
void ResetForTests();

}  // namespace video

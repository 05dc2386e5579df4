// The code page 437 characters the screens and reports draw their boxes and marks with.
#pragma once

namespace glyph {

// Single lines.
inline constexpr char Horizontal = '\xC4';   // ─
inline constexpr char Vertical = '\xB3';     // │
inline constexpr char TopLeft = '\xDA';      // ┌
inline constexpr char TopRight = '\xBF';     // ┐
inline constexpr char BottomLeft = '\xC0';   // └
inline constexpr char BottomRight = '\xD9';  // ┘
inline constexpr char TeeRight = '\xC3';     // ├
inline constexpr char TeeLeft = '\xB4';      // ┤
inline constexpr char TeeDown = '\xC2';      // ┬
inline constexpr char TeeUp = '\xC1';        // ┴
inline constexpr char Cross = '\xC5';        // ┼

// Double lines, and single lines meeting a double one.
inline constexpr char DoubleHorizontal = '\xCD';   // ═
inline constexpr char DoubleVertical = '\xBA';     // ║
inline constexpr char DoubleTopLeft = '\xC9';      // ╔
inline constexpr char DoubleTopRight = '\xBB';     // ╗
inline constexpr char DoubleBottomLeft = '\xC8';   // ╚
inline constexpr char DoubleBottomRight = '\xBC';  // ╝
inline constexpr char DoubleTeeDown = '\xD2';      // ╥
inline constexpr char DoubleTeeUp = '\xD0';        // ╨

// Marks.
inline constexpr char Arrow = '\x10';           // ►
inline constexpr char LowerHalfBlock = '\xDC';  // ▄, the input mark

}  // namespace glyph

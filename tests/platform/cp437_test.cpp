/*
 * Checks the translation between code page 437 bytes and Unicode in both directions, and the UTF-8
 * form used for output. Known glyphs are pinned first, then loops over the byte range check that
 * no control character gets out and that typed glyphs find their way back to their byte.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437, GlyphsOfWellKnownBytes) {
    struct Case {
        int byte;
        char32_t glyph;
    };
    // The low bytes count as pictures, not controls: 0x0A is a glyph here and no line feed.
    const Case cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x7F, U'\u2302'}, {0x9C, U'\u00A3'},
        {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
        {0xDB, U'\u2588'}, {0xFF, U'\u00A0'}, {0x41, U'A'},      {0x81, U'\u00FC'},
        {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0x1B, U'\u2190'}, {0x0A, U'\u25D9'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(cp437::ToUnicode(static_cast<std::uint8_t>(c.byte)), c.glyph);
    }
}

TEST(Cp437, NoByteShowsAsAControlCharacter) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char32_t g = cp437::ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_GE(g, U' ');
        // This range is delete and the second block of control codes. Byte 0xFF gives U+00A0, the
        // first value past it.
        EXPECT_FALSE(g >= 0x7F && g < 0xA0);
    }
}

TEST(Cp437, Utf8EncodingOfGlyphs) {
    EXPECT_EQ(cp437::ToUtf8('A'), "A");
    EXPECT_EQ(cp437::ToUtf8(0x00), " ");
    // U+00A3 needs two bytes: its top bits go into 0xC2 and its low six into 0xA3. The box and
    // face glyphs lie above U+07FF and take three.
    EXPECT_EQ(cp437::ToUtf8(0x9C), "\xC2\xA3");      // £
    EXPECT_EQ(cp437::ToUtf8(0xC9), "\xE2\x95\x94");  // ╔
    EXPECT_EQ(cp437::ToUtf8(0x01), "\xE2\x98\xBA");  // ☺
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto back = cp437::FromUnicode(cp437::ToUnicode(static_cast<std::uint8_t>(b)));
        // An assertion, because reading an empty optional on the next line would be undefined.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, b);
    }
    // Byte 0 shares the blank's glyph; typing a blank gives the blank.
    EXPECT_EQ(cp437::FromUnicode(U' '), 32);
}

TEST(Cp437, TypedCharactersOutsideTheTable) {
    EXPECT_EQ(cp437::FromUnicode(U'\u00A3'), 156);           // £
    // The way in accepts more than the way out gives: byte 0xE1 itself translates to U+00DF.
    EXPECT_EQ(cp437::FromUnicode(U'\u03B2'), 0xE1);          // Greek beta, drawn as ß
    EXPECT_EQ(cp437::FromUnicode(U'\u20AC'), std::nullopt);  // €
    EXPECT_EQ(cp437::FromUnicode(U'\u4E2D'), std::nullopt);
    EXPECT_EQ(cp437::FromUnicode(U'\u0007'), std::nullopt);  // a control code is no glyph
}

}  // namespace

/*
 * Translates text between code page 437 bytes and UTF-8, and derives forms of it for comparing and
 * for display. NextCharacter feeds Utf8ToCp437 one character at a time, and the first character
 * without a usable byte gives up the whole text. Comparisons go through Folded, which turns code
 * page bytes into upper-case Unicode characters, so SameIgnoringCase and MatchKey share one idea
 * of letter case. No state is kept between calls.
 */
#include "charset.h"

#include <cstdint>
#include <vector>

#include "platform/cp437.h"

namespace charset {
namespace {

// The next character of `text` from `pos`, which it moves past.
char32_t NextCharacter(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    int extra = 0;
    char32_t ch = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        ch = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        ch = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        ch = lead & 0x07u;
    }
    // A sequence cut short by the end of the text yields its lead byte alone, and pos moves by
    // one, so the bytes after it are read on their own.
    if (extra == 0 || pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return lead;  // ASCII, or a byte of no valid sequence: Latin-1
    }
    char32_t value = ch;
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<std::uint8_t>(text[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0u) != 0x80u) {
            ++pos;
            return lead;
        }
        // Each continuation byte adds six low bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        value = (value << 6) | (next & 0x3Fu);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return value;
}

// Upper case for ASCII and the Latin-1 letters, which cover the letters of code page 437.
char32_t Fold(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return ch - 32;
    // 0xF7 is the division sign, and 32 below it lies the multiplication sign, not a capital. 0xFF
    // stays out because its capital is outside Latin-1.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 32;
    return ch;
}

std::vector<char32_t> Folded(std::string_view cp437) {
    std::vector<char32_t> out;
    for (const char c : cp437) out.push_back(Fold(cp437::ToUnicode(static_cast<std::uint8_t>(c))));
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t ch = NextCharacter(utf8, pos);
        if (ch < 0x20 || ch == 0x7F) return std::nullopt;
        const std::optional<std::uint8_t> byte = cp437::FromUnicode(ch);
        // Checked again after the mapping, so that a symbol placed among the control bytes cannot
        // put one into the result.
        if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    for (const char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += cp437::ToUtf8(byte);
        }
    }
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return Folded(a) == Folded(b);
}

std::u32string MatchKey(std::string_view utf8) {
    std::u32string key;
    if (const auto cp437 = Utf8ToCp437(utf8)) {
        // The first element tells the two kinds of key apart, so a folded name never equals a raw
        // one whatever follows.
        key.push_back(U'\1');
        for (const char32_t ch : Folded(*cp437)) key.push_back(ch);
    } else {
        key.push_back(U'\0');
        for (const char c : utf8) key.push_back(static_cast<std::uint8_t>(c));
    }
    return key;
}

std::string Shown(std::string_view text) {
    constexpr std::size_t MaxShown = 60;
    std::string out;
    // Counts characters of the input: an escaped control byte is one, though it prints as four. A
    // text of exactly 60 comes back whole.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        // A UTF-8 continuation byte belongs to the character before it.
        if ((byte & 0xC0) != 0x80 && ++characters > MaxShown) return out + "...";
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char Hex[] = "0123456789abcdef";
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Printable(std::string_view cp437) {
    std::string out(cp437);
    for (char& c : out) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return out;
}

}  // namespace charset

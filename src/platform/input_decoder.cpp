#include "platform/input_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp437.h"

namespace input {
namespace {

constexpr char Esc = '\x1b';
constexpr std::uint8_t CtrlC = 3;
constexpr std::uint8_t CtrlZ = 26;
// Longer than any sequence we know: an incomplete one this long is noise, not a report.
constexpr std::size_t MaxSequence = 64;

enum class Step { Done, Incomplete };

void PushKey(std::vector<Event>& out, std::uint8_t key) {
    out.push_back(Event{Event::Kind::Key, key, {}});
}

void PushScan(std::vector<Event>& out, std::uint8_t scan) {
    PushKey(out, 0);
    PushKey(out, scan);
}

std::uint8_t Byte(std::string_view in, std::size_t i) {
    return static_cast<std::uint8_t>(in[i]);
}

// A single byte that starts no sequence: ASCII text or a control key.
void DecodePlain(std::uint8_t c, std::vector<Event>& out) {
    switch (c) {
        case 0:  // Ctrl-Space: a bare 0 would swallow the next key as a scan code
            return;
        case CtrlC:
            out.push_back(Event{Event::Kind::Interrupt, 0, {}});
            return;
        case CtrlZ:
            out.push_back(Event{Event::Kind::Suspend, 0, {}});
            return;
        case 127:  // what most terminals send for Backspace
            PushKey(out, KeyBackspace);
            return;
        case '\n':  // Enter where the terminal sends a line feed
            PushKey(out, KeyEnter);
            return;
        default:
            PushKey(out, c);
    }
}

// Mouse report with button byte `b` (modifier bits included) at cell (x, y), 1-based;
// `release` only for the SGR form, whose release names its button. xterm encoding: b & 3 the
// button (0 left, 1 middle, 2 right, 3 none or X10 release), b & 32 motion, b & 64 wheel,
// b & 128 the extra buttons 8 to 11. A wheel notch (button 4 up, 5 down: 64 and 65) is a
// press only and comes as a key, since the driver has no wheel; the pointer stays put.
void DecodeMouse(Decoder& d, int b, int x, int y, bool release, std::vector<Event>& out) {
    if ((b & 128) != 0) return;  // extra buttons: not used
    if ((b & 64) != 0) {
        if (!release && (b & 32) == 0 && (b & 3) <= 1)
            PushScan(out, (b & 3) == 0 ? keycode::WheelUp : keycode::WheelDown);
        return;
    }
    const int button = b & 3;
    if ((b & 32) != 0) {
        // Motion names a held button; trust it over what the presses said.
        if (button == 0) d.leftDown = true;
        if (button == 2) d.rightDown = true;
        if (button == 3) d.leftDown = d.rightDown = false;
    } else if (button == 1) {
        return;  // the middle button is not read
    } else if (button == 3) {
        d.leftDown = d.rightDown = false;  // X10 release: it does not say which button
    } else if (button == 0) {
        d.leftDown = !release;
    } else {
        d.rightDown = !release;
    }
    Event e{Event::Kind::Mouse, 0, {}};
    e.mouse = console::MouseReport{std::max(x, 1), std::max(y, 1), d.leftDown, d.rightDown};
    out.push_back(e);
}

// Numeric parameters of a control sequence ("1;5" gives 1 and 5); a missing one is 0.
std::vector<int> Params(std::string_view text) {
    std::vector<int> values{0};
    bool skipping = false;  // sub-parameters after ':' are not used
    for (char c : text) {
        if (c == ';') {
            values.push_back(0);
            skipping = false;
        } else if (c == ':') {
            skipping = true;
        } else if (c >= '0' && c <= '9' && !skipping && values.back() < 100000) {
            values.back() = values.back() * 10 + (c - '0');
        }
    }
    return values;
}

// ESC [ n ~ keys (VT220 and xterm numbering).
std::optional<std::uint8_t> TildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return ScanHome;
        case 2:
            return ScanInsert;
        case 3:
            return ScanDelete;
        case 4:
        case 8:
            return ScanEnd;
        case 5:
            return ScanPageUp;
        case 6:
            return ScanPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<std::uint8_t>(ScanF1 + (n - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<std::uint8_t>(ScanF1 + 5 + (n - 17));
        case 23:
            return keycode::F11;
        case 24:
            return keycode::F12;
        default:
            return std::nullopt;
    }
}

// The final letter shared by ESC [ and ESC O keys: cursor keys, Home, End, F1..F4.
std::optional<std::uint8_t> LetterKey(char final) {
    switch (final) {
        case 'A':
            return ScanUp;
        case 'B':
            return ScanDown;
        case 'C':
            return ScanRight;
        case 'D':
            return ScanLeft;
        case 'H':
            return ScanHome;
        case 'F':
            return ScanEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return static_cast<std::uint8_t>(ScanF1 + (final - 'P'));
        default:
            return std::nullopt;
    }
}

// Precondition: `in` starts with ESC [ (a control sequence introducer). ECMA-48 form:
// parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E. Holds
// the xterm mouse reports: SGR "ESC [ < b ; x ; y M|m" and X10 "ESC [ M b x y".
Step DecodeCsi(Decoder& d, std::string_view in, std::size_t& used, std::vector<Event>& out) {
    std::size_t j = 2;
    if (j >= in.size()) return Step::Incomplete;
    if (in[j] == 'M') {  // X10: three bytes, each 32 + value
        if (in.size() < j + 4) return Step::Incomplete;
        used = j + 4;
        DecodeMouse(d, Byte(in, j + 1) - 32, Byte(in, j + 2) - 32, Byte(in, j + 3) - 32, false,
                    out);
        return Step::Done;
    }
    if (in[j] == '[') {  // Linux console F1..F5: ESC [ [ A..E
        if (in.size() < j + 2) return Step::Incomplete;
        used = j + 2;
        const char f = in[j + 1];
        if (f >= 'A' && f <= 'E') PushScan(out, static_cast<std::uint8_t>(ScanF1 + (f - 'A')));
        return Step::Done;
    }
    const std::size_t paramStart = j;
    while (j < in.size() && Byte(in, j) >= 0x20 && Byte(in, j) <= 0x3F) ++j;
    if (j >= in.size()) return Step::Incomplete;
    const std::uint8_t finalByte = Byte(in, j);
    if (finalByte < 0x40 || finalByte > 0x7E) {
        used = j;  // broken off by a stray byte: drop what came, decode that byte afresh
        return Step::Done;
    }
    used = j + 1;
    const std::string_view params = in.substr(paramStart, j - paramStart);
    const char final = static_cast<char>(finalByte);
    if (!params.empty() && params[0] == '<') {
        if (final != 'M' && final != 'm') return Step::Done;
        const std::vector<int> p = Params(params.substr(1));
        if (p.size() >= 3) DecodeMouse(d, p[0], p[1], p[2], final == 'm', out);
        return Step::Done;
    }
    if (final == '~') {
        if (auto scan = TildeKey(Params(params)[0])) PushScan(out, *scan);
    } else if (final == 'Z') {
        PushScan(out, ScanBackTab);
    } else if (auto scan = LetterKey(final)) {
        PushScan(out, *scan);  // modifiers ("1;5A" is Ctrl-Up) are not told apart
    }
    return Step::Done;  // anything else (focus reports, answers to queries) is dropped
}

// Precondition: `in` starts with ESC O (single shift 3): cursor keys in application mode,
// F1..F4 and the application keypad.
Step DecodeSs3(std::string_view in, std::size_t& used, std::vector<Event>& out) {
    std::size_t j = 2;
    while (j < in.size() && ((in[j] >= '0' && in[j] <= '9') || in[j] == ';')) ++j;
    if (j >= in.size()) return Step::Incomplete;
    used = j + 1;
    const char final = in[j];
    if (auto scan = LetterKey(final)) {
        PushScan(out, *scan);
    } else if (final == 'M') {
        PushKey(out, KeyEnter);
    } else if (final >= 'j' && final <= 'y') {  // keypad * + , - . / 0..9
        PushKey(out, static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j']));
    } else if (final == 'X') {
        PushKey(out, '=');
    }
    return Step::Done;
}

// Precondition: in[0] is a byte of 0x80 or more, the lead of a UTF-8 character.
Step DecodeUtf8(std::string_view in, std::size_t& used, std::vector<Event>& out) {
    const std::uint8_t lead = Byte(in, 0);
    std::size_t length = 0;
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07;
    } else {
        used = 1;  // not a lead byte
        return Step::Done;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= in.size()) return Step::Incomplete;
        const std::uint8_t c = Byte(in, k);
        if ((c & 0xC0) != 0x80) {
            used = k;  // cut short: drop the lead and what followed it
            return Step::Done;
        }
        ch = (ch << 6) | (c & 0x3F);
    }
    used = length;
    if (auto byte = cp437::FromUnicode(ch)) PushKey(out, *byte);
    return Step::Done;
}

// Decodes the token at the start of `in`, setting `used` to its length.
Step DecodeOne(Decoder& d, std::string_view in, std::size_t& used, std::vector<Event>& out) {
    const std::uint8_t c = Byte(in, 0);
    if (c >= 0x80) return DecodeUtf8(in, used, out);
    if (in[0] != Esc) {
        used = 1;
        DecodePlain(c, out);
        return Step::Done;
    }
    if (in.size() < 2) return Step::Incomplete;
    if (in[1] == '[') return DecodeCsi(d, in, used, out);
    if (in[1] == 'O') return DecodeSs3(in, used, out);
    // ESC and a letter at once: Alt with that letter, as terminals send it (ESC O is taken
    // by the keys above, so Alt-Shift-O is not told apart).
    if (const std::uint8_t alt = keycode::AltScan(Byte(in, 1))) {
        used = 2;
        PushScan(out, alt);
        return Step::Done;
    }
    // ESC before anything else is the Escape key on its own; the next byte is its own key.
    used = 1;
    PushKey(out, KeyEscape);
    return Step::Done;
}

// What bytes after an ESC that already went out as a key can still be: a mouse report, the
// start of one, or anything else (typed keys).
enum class Shape { Report, ReportStart, Other };

// Precondition: `in` starts with ESC [. Only the two report forms count; a key sequence such
// as ESC [ A is not rebuilt, since its ESC was already taken as the Escape key.
Shape MouseReportShape(std::string_view in) {
    if (in.size() < 3) return Shape::ReportStart;
    if (in[2] == 'M') return in.size() < 6 ? Shape::ReportStart : Shape::Report;  // X10
    if (in[2] != '<') return Shape::Other;
    std::size_t j = 3;
    while (j < in.size() && ((in[j] >= '0' && in[j] <= '9') || in[j] == ';')) ++j;
    if (j >= in.size()) return Shape::ReportStart;
    return in[j] == 'M' || in[j] == 'm' ? Shape::Report : Shape::Other;
}

// Drops the key events from `from` on, keeping mouse reports and Ctrl-C.
void DropKeys(std::vector<Event>& out, std::size_t from) {
    const auto first = out.begin() + static_cast<std::ptrdiff_t>(from);
    out.erase(
        std::remove_if(first, out.end(), [](const Event& e) { return e.kind == Event::Kind::Key; }),
        out.end());
}

int TimeoutFor(const Decoder& d) {
    return d.pending == std::string_view("\x1b") ? EscapeAloneMs : SequenceRestMs;
}

}  // namespace

std::vector<Event> Feed(Decoder& decoder, std::string_view bytes, std::int64_t nowMs) {
    std::vector<Event> out = Timeout(decoder, nowMs);
    if (bytes.empty()) return out;
    std::string buffer = std::move(decoder.pending);
    const std::size_t discarded = decoder.keysDiscarded;  // tokens starting here lose their keys
    bool escapeDelivered = decoder.escapeDelivered;
    if (buffer.empty() && decoder.afterLoneEscape && bytes[0] == '[') {
        // Perhaps the rest of a mouse report whose ESC came too early: put the ESC back.
        buffer = Esc;
        escapeDelivered = true;
    }
    buffer.append(bytes);
    decoder.pending.clear();
    decoder.escapeDelivered = false;
    decoder.afterLoneEscape = false;
    decoder.keysDiscarded = 0;
    decoder.lastByteMs = nowMs;
    const std::string_view in = buffer;
    std::size_t i = 0;
    if (escapeDelivered) {
        switch (MouseReportShape(in)) {
            case Shape::ReportStart:
                if (in.size() <= MaxSequence) {
                    decoder.pending = buffer;
                    decoder.escapeDelivered = true;
                    decoder.keysDiscarded = discarded;
                }
                return out;
            case Shape::Report:
                break;  // decoded below as the report it is
            case Shape::Other:
                i = 1;  // typed keys after the Escape key: the ESC is not given twice
                break;
        }
    }
    while (i < in.size()) {
        std::size_t used = 0;
        const std::size_t eventsBefore = out.size();
        if (DecodeOne(decoder, in.substr(i), used, out) == Step::Incomplete) {
            if (in.size() - i <= MaxSequence) {
                decoder.pending = std::string(in.substr(i));
                decoder.keysDiscarded = discarded > i ? discarded - i : 0;
            }
            break;
        }
        if (i < discarded && i + used > discarded && used == 2 && in[i] == Esc) {
            // An ESC from before the discard and a letter typed after it are no Alt key: the
            // ESC goes, the letter is decoded on its own.
            out.resize(eventsBefore);
            i += 1;
            continue;
        }
        if (i < discarded) DropKeys(out, eventsBefore);
        i += used;
    }
    return out;
}

int MillisecondsUntilTimeout(const Decoder& decoder, std::int64_t nowMs) {
    if (decoder.pending.empty()) return -1;
    const std::int64_t left = decoder.lastByteMs + TimeoutFor(decoder) - nowMs;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, SequenceRestMs));
}

std::vector<Event> Timeout(Decoder& decoder, std::int64_t nowMs) {
    std::vector<Event> out;
    if (MillisecondsUntilTimeout(decoder, nowMs) != 0) return out;
    // Only ESC alone or ESC [ / ESC O can be typed keys; a longer remnant is a broken report.
    // Bytes that came before the keys were discarded give no keys.
    if (decoder.pending[0] == Esc && decoder.pending.size() <= 2) {
        if (!decoder.escapeDelivered && decoder.keysDiscarded == 0) PushKey(out, KeyEscape);
        if (decoder.pending.size() == 2 && decoder.keysDiscarded < 2)
            PushKey(out, static_cast<std::uint8_t>(decoder.pending[1]));
    }
    // A lone ESC may still be the start of a mouse report whose rest lags behind.
    decoder.afterLoneEscape = decoder.pending.size() == 1 && decoder.pending[0] == Esc;
    decoder.pending.clear();
    decoder.escapeDelivered = false;
    decoder.keysDiscarded = 0;
    return out;
}

void DiscardPendingKeys(Decoder& decoder) {
    decoder.keysDiscarded = decoder.pending.size();
}

}  // namespace input

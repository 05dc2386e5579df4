/*
 * Drives the terminal input decoder with byte strings and made-up clock times, and compares the
 * events it gives out, written as short text, with the text expected. Time goes in as plain
 * milliseconds, so no test sleeps. Most tests go through Decode, which keeps one input::Decoder
 * across its Feed calls and ends with one Timeout; RunTable does this for whole tables of input
 * that arrives at once. Tests about the wait left, discarded keys or batch borders hold a Decoder
 * themselves, because Decode's joined result would not show those things.
 */
#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Events as a short text: "K27" a key, "0:72" a zero byte and a scan code, "M10,5L-" a mouse
// report at column 10 row 5 with the left button down and the right up, "INT" Ctrl-C, "TSTP"
// Ctrl-Z.
std::string Show(const std::vector<input::Event>& events) {
    std::string out;
    // Goes by index because a zero byte uses up the event after it as well.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const input::Event& e = events[i];
        if (!out.empty()) out += ' ';
        if (e.kind == input::Event::Kind::Interrupt) {
            out += "INT";
        } else if (e.kind == input::Event::Kind::Suspend) {
            out += "TSTP";
        } else if (e.kind == input::Event::Kind::Mouse) {
            // The letters give the button state after the report, not what changed: after left and
            // right go down and left comes up, the text is "M5,5-R".
            out += "M" + std::to_string(e.mouse.column) + "," + std::to_string(e.mouse.row) +
                   (e.mouse.leftDown ? "L" : "-") + (e.mouse.rightDown ? "R" : "-");
        } else if (e.key == 0 && i + 1 < events.size()) {
            // Keys 0 and 72 become "0:72", and the increment keeps 72 from showing again as a key.
            // A zero byte at the very end fails the bounds test above and shows as "K0", so a lost
            // scan code makes the comparison fail instead of reading past the end.
            out += "0:" + std::to_string(events[++i].key);
        } else {
            out += "K" + std::to_string(e.key);
        }
    }
    return out;
}

// Bytes that arrive in one read. The time is a point on the test's clock, not the gap since the
// chunk before.
struct Chunk {
    std::string bytes;
    std::int64_t atMs;
};

// Feeds the chunks at their times, then lets the clock run to `settleMs` (the pending
// sequence times out there if its time is up).
std::string Decode(const std::vector<Chunk>& chunks, std::int64_t settleMs) {
    // One decoder serves all chunks, since an unfinished sequence lives in it from one Feed to the
    // next.
    input::Decoder d;
    std::vector<input::Event> all;
    for (const Chunk& c : chunks) {
        // The time matters even with no Timeout in between: with ESC at 0 and "x" at 100, this
        // second Feed first gives out the overdue Escape and then the letter, "K27 K120", not
        // Alt-X.
        auto ev = input::Feed(d, c.bytes, c.atMs);
        all.insert(all.end(), ev.begin(), ev.end());
    }
    auto ev = input::Timeout(d, settleMs);
    all.insert(all.end(), ev.begin(), ev.end());
    return Show(all);
}

// The bytes are a std::string so that a case can hold a zero byte; such a case must give its
// length, as the Ctrl-Space one does, or the text would end at the zero.
struct Case {
    const char* what;
    std::string bytes;
    const char* expected;
};

// Everything arriving at once, then a long quiet spell.
void RunTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // By 1000 ms both the Escape wait and the sequence wait are over, so nothing is still held
        // back when the texts are compared.
        EXPECT_EQ(Decode({{c.bytes, 0}}, 1000), c.expected);
    }
}

// In the first number the low two bits name the button (0 left, 1 middle, 2 right, 3 none), 4, 8
// and 16 are modifier keys, 32 is motion and 64 the wheel. So 35 is 32 + 3, motion with no button,
// and 80 is 64 + 16, a wheel notch with a modifier, which gives the same 0:240 as plain 64. A
// final "M" is a press or motion, "m" a release.
TEST(InputDecoder, SgrMouseReports) {
    RunTable({
        {"left press", "\x1b[<0;10;5M", "M10,5L-"},
        {"left release", "\x1b[<0;10;5M\x1b[<0;11;5m", "M10,5L- M11,5--"},
        {"right press and release", "\x1b[<2;80;50M\x1b[<2;80;50m", "M80,50-R M80,50--"},
        {"motion without a button", "\x1b[<35;40;30M", "M40,30--"},
        {"drag with the left button", "\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M",
         "M1,1L- M2,1L- M3,1L-"},
        {"both buttons, left let go", "\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<0;5;5m",
         "M5,5L- M5,5LR M5,5-R"},
        {"modifier keys held", "\x1b[<16;7;8M", "M7,8L-"},
        {"middle button ignored", "\x1b[<1;10;5M\x1b[<1;10;5m", ""},
        {"wheel notches as keys", "\x1b[<64;10;5M\x1b[<65;10;5M", "0:240 0:241"},
        {"wheel with a modifier", "\x1b[<80;10;5M", "0:240"},
        {"wheel sideways and release ignored", "\x1b[<66;10;5M\x1b[<64;10;5m", ""},
        {"three-digit cells", "\x1b[<0;120;100M", "M120,100L-"},
        {"too few numbers dropped", "\x1b[<0;10M", ""},
    });
}

TEST(InputDecoder, X10MouseReports) {
    // Each byte is 32 + value; a release is button 3 and does not say which.
    RunTable({
        {"left press", "\x1b[M !%", "M1,5L-"},
        {"left press and release", "\x1b[M *&\x1b[M#*&", "M10,6L- M10,6--"},
        {"right press", "\x1b[M\"5P", "M21,48-R"},
        {"motion no button", "\x1b[MC5P", "M21,48--"},
        {"middle ignored", "\x1b[M!5P", ""},
        {"wheel up and down", "\x1b[M`5P\x1b[Ma5P", "0:240 0:241"},
    });
}

TEST(InputDecoder, KeysInTheirCommonForms) {
    // Some literals are cut after "\x1b" because a hex escape takes in all the hex digits that
    // follow: with "f" or "3" right behind, it would be a different, too large character. The
    // octal "\003b" needs no cut, as an octal escape ends after three digits.
    RunTable({
        {"CSI cursor keys", "\x1b[A\x1b[B\x1b[D\x1b[C", "0:72 0:80 0:75 0:77"},
        {"SS3 cursor keys", "\x1bOA\x1bOB\x1bOD\x1bOC", "0:72 0:80 0:75 0:77"},
        {"Home and End", "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         "0:71 0:79 0:71 0:79 0:71 0:79 0:71 0:79"},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", "0:82 0:83 0:73 0:81"},
        {"F1 to F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", "0:59 0:60 0:61 0:62"},
        {"F1 to F5 tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", "0:59 0:60 0:61 0:62 0:63"},
        {"F6 to F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", "0:64 0:65 0:66 0:67 0:68"},
        {"Linux console F1 F5", "\x1b[[A\x1b[[E", "0:59 0:63"},
        {"modified keys as plain", "\x1b[1;5A\x1b[1;2P\x1b[3;5~", "0:72 0:59 0:83"},
        {"F11 F12", "\x1b[23~\x1b[24~", "0:133 0:134"},
        {"Shift-Tab", "\x1b[Z", "0:15"},
        {"Alt with letters",
         "\x1b"
         "f\x1bL\x1bh\x1bz\x1bq",
         "0:33 0:38 0:35 0:44 0:16"},
        {"Alt with a digit is Escape and the digit",
         "\x1b"
         "3",
         "K27 K51"},
        {"Ctrl-X", "\x18", "K24"},
        {"unknown sequences dropped", "\x1b[I\x1b[?1;2c\x1b[8;50;80t", ""},
        {"keypad in application mode", "\x1bOp\x1bOy\x1bOM\x1bOk", "K48 K57 K13 K43"},
        {"Enter, LF, Tab", "\r\n\t", "K13 K13 K9"},
        {"Backspace both ways", "\x7f\x08", "K8 K8"},
        {"plain text", "3-1", "K51 K45 K49"},
        {"Ctrl-C", "a\003b", "K97 INT K98"},
        {"Ctrl-Z", "a\032b", "K97 TSTP K98"},
        {"Ctrl-Space dropped", std::string("\0x", 2), "K120"},
    });
}

// The bytes are decoded to a character and then looked up: C2 A3 is U+00A3, which is 156 in code
// page 437. Bad or unmappable input costs just itself; the ASCII byte that cuts a lead byte short
// still comes out as a key. Octal escapes stand where the next letter would be read as a hex
// digit.
TEST(InputDecoder, Utf8TextIsCodePage437) {
    RunTable({
        {"pound sign", "\xC2\xA3", "K156"},
        {"u umlaut and box corner", "\xC3\xBC\xE2\x95\x94", "K129 K201"},
        {"no CP437 glyph dropped", "\342\202\254a", "K97"},
        {"four-byte character dropped", "\360\237\230\200b", "K98"},
        {"stray continuation byte dropped", "\200c", "K99"},
        {"lead cut short by ASCII", "\303d", "K100"},
    });
}

TEST(InputDecoder, ReportsSplitAtEveryByteStillDecode) {
    const std::string stream = "\x1b[<0;12;34M\x1b[<0;12;34m\x1b[M *&\xC2\xA3\x1b[15~\x1bOA";
    const std::string whole = Decode({{stream, 0}}, 1000);
    // Pins the unsplit result first, since the checks below compare against it and would also pass
    // if both sides were wrong in the same way.
    ASSERT_EQ(whole, "M12,34L- M12,34-- M10,6L- K156 0:63 0:72");
    // One byte every 20 ms (under the lone Escape's wait), and every split in two pieces.
    std::vector<Chunk> bytes;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // The cast is needed because braces do not allow the narrowing from std::size_t to
        // std::int64_t.
        bytes.push_back({stream.substr(i, 1), static_cast<std::int64_t>(i) * 20});
    }
    EXPECT_EQ(Decode(bytes, 100000), whole);
    // Starts at 1 and stops before the end, so neither piece is empty. A cut of 1 leaves a lone
    // ESC waiting 25 ms, which must still not come out as the Escape key.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(Decode({{stream.substr(0, cut), 0}, {stream.substr(cut), 25}}, 1000), whole);
    }
}

TEST(InputDecoder, EscapeAloneAndEscapeBeforeAReport) {
    struct TimedCase {
        const char* what;
        std::vector<Chunk> chunks;
        std::int64_t settleMs;
        const char* expected;
    };
    // What a timeout does depends on how far the sequence got: a bare ESC or "ESC [" comes out as
    // the keys typed, while "ESC [<0;3" is clearly a report and is dropped. A tail 200 ms late
    // still completes its report; at 400 ms the letters are plain keys.
    const TimedCase cases[] = {
        {"lone ESC waits for its time", {{"\x1b", 0}}, 10, ""},
        {"lone ESC after the time", {{"\x1b", 0}}, 30, "K27"},
        {"ESC then a key later", {{"\x1b", 0}, {"x", 100}}, 200, "K27 K120"},
        {"ESC then a letter at once (Alt)", {{"\x1bx", 0}}, 200, "0:45"},
        {"ESC ESC", {{"\x1b\x1b", 0}}, 200, "K27 K27"},
        {"ESC then a mouse report soon after", {{"\x1b", 0}, {"[<0;3;4M", 20}}, 500, "M3,4L-"},
        {"ESC key before a report", {{"\x1b", 0}, {"\x1b[<0;3;4M", 100}}, 500, "K27 M3,4L-"},
        {"report's tail lagging 200 ms", {{"\x1b[<0;3", 0}, {";4M", 200}}, 1000, "M3,4L-"},
        {"report's tail lost", {{"\x1b[<0;3", 0}}, 1000, ""},
        {"ESC [ typed alone", {{"\x1b[", 0}}, 1000, "K27 K91"},
        {"keys after a lost tail", {{"\x1b[<0;3", 0}, {"ab", 400}}, 1000, "K97 K98"},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(c.chunks, c.settleMs), c.expected);
    }
}

TEST(InputDecoder, ReportSplitRightAfterItsEscapeIsNotTyped) {
    // The ESC has timed out as the Escape key before the rest came; the rest is still the
    // report, never digits in a score box.
    struct TimedCase {
        const char* what;
        std::vector<Chunk> chunks;
        const char* expected;
    };
    // After K27 has gone out, the decoder holds back a following "[" until it can tell. "[<1x"
    // cannot be a report, so all four characters come out as keys; "[<0;12" with no end is
    // dropped. The empty chunk at 40 just moves the clock on, so that the Escape comes out before
    // any more bytes arrive.
    const TimedCase cases[] = {
        {"SGR press 50 ms later", {{"\x1b", 0}, {"[<0;12;10M", 50}}, "K27 M12,10L-"},
        {"SGR release 50 ms later", {{"\x1b", 0}, {"[<0;12;10m", 50}}, "K27 M12,10--"},
        {"SGR report, then another whole one",
         {{"\x1b", 0}, {"[<0;12;10M\x1b[<0;12;10m", 50}},
         "K27 M12,10L- M12,10--"},
        {"SGR rest itself split", {{"\x1b", 0}, {"[<0;1", 50}, {"2;10M", 120}}, "K27 M12,10L-"},
        {"SGR rest split after the bracket",
         {{"\x1b", 0}, {"[", 50}, {"<35;4;5M", 90}},
         "K27 M4,5--"},
        {"X10 press 50 ms later", {{"\x1b", 0}, {"[M *&", 50}}, "K27 M10,6L-"},
        {"X10 rest split", {{"\x1b", 0}, {"[M ", 50}, {"*&", 80}}, "K27 M10,6L-"},
        {"after the ESC timed out in its own wait",
         {{"\x1b", 0}, {"", 40}, {"[<0;3;4M", 60}},
         "K27 M3,4L-"},
        {"SGR report with too few numbers dropped", {{"\x1b", 0}, {"[<0;12M", 50}}, "K27"},
        {"SGR rest lost after its digits", {{"\x1b", 0}, {"[<0;12", 50}}, "K27"},
        // Not a report: what came after the Escape key is typed text.
        {"bracket typed after Escape", {{"\x1b", 0}, {"[", 50}}, "K27 K91"},
        {"bracket and letters", {{"\x1b", 0}, {"[ab", 50}}, "K27 K91 K97 K98"},
        {"SGR-like but broken by a letter", {{"\x1b", 0}, {"[<1x", 50}}, "K27 K91 K60 K49 K120"},
        {"a key in between ends the chance",
         {{"\x1b", 0}, {"a", 50}, {"[<0;3;4M", 60}},
         "K27 K97 K91 K60 K48 K59 K51 K59 K52 K77"},
    };
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(c.chunks, 2000), c.expected);
    }
}

TEST(InputDecoder, Utf8CharacterSplitAfterItsLeadByteWaitsLikeASequence) {
    // Only a lone ESC gets the short wait; a lead byte waits as long as a report's tail.
    EXPECT_EQ(Decode({{"\xC2", 0}, {"\xA3", 50}}, 1000), "K156");
    // Both gaps are 50 ms, longer than a lone ESC would wait, so a character with one byte still
    // to come must be kept too.
    EXPECT_EQ(Decode({{"\xE2", 0}, {"\x95", 50}, {"\x94", 100}}, 1000), "K201");
    input::Decoder d;
    input::Feed(d, "\xC2", 1000);
    EXPECT_EQ(input::MillisecondsUntilTimeout(d, 1000), input::SequenceRestMs);
    EXPECT_EQ(Show(input::Timeout(d, 1000 + input::SequenceRestMs)), "");  // lost: dropped
}

TEST(InputDecoder, TimeoutIsShortForEscapeAndLongerInsideASequence) {
    input::Decoder d;
    // With nothing pending there is no deadline, which is told by -1 and not by 0.
    EXPECT_EQ(input::MillisecondsUntilTimeout(d, 0), -1);
    input::Feed(d, "\x1b", 1000);
    EXPECT_EQ(input::MillisecondsUntilTimeout(d, 1010), input::EscapeAloneMs - 10);
    input::Feed(d, "[<", 1020);
    // The new bytes came 20 ms after the ESC and joined it; the wait now runs from their arrival,
    // so the whole of it is left.
    EXPECT_EQ(input::MillisecondsUntilTimeout(d, 1020), input::SequenceRestMs);
    // An overdue wait gives 0, not a negative number that could be taken for -1. Asking does not
    // end the sequence; it is still pending for the checks below.
    EXPECT_EQ(input::MillisecondsUntilTimeout(d, 5000), 0);
    // Discarding the keys keeps the sequence: it may still end as a mouse report.
    input::DiscardPendingKeys(d);
    EXPECT_EQ(input::MillisecondsUntilTimeout(d, 1020), input::SequenceRestMs);
}

TEST(InputDecoder, DiscardingKeysKeepsEveryMouseReport) {
    // "|" marks the discard: keys delivered before it are thrown away by the caller, and so
    // are the keys of a sequence that began before it; mouse reports all come through.
    struct DiscardCase {
        const char* what;
        std::vector<Chunk> before;
        std::vector<Chunk> after;
        const char* expected;
    };
    // Where a sequence began decides what happens to its key: in "ESC [1;5" and then "Ay", the "A"
    // ends a cursor key begun before the discard and goes with it, so just "y" (121) is left. A
    // mouse report cut at the same place is kept, as losing a release would leave the button held.
    const DiscardCase cases[] = {
        {"keys before go, reports and later keys stay",
         {{"a\x1b[<0;5;5Mb", 0}},
         {{"c", 10}},
         "M5,5L- K99"},
        {"a release split by the discard",
         {{"\x1b[<0;5;5M\x1b[<0;5;5", 0}},
         {{"m", 10}},
         "M5,5L- M5,5--"},
        {"a release whose ESC alone came first",
         {{"\x1b[<0;5;5M\x1b", 0}},
         {{"[<0;5;5m", 10}},
         "M5,5L- M5,5--"},
        {"an X10 release split by the discard",
         {{"\x1b[M *&\x1b[M#", 0}},
         {{"*&", 10}},
         "M10,6L- M10,6--"},
        {"a lone ESC gives no key", {{"\x1b", 0}}, {}, ""},
        {"a lone ESC gives no key, the next key stays", {{"\x1b", 0}}, {{"x", 10}}, "K120"},
        {"ESC [ typed gives no key", {{"\x1b[", 0}}, {}, ""},
        {"a cursor key split by the discard", {{"\x1b[1;5", 0}}, {{"Ay", 10}}, "K121"},
        {"a UTF-8 character split by the discard", {{"\xC2", 0}}, {{"\xA3z", 10}}, "K122"},
        {"a report whose ESC timed out before the discard",
         {{"\x1b", 0}, {"[<0;3", 50}},
         {{";4m", 60}},
         "M3,4--"},
        {"a report whose ESC timed out alone before the discard",
         {{"\x1b", 0}, {"", 40}},
         {{"[<0;3;4m", 60}},
         "M3,4--"},
        {"keys after an ESC that timed out before the discard",
         {{"\x1b", 0}, {"[", 50}},
         {{"ab", 60}},
         "K97 K98"},
    };
    for (const DiscardCase& c : cases) {
        SCOPED_TRACE(c.what);
        input::Decoder d;
        std::vector<input::Event> all;
        for (const Chunk& chunk : c.before) {
            const auto ev = input::Feed(d, chunk.bytes, chunk.atMs);
            all.insert(all.end(), ev.begin(), ev.end());
        }
        // The caller's half of a discard: the keys already given out go, mouse reports stay.
        std::erase_if(all, [](const input::Event& e) { return e.kind == input::Event::Kind::Key; });
        // The decoder's half, for a sequence still unfinished. Without it a lone ESC from before
        // the discard would come out as K27 at the Timeout below. It must run before the later
        // chunks are fed, or their keys would not be told apart from the old ones.
        input::DiscardPendingKeys(d);
        for (const Chunk& chunk : c.after) {
            const auto ev = input::Feed(d, chunk.bytes, chunk.atMs);
            all.insert(all.end(), ev.begin(), ev.end());
        }
        const auto ev = input::Timeout(d, 5000);
        all.insert(all.end(), ev.begin(), ev.end());
        EXPECT_EQ(Show(all), c.expected);
    }
}

TEST(InputDecoder, AZeroByteAndItsScanCodeComeInOneBatch) {
    // The keyboard's readers throw a function key away as two bytes, so the zero byte must
    // never be delivered without its scan code, however the sequence is split.
    const std::string stream = "\x1b[A\x1b[15~\x1bOP\x1b[1;5B\x1b[Z";
    // Here the cut also takes 0 and the full length, so an empty Feed comes before or after the
    // whole stream.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        input::Decoder d;
        // The calls share one decoder, and a braced list runs its elements from left to right, so
        // the order is fixed. The batches stay apart because joining them would hide a pair
        // divided between two of them.
        const std::vector<std::vector<input::Event>> batches = {
            input::Feed(d, stream.substr(0, cut), 0), input::Feed(d, stream.substr(cut), 20),
            input::Timeout(d, 1000)};
        std::string all;
        for (const auto& batch : batches) {
            for (std::size_t i = 0; i < batch.size(); ++i) {
                if (batch[i].key != 0) continue;
                // Must be an ASSERT: it leaves the test before the next line could read past the
                // end of the batch.
                ASSERT_LT(i + 1, batch.size()) << "a zero byte ends its batch";
                EXPECT_NE(batch[i + 1].key, 0);
            }
            // An empty batch adds no text, so it must not add a space either.
            if (!all.empty() && !batch.empty()) all += ' ';
            all += Show(batch);
        }
        EXPECT_EQ(all, "0:72 0:63 0:59 0:80 0:15");
    }
}

}  // namespace
